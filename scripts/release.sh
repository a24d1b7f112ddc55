#!/usr/bin/env bash
# Builds the shipped Uninstall.exe of both architectures, for size and stripped:
#   scripts/release.sh [x64|x86 ...]      (default both)
# The artefacts land in build/<arch>-release/bin/Uninstall.exe; the linker's map
# beside them in build/<arch>-release/Uninstall.map.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
archs=("$@")
((${#archs[@]})) || archs=(x64 x86)
. "$root/scripts/arch.sh"
for arch in "${archs[@]}"; do
  triplet=$(vantrel_triplet "$arch")
  build="$root/build/$arch-release"
  cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-$triplet.cmake" \
        -DCMAKE_BUILD_TYPE=MinSizeRel -DVANTREL_TESTS=OFF >/dev/null
  cmake --build "$build" --target Uninstall -j"$(nproc)" >/dev/null
  printf '%-4s %8d bytes  %s\n' "$arch" "$(stat -c %s "$build/bin/Uninstall.exe")" "$build/bin/Uninstall.exe"
done
