# Sourced by the test and run scripts: a private Wine prefix in the build tree, an X display,
# and a persistent wineserver; wine_env_stop ends exactly what wine_env_start began.

wine_env_start() {
  local build
  build=$(cd "$1" && pwd)
  export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all
  _xvfb_pid=""
  if [ -z "${DISPLAY:-}" ]; then
    local n=99
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    _xvfb_pid=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  fi
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Creating the Wine prefix $WINEPREFIX"
    WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >/dev/null 2>&1
    wineserver -w
  fi
  wineserver -p
  # Start the prefix's desktop process now, detached from our output: started later by a test,
  # it would inherit ctest's pipe and keep that test "running" for as long as the server lives.
  wine cmd /c exit </dev/null >/dev/null 2>&1
  if [ -x "$build/bin/install-test-prefix.sh" ]; then "$build/bin/install-test-prefix.sh"; fi
}

wine_env_stop() {
  [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null || true
  if [ -n "${_xvfb_pid:-}" ]; then kill "$_xvfb_pid" 2>/dev/null || true; wait "$_xvfb_pid" 2>/dev/null || true; fi
}
