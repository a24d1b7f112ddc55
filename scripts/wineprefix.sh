# Sourced: prepares the Wine prefix of a build tree and keeps its server up
# for the run. The server is stopped again with that prefix set.
vantrel_start_wine() {
  export WINEPREFIX="$1"
  export WINEDEBUG=-all
  # No Gecko/Mono installers; no menu builder holding shortcuts open at random.
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Initialising the Wine prefix $WINEPREFIX"
    wineboot -i >/dev/null 2>&1 || true
    wineserver -w
  fi
  wineserver -p >/dev/null 2>&1 || true
}
vantrel_stop_wine() {
  [ -n "${WINEPREFIX:-}" ] && wineserver -k >/dev/null 2>&1 || true
}
