#!/usr/bin/env bash
# Builds the program and runs it on the virtual board under Wine: chooses the turbo role with a
# preset through the registry settings, starts it beside the system-control service stand-in,
# presses the hardware button twice through the board's button tool (turbo on, back to normal),
# shows the board's values before, during and after each press's 2.5 s fade, and the service's
# log, saves screenshots of what a user sees (the display mid-fade, the status window while turbo
# is on, the normal state), lets ClOcLib.dll's example client change a setting while turbo is on,
# and ends it with its close command. First it shows the control gallery, every skinned control in
# every look and value, and keeps its screenshot too.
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
shots=$(cd "$shots" && pwd)

# A fresh virtual board for this run, beside the screenshots.
rm -f "$shots"/board.state* "$shots/sysctrl.log"
export VDACPI_STATE
VDACPI_STATE=$(winepath -w "$shots/board.state")

snap() { import -window root "$shots/$1.png"; echo "  screenshot: $shots/$1.png"; }
wait_for_window() {
  for _ in $(seq 100); do
    xwininfo -root -tree 2>/dev/null | grep -q '"Vantor": ("vantor.exe"' && return 0
    sleep 0.1
  done
  echo "Vantor did not start" >&2; return 1
}
board() { echo "$1"; wine "$bin/vdboard.exe" show | tr -d '\r'; }
service_log() { echo "System-control service received:"; sed 's/^/  /' "$shots/sysctrl.log" 2>/dev/null || echo "  nothing"; }

# What the settings dialog leaves when the user picks the turbo role and the preset "Turbo 10%":
# role turbo, preset level 2, the power button's shut-down action backed up and taken away.
echo "Choosing the turbo role and the preset \"Turbo 10%\" in the registry settings"
reg=$(mktemp --suffix=.reg)
{
  printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\VELD\\Power Button Setting]\r\n'
  printf '"ButtonAction"=dword:00000000\r\n"ProfileType"=dword:00000002\r\n"PowerButtonDisabled"=dword:00000000\r\n'
  printf '"PowerButtonAction"=dword:00000003\r\n"PowerButtonEventCode"=dword:00000000\r\n'
  printf '"OsdEnabled"=dword:00000001\r\n"StatusEnabled"=dword:00000001\r\n\r\n'
  for scheme in A1841308-3541-4FAB-BC81-F71556F20B4A 8C5E7FDA-E8BF-4A96-9A85-A6E23A8C635C 381B4222-F694-41F0-9685-FF5BB260DF2E; do
    printf '[HKEY_LOCAL_MACHINE\\Software\\VirtualBoard\\Power Schemes\\{%s}]\r\n"ButtonAC"=dword:00000000\r\n\r\n' "$scheme"
  done
} >"$reg"
wine regedit /S "$(winepath -w "$reg")"
rm -f "$reg"

echo "Showing the control gallery"
wine "$bin/ControlGallery.exe" &
gallery=$!
for _ in $(seq 100); do xwininfo -root -tree 2>/dev/null | grep -q '"Control gallery"' && break; sleep 0.1; done
sleep 1
snap 0-control-gallery
kill "$gallery" 2>/dev/null || true
wait "$gallery" 2>/dev/null || true

wine "$bin/vdsysctrl.exe" --log "$(winepath -w "$shots/sysctrl.log")" &
service=$!

echo "Starting Vantor.exe on display $DISPLAY"
wine "$bin/Vantor.exe" &
vantor=$!
wait_for_window
sleep 1
board "Board before the first press:"
snap 1-started

# The switch comes when the display's 2.5 s fade is over: look during the fade and after it.
echo "Pressing the button: turbo on"
wine "$bin/vdbutton.exe" press
sleep 1
snap 2-turbo-on-display-mid-fade
board "Board during the fade (nothing switched yet):"
sleep 3
board "Board after the first press's fade:"
service_log
snap 3-turbo-on-status-window

echo "Pressing the button again: back to normal"
wine "$bin/vdbutton.exe" press
sleep 1
snap 4-turbo-off-display-mid-fade
board "Board during the fade (still turbo):"
sleep 3
board "Board after the second press's fade:"
service_log
snap 5-back-to-normal

# --- Another program changes a setting while turbo is on: ClOcLib.dll's example client -------
# The library's broadcast makes Vantor forget its turbo state without restoring anything: its
# tray image goes back to normal, and the next press switches turbo on again.
another_program_changes_a_setting() {
  echo "Pressing the button: turbo on"
  wine "$bin/vdbutton.exe" press
  sleep 4
  snap 6-turbo-before-another-program
  echo "Another program sets the DRAM voltage through ClOcLib.dll (ClOcExample set dram 7):"
  wine "$bin/ClOcExample.exe" set dram 7 | tr -d '\r' | sed 's/^/  /'
  sleep 1
  service_log
  snap 7-turbo-left-after-another-program
  echo "Pressing the button: Vantor no longer counts itself in turbo, so it switches turbo on again"
  wine "$bin/vdbutton.exe" press
  sleep 4
  echo "The items through ClOcLib.dll (ClOcExample list):"
  wine "$bin/ClOcExample.exe" list | tr -d '\r' | sed 's/^/  /'
}
another_program_changes_a_setting
# --- end of the ClOcLib.dll step --------------------------------------------------------------

echo "Closing Vantor"
wine "$bin/vdbutton.exe" close
wait "$vantor" && code=0 || code=$?
kill "$service" 2>/dev/null || true
echo "Vantor ended with exit code $code; screenshots are in $shots"
