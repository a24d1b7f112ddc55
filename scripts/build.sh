#!/usr/bin/env bash
# Configures and builds one architecture: scripts/build.sh x64|x86 [build-dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
arch=${1:-x64}
. "$root/scripts/arch.sh"
triplet=$(vantrel_triplet "$arch")
build=${2:-$root/build/$arch}
launcher=()
if command -v ccache >/dev/null 2>&1; then
  # Optional: lets several checkouts of the tree share compiled objects.
  launcher=("-DCMAKE_CXX_COMPILER_LAUNCHER=env;CCACHE_BASEDIR=$root;CCACHE_NOHASHDIR=1;ccache")
fi
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-$triplet.cmake" \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)"
