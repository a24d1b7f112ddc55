#!/usr/bin/env bash
# Builds and runs the benchmarks, printing their tables:
#   scripts/bench.sh [build-dir] [runs]     (default build/x64, 5 runs)
# The whole-uninstall benchmark drives the real dialogs, on a private Xvfb
# display when there is no working one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/x64}
runs=${2:-5}
"$root/scripts/build.sh" x64 "$build" >/dev/null
build=$(cd "$build" && pwd)
run="$build/wine-run"
. "$root/scripts/xvfb.sh"
. "$root/scripts/wineprefix.sh"
cleanup() { vantrel_stop_wine; vantrel_stop_xvfb; }
trap cleanup EXIT
vantrel_start_xvfb wm
vantrel_start_wine "$build/wineprefix"

status=0
echo "== Whole uninstall against bare deletions"
"$run" "$build/bin/uninstall_bench.exe" "$runs" | tr -d '\r' || status=1
echo
echo "== Shortcut search and key clearing"
"$run" "$build/bin/scale_bench.exe" | tr -d '\r' || status=1
# Any other benchmark program of bench/ (the catalog's, for one).
for list in "$root"/bench/*/CMakeLists.txt; do
  for target in $(sed -n 's/^ *add_executable(\([A-Za-z0-9_]*\).*/\1/p' "$list"); do
    case "$target" in uninstall_bench|scale_bench|UninstallTimed) continue ;; esac
    [ -x "$build/bin/$target.exe" ] || continue
    echo
    echo "== $target"
    "$run" "$build/bin/$target.exe" | tr -d '\r' || status=1
  done
done
exit $status
