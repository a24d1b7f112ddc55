#!/usr/bin/env bash
# Installs what is missing, builds both architectures and runs every test
# (x64, under Wine; the x86 build only has to compile and link).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/check-layers.sh"
"$root/scripts/build.sh" x86 "$root/build/x86"
"$root/scripts/build.sh" x64 "$root/build/x64"
"$root/scripts/ctest.sh" "$root/build/x64" "$@"
