#!/usr/bin/env bash
# Builds and runs the benchmarks of the shipped configuration, printing their tables:
#   scripts/bench.sh [runs]      (default 5 runs of the whole uninstall)
# Everything is built in the release tree (build/x64-release) with the shipped
# program's compiler and linker flags: the whole uninstall is timed on
# UninstallTimed.exe, the shipped program's twin with step marks. The programs
# run in Wine's virtual desktop on a private Xvfb display when there is no
# working one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
build="$root/build/x64-release"
benchmarks=()
for list in "$root"/bench/*/CMakeLists.txt; do
  for target in $(sed -n 's/^ *add_executable(\([A-Za-z0-9_]*\).*/\1/p' "$list"); do
    benchmarks+=("$target")
  done
done
"$root/scripts/release.sh" x64 --also "${benchmarks[@]}"
run="$build/wine-run"
. "$root/scripts/xvfb.sh"
. "$root/scripts/wineprefix.sh"
cleanup() { vantrel_stop_wine; vantrel_stop_xvfb; }
trap cleanup EXIT
vantrel_start_xvfb
vantrel_start_wine "$build/wineprefix"

status=0
echo "== Whole uninstall against bare deletions"
"$run" "$build/bin/uninstall_bench.exe" "$runs" | tr -d '\r' || status=1
echo
echo "== Shortcut search and key clearing"
"$run" "$build/bin/scale_bench.exe" | tr -d '\r' || status=1
# Any other benchmark program of bench/ (the catalog's, for one).
for target in "${benchmarks[@]}"; do
  case "$target" in uninstall_bench|scale_bench|UninstallTimed) continue ;; esac
  echo
  echo "== $target"
  "$run" "$build/bin/$target.exe" | tr -d '\r' || status=1
done
exit $status
