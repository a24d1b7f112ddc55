#!/usr/bin/env bash
# Checks that every #include of the product's code points to its own layer or
# a lower one. Layers, bottom up: errors < platform < gui, catalog < uninstall < app.
# resources/ holds only the resource header, which uninstall/ and app/ may use.
set -euo pipefail
cd "$(dirname "$0")/.."
rank() {
  case "$1" in
    errors) echo 0 ;; platform) echo 1 ;; gui|catalog) echo 2 ;;
    resources) echo 2 ;; uninstall) echo 3 ;; app) echo 4 ;; *) echo -1 ;;
  esac
}
bad=0
for layer in errors platform gui catalog uninstall app; do
  mine=$(rank "$layer")
  while IFS=: read -r file line target; do
    dep=${target%%/*}
    theirs=$(rank "$dep")
    [ "$theirs" -lt 0 ] && continue
    if [ "$theirs" -gt "$mine" ] || { [ "$dep" != "$layer" ] && [ "$theirs" -eq "$mine" ]; }; then
      echo "$file:$line: $layer includes $target" >&2
      bad=1
    fi
  done < <(grep -Hno '#include "[^"]*"' "$layer"/*.h "$layer"/*.cpp | sed 's/#include "\(.*\)"/\1/')
done
[ "$bad" -eq 0 ] && echo "layers: every include points to its own layer or a lower one"
exit "$bad"
