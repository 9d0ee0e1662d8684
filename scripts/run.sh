#!/usr/bin/env bash
# Builds the program and runs it on the virtual board under Wine: starts it, presses the
# hardware button through the board's button tool, saves screenshots of what a user sees,
# and ends it with its close command.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export VANTOR_BUILD=${VANTOR_BUILD:-$root/build}
shots=${VANTOR_SHOTS:-$VANTOR_BUILD/screenshots}

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" x86_64 >/dev/null
bin="$VANTOR_BUILD/x86_64/bin"

. "$root/scripts/wine-env.sh"
trap wine_env_stop EXIT
wine_env_start "$VANTOR_BUILD/x86_64"
mkdir -p "$shots"

snap() { import -window root "$shots/$1.png"; echo "  screenshot: $shots/$1.png"; }
wait_for_window() {
  for _ in $(seq 100); do
    xwininfo -root -tree 2>/dev/null | grep -q '"Vantor": ("vantor.exe"' && return 0
    sleep 0.1
  done
  echo "Vantor did not start" >&2; return 1
}

echo "Starting Vantor.exe on display $DISPLAY"
wine "$bin/Vantor.exe" &
vantor=$!
wait_for_window
sleep 1
snap 1-started

echo "Pressing the button"
wine "$bin/vdbutton.exe" press
sleep 1
snap 2-after-press

# --- Another program changes a setting while turbo is on: ClOcLib.dll's example client -------
# The library's broadcast makes Vantor forget its turbo state without restoring anything: its
# tray image goes back to normal, and the next press switches turbo on again.
another_program_changes_a_setting() {
  echo "Pressing the button: turbo on"
  wine "$bin/vdbutton.exe" press
  sleep 2
  snap 4-turbo-before-another-program
  echo "Another program sets the DRAM voltage through ClOcLib.dll (ClOcExample set dram 7):"
  wine "$bin/ClOcExample.exe" set dram 7 | tr -d '\r' | sed 's/^/  /'
  sleep 1
  snap 5-turbo-left-after-another-program
  echo "Pressing the button: Vantor no longer counts itself in turbo, so it switches turbo on again"
  wine "$bin/vdbutton.exe" press
  sleep 2
  echo "The items through ClOcLib.dll (ClOcExample list):"
  wine "$bin/ClOcExample.exe" list | tr -d '\r' | sed 's/^/  /'
}
another_program_changes_a_setting
# --- end of the ClOcLib.dll step --------------------------------------------------------------

echo "Closing Vantor"
wine "$bin/vdbutton.exe" close
wait "$vantor"
echo "Vantor ended with exit code $?; screenshots are in $shots"
