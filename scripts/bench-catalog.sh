#!/usr/bin/env bash
# Builds and runs the catalog benchmark under Wine: scripts/bench-catalog.sh [build-dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/catalog}
"$root/scripts/build.sh" x64 "$build" >/dev/null
build=$(cd "$build" && pwd)
. "$root/scripts/xvfb.sh"
. "$root/scripts/wineprefix.sh"
cleanup() { vantrel_stop_wine; vantrel_stop_xvfb; }
trap cleanup EXIT
vantrel_start_xvfb wm
vantrel_start_wine "$build/wineprefix"
"$build/wine-run" "$build/bin/catalog_bench.exe"
