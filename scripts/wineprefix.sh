# Sourced: prepares the Wine prefix of a build tree and keeps its server up
# for the run; vantrel_stop_wine stops that server again (with the prefix set).
#
#   vantrel_start_wine PREFIX            programs run inside a virtual desktop
#   vantrel_start_wine PREFIX windows    programs get X windows of their own
#
# The virtual desktop (the "Desktop" value under HKCU\Software\Wine\Explorer)
# is the test bed: the prefix's top-level windows are windows inside that one X
# window, not X top-level windows, so showing and hiding them costs what it
# costs on Windows. On a bare X display, Wine waits about 2 s for a window
# manager each time it hides a window; with a window manager (or Wine's
# unmanaged windows) a long-running process now and then lost sight of another
# process's message box. Neither happens inside the virtual desktop.
vantrel_prefix_settings() {
  # REGEDIT4 files are read in the ANSI code page: plain ASCII only here.
  if [ "$1" = windows ]; then
    printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]\n"Desktop"=-\n'
  else
    printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Wine\\Explorer]\n"Desktop"="Default"\n\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]\n"Default"="1280x1024"\n'
  fi
}
vantrel_start_wine() {
  export WINEPREFIX="$1"
  local mode=${2:-desktop}
  export WINEDEBUG=-all
  # No Gecko/Mono installers; no menu builder holding shortcuts open at random.
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Initialising the Wine prefix $WINEPREFIX"
    wineboot -i >/dev/null 2>&1 || true
    wineserver -w
  fi
  local has=no
  grep -q '^"Desktop"="Default"' "$WINEPREFIX/user.reg" 2>/dev/null && has=yes
  if { [ "$mode" = windows ] && [ $has = yes ]; } || { [ "$mode" != windows ] && [ $has = no ]; }; then
    vantrel_prefix_settings "$mode" >"$WINEPREFIX/drive_c/vantrel-prefix.reg"
    wine regedit /S 'C:\vantrel-prefix.reg' >/dev/null 2>&1 || true
    wineserver -w
    rm -f "$WINEPREFIX/drive_c/vantrel-prefix.reg"
  fi
  wineserver -p >/dev/null 2>&1 || true
}
vantrel_stop_wine() {
  [ -n "${WINEPREFIX:-}" ] && wineserver -k >/dev/null 2>&1 || true
}
