#!/usr/bin/env bash
# Builds and runs the catalog benchmark alone, in the shipped configuration:
#   scripts/bench-catalog.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/x64-release"
"$root/scripts/release.sh" x64 --also catalog_bench
. "$root/scripts/xvfb.sh"
. "$root/scripts/wineprefix.sh"
cleanup() { vantrel_stop_wine; vantrel_stop_xvfb; }
trap cleanup EXIT
vantrel_start_xvfb
vantrel_start_wine "$build/wineprefix"
"$build/wine-run" "$build/bin/catalog_bench.exe" | tr -d '\r'
