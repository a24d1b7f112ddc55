# Sourced: vantrel_triplet ARCH prints the compiler triplet of x64 or x86.
vantrel_triplet() {
  case "$1" in
    x64) echo x86_64-w64-mingw32 ;;
    x86) echo i686-w64-mingw32 ;;
    *) echo "unknown architecture $1" >&2; return 2 ;;
  esac
}
