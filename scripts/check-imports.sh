#!/usr/bin/env bash
# Checks the import tables of programs that must never load a DLL from their own
# folder: scripts/check-imports.sh PROGRAM.exe...  (OBJDUMP names the tool to use)
#
# A statically imported DLL that is not one the system always takes from its own
# folder is looked for beside the program first, where a DLL planted by anybody
# who can write that folder would run inside it. Allowed: the system's known DLLs
# below, and comctl32, which the manifest's side-by-side dependency takes from the
# system's assembly store.
set -euo pipefail
objdump=${OBJDUMP:-x86_64-w64-mingw32-objdump}
allowed=" advapi32.dll comctl32.dll gdi32.dll kernel32.dll msvcrt.dll ole32.dll oleaut32.dll shell32.dll shlwapi.dll user32.dll "
(($#)) || { echo "usage: $0 PROGRAM.exe..." >&2; exit 2; }
bad=0
for program in "$@"; do
  dlls=$("$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
  [ -n "$dlls" ] || { echo "$program: no import table read" >&2; bad=1; continue; }
  for dll in $dlls; do
    if [[ "$allowed" != *" $dll "* ]]; then
      echo "$program: imports $dll, which the loader may take from the program's own folder" >&2
      bad=1
    fi
  done
  if [[ " $dlls " == *" comctl32.dll "* ]] && ! grep -aq 'Microsoft.Windows.Common-Controls' "$program"; then
    echo "$program: imports comctl32.dll without the manifest's dependency on the system's copy" >&2
    bad=1
  fi
  [ "$bad" -eq 0 ] && echo "$program: imports only $(echo $dlls)"
done
exit "$bad"
