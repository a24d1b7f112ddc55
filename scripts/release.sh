#!/usr/bin/env bash
# Builds the shipped Uninstall.exe, for size and stripped:
#   scripts/release.sh [x64|x86 ...] [--also TARGET ...]     (default: both architectures)
# The artefacts land in build/<arch>-release/bin/Uninstall.exe; the linker's map
# beside them in build/<arch>-release/Uninstall.map. --also builds further
# programs of the same tree, with the same compiler and linker flags (the demo's
# staging tool and driver, the benchmarks and the program's timed twin); the
# test programs are never part of this tree.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
archs=()
also=()
while (($#)); do
  case "$1" in
    --also) shift; also=("$@"); break ;;
    *) archs+=("$1"); shift ;;
  esac
done
((${#archs[@]})) || archs=(x64 x86)
. "$root/scripts/arch.sh"
for arch in "${archs[@]}"; do
  triplet=$(vantrel_triplet "$arch")
  build="$root/build/$arch-release"
  cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-$triplet.cmake" \
        -DCMAKE_BUILD_TYPE=MinSizeRel -DVANTREL_TESTS=OFF >/dev/null
  cmake --build "$build" --target Uninstall "${also[@]}" -j"$(nproc)" >/dev/null
  printf '%-4s %8d bytes  %s\n' "$arch" "$(stat -c %s "$build/bin/Uninstall.exe")" "$build/bin/Uninstall.exe"
done
