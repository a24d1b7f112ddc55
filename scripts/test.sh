#!/usr/bin/env bash
# Installs what is missing, builds both architectures and runs every test
# (x64, under Wine; the x86 build only has to compile and link).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" x86 "$root/build/x86"
"$root/scripts/build.sh" x64 "$root/build/x64"

. "$root/scripts/xvfb.sh"
. "$root/scripts/wineprefix.sh"
cleanup() { vantrel_stop_wine; vantrel_stop_xvfb; }
trap cleanup EXIT
vantrel_start_xvfb
vantrel_start_wine "$root/build/x64/wineprefix"

cd "$root/build/x64"
ctest --output-on-failure "$@"
