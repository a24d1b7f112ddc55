#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian machine (as root), once.
set -euo pipefail
packages=(cmake make python3 wine wine64 g++-mingw-w64-x86-64 g++-mingw-w64-i686 xvfb googletest x11-utils imagemagick)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
