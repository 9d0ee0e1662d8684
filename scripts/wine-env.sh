# Sourced by the test and run scripts: private Wine prefixes in the build tree, X displays, and
# persistent wineservers; wine_env_stop ends exactly what wine_env_start began.
#
# wine_env_start BUILD [DESKTOPS] makes DESKTOPS (default 1) desktops, each a prefix of its own
# with a display of its own, so that Wine tests, which own a whole desktop (its broadcasts,
# window names, registry and tray), can run side by side. Desktop 0 is the environment's
# default; ctest hands a test one of them through its resource groups (see wine-exec.sh and the
# resource file $VANTOR_DESKTOPS/resources.json).

# Starts an Xvfb on the first free display number and leaves its name in _wine_env_new_display.
_wine_env_display() {
  local n=99
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  _xvfb_pids+=("$!")
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  _wine_env_new_display=":$n"
}

# Starts one desktop's wineserver and desktop process in the current WINEPREFIX and DISPLAY.
_wine_env_serve() {
  local build=$1
  wineserver -p
  # Start the prefix's desktop process now, detached from our output: started later by a test,
  # it would inherit ctest's pipe and keep that test "running" for as long as the server lives.
  wine cmd /c exit </dev/null >/dev/null 2>&1
  if [ -x "$build/bin/install-test-prefix.sh" ]; then "$build/bin/install-test-prefix.sh"; fi
}

wine_env_start() {
  local build count id prefix display own_display
  build=$(cd "$1" && pwd)
  count=${2:-1}
  export WINEDEBUG=-all VANTOR_DESKTOPS="$build/desktops"
  _xvfb_pids=()
  _wine_prefixes=()
  own_display=${DISPLAY:-}
  prefix="$build/wineprefix"
  if [ ! -f "$prefix/system.reg" ]; then
    echo "Creating the Wine prefix $prefix"
    WINEPREFIX="$prefix" WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >/dev/null 2>&1
    WINEPREFIX="$prefix" wineserver -w
  fi
  rm -rf "$VANTOR_DESKTOPS"
  mkdir -p "$VANTOR_DESKTOPS"
  for ((id = 0; id < count; id++)); do
    if ((id > 0)); then
      prefix="$build/wineprefix-$id"
      # A copy of the first prefix, made before any server holds it: much cheaper than a boot.
      if [ ! -f "$prefix/system.reg" ]; then rm -rf "$prefix"; cp -a "$build/wineprefix" "$prefix"; fi
    fi
    _wine_prefixes+=("$prefix")
  done
  for ((id = 0; id < count; id++)); do
    prefix=${_wine_prefixes[$id]}
    if ((id == 0)) && [ -n "$own_display" ]; then
      display=$own_display
    else
      _wine_env_display
      display=$_wine_env_new_display
    fi
    printf 'export WINEPREFIX=%q DISPLAY=%q\n' "$prefix" "$display" >"$VANTOR_DESKTOPS/$id.env"
    (export WINEPREFIX="$prefix" DISPLAY="$display"; _wine_env_serve "$build")
  done
  {
    printf '{"version": {"major": 1, "minor": 0}, "local": [{"desktop": ['
    for ((id = 0; id < count; id++)); do printf '%s{"id": "%d", "slots": 1}' "$([ $id -gt 0 ] && echo ', ')" "$id"; done
    printf ']}]}\n'
  } >"$VANTOR_DESKTOPS/resources.json"
  . "$VANTOR_DESKTOPS/0.env"
}

wine_env_stop() {
  local prefix pid
  for prefix in "${_wine_prefixes[@]}"; do WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true; done
  for pid in "${_xvfb_pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
}
