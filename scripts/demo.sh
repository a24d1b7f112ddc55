#!/usr/bin/env bash
# The uninstaller end to end, as a user meets it:
#   scripts/demo.sh
# Installs what is missing, builds the shipped Uninstall.exe (built for size
# and stripped) and the two programs the demo runs beside it (the staging tool
# and the driver), with the same flags and nothing else, prepares the Wine
# prefix, stages a per-machine Vantrel installation with two live projects the
# way the product's 32-bit installer leaves it on 64-bit Windows (machine-wide
# entries in the 32-bit registry view, under Wow6432Node), and removes it
# through the system's list of installed programs ("wine uninstaller --remove",
# which starts the entry's UninstallString). With a working display you answer
# the dialogs yourself; without one (or with VANTREL_DEMO_AUTO=1) the run goes
# on a private Xvfb display and DemoDriver.exe answers "Yes, Remove Vantrel",
# Yes to the projects question and OK to the completion box, capturing each
# window into docs/screenshots/. Ends with a before/after report.
# VANTREL_DEMO_DPI=144 runs it at that DPI (the prefix's LogPixels, put back
# afterwards) and names the screenshots *-144dpi.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/setup.sh"
"$root/scripts/release.sh" x64 --also Stage DemoDriver
build="$root/build/x64-release"
artefact="$build/bin/Uninstall.exe"
bin=$build/bin
run="$build/wine-run"

. "$root/scripts/xvfb.sh"
. "$root/scripts/wineprefix.sh"
auto=${VANTREL_DEMO_AUTO:-}
if [ -z "$auto" ]; then
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then auto=0; else auto=1; fi
fi
if [ "$auto" = 1 ]; then
  # A private display: never the user's.
  unset DISPLAY
fi
dpi=${VANTREL_DEMO_DPI:-}
suffix=${dpi:+-${dpi}dpi}
work=$(mktemp -d)
restore_dpi() {
  [ -n "$dpi" ] && "$run" reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1 || true
}
cleanup() { restore_dpi; vantrel_stop_wine; vantrel_stop_xvfb; rm -rf "$work"; }
trap cleanup EXIT
vantrel_start_xvfb
# On the private display the programs run in Wine's virtual desktop, as the
# tests do; on your own display, in windows of their own.
if [ "$auto" = 1 ]; then
  vantrel_start_wine "$build/wineprefix"
else
  vantrel_start_wine "$build/wineprefix" windows
fi

if [ -n "$dpi" ]; then
  # Each program reads it as it starts.
  "$run" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
fi

winpath() { printf 'Z:%s' "${1//\//\\}"; }
uninstaller='C:\Program Files\Quorvance\Vantrel\Uninstall.exe'

echo "== Staging a per-machine installation, as the 32-bit installer does"
"$run" "$bin/Stage.exe" install --view32 --live 2 --removed 1 --uninstaller "$(winpath "$artefact")"
"$run" "$bin/Stage.exe" report | tr -d '\r' >"$work/before.txt"
echo "$(grep -c '^present' "$work/before.txt") items present; the system's list of installed programs holds:"
"$run" uninstaller --list | tr -d '\r' | sed 's/^/    /'

echo "== Removing Vantrel through its Uninstall entry (wine uninstaller --remove Vantrel)"
status=0
if [ "$auto" = 1 ]; then
  mkdir -p "$work/shots"
  "$run" "$bin/DemoDriver.exe" --run 'C:\windows\system32\uninstaller.exe --remove Vantrel' \
      --shots "$(winpath "$work/shots")" --projects yes --timeout 120 --wait-gone "$uninstaller" \
      | tr -d '\r' | sed 's/^/    /' || status=$?
else
  echo "    Answer the dialog on your display."
  "$run" uninstaller --remove Vantrel || status=$?
  # The clone removes Uninstall.exe once the uninstaller has ended.
  exe="$build/wineprefix/drive_c/Program Files/Quorvance/Vantrel/Uninstall.exe"
  for _ in $(seq 1 60); do [ -e "$exe" ] || break; sleep 0.5; done
fi

echo "== Before and after"
"$run" "$bin/Stage.exe" report | tr -d '\r' >"$work/after.txt"
"$run" "$bin/Stage.exe" compare "$(winpath "$work/before.txt")" "$(winpath "$work/after.txt")" \
  | tr -d '\r' >"$work/compare.txt"
for what in removed remains changed added kept LOST; do
  n=$(grep -c "^$what " "$work/compare.txt" || true)
  [ "$n" = 0 ] && continue
  echo "-- $what ($n)"
  grep "^$what " "$work/compare.txt" | sed "s/^$what *//; s/^/    /"
done
tail -n 1 "$work/compare.txt"
echo "The system's list of installed programs now holds:"
"$run" uninstaller --list | tr -d '\r' | sed 's/^/    /'

echo "== A deployment tool's run: a second staging, removed with the Uninstall entry's QuietUninstallString"
"$run" "$bin/Stage.exe" install --live 1 --uninstaller "$(winpath "$artefact")"
log='C:\users\Public\vantrel-uninstall.log'
"$run" cmd /c del "$log" >/dev/null 2>&1 || true
quiet="\"$uninstaller\" /quiet /force /log $log"
echo "    $quiet"
# The driver reads the full exit code (a Linux shell would show only its low 8 bits).
"$run" "$bin/DemoDriver.exe" --run "$quiet" --no-window --timeout 120 --wait-gone "$uninstaller" \
    | tr -d '\r' | sed 's/^/    /' || status=$?
echo "    the log's last lines:"
tail -n 8 "$build/wineprefix/drive_c/users/Public/vantrel-uninstall.log" | tr -d '\r' | sed 's/^/      /'
echo "The system's list of installed programs now holds:"
"$run" uninstaller --list | tr -d '\r' | sed 's/^/    /'

if [ "$auto" = 1 ] && ls "$work/shots"/*.bmp >/dev/null 2>&1; then
  mkdir -p "$root/docs/screenshots"
  for bmp in "$work/shots"/*.bmp; do
    png="$root/docs/screenshots/$(basename "${bmp%.bmp}")$suffix.png"
    convert "$bmp" "$png"
    echo "screenshot: ${png#$root/}"
  done
fi
exit "$status"
