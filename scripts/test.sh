#!/usr/bin/env bash
# Installs what is missing, builds both architectures and runs every test
# (x64, under Wine; the x86 build only has to compile and link). The shipped
# artefacts of both architectures are built too, and their import tables checked.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/check-layers.sh"
"$root/scripts/build.sh" x86 "$root/build/x86"
"$root/scripts/build.sh" x64 "$root/build/x64"
"$root/scripts/release.sh"
"$root/scripts/check-imports.sh" "$root/build/x64-release/bin/Uninstall.exe" "$root/build/x86-release/bin/Uninstall.exe"
"$root/scripts/ctest.sh" "$root/build/x64" "$@"
