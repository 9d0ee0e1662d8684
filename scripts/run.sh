#!/usr/bin/env bash
# Builds the program and runs it on the virtual board under Wine: starts it beside the
# system-control service stand-in, sets it up through its settings dialog with real mouse clicks
# (the tray icon, the turbo role, the preset "Turbo 10%" from the profile box, Apply),
# presses the hardware button twice through the board's button tool (turbo on, back to normal),
# shows the board's values before, during and after each press's 2.5 s fade (and Vantor.exe /status
# before and after the first), and the service's
# log, saves screenshots of what a user sees (the display mid-fade, the status window while turbo
# is on, the normal state), lets ClOcLib.dll's example client change a setting while turbo is on,
# gives the power button an action back from outside and keeps the warning that follows (in English,
# then once more with a Japanese user interface, whose settings dialog it also keeps), and ends it
# with its close command. First it
# shows the control gallery, every skinned control in every look and value, and keeps its
# screenshot too.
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

# Registry values through the prefix's regedit; each argument is one line of a .reg file.
import_reg() {
  local reg
  reg=$(mktemp --suffix=.reg)
  { printf 'REGEDIT4\r\n\r\n'; printf '%s\r\n' "$@"; } >"$reg"
  wine regedit /S "$(winepath -w "$reg")"
  rm -f "$reg"
}
schemes=(A1841308-3541-4FAB-BC81-F71556F20B4A 8C5E7FDA-E8BF-4A96-9A85-A6E23A8C635C 381B4222-F694-41F0-9685-FF5BB260DF2E)
# The power button's action in every power scheme of the stand-in (0 nothing, 1 sleep, 3 shut down).
scheme_lines() { for s in "${schemes[@]}"; do printf '%s\n' "" "[HKEY_LOCAL_MACHINE\\Software\\VirtualBoard\\Power Schemes\\{$s}]" "\"ButtonAC\"=dword:0000000$1"; done; }

# A fresh machine: no settings yet, every power scheme shuts down on the power button.
fresh_machine() {
  local lines
  mapfile -t lines < <(scheme_lines 3)
  import_reg '[-HKEY_CURRENT_USER\Software\VELD\Power Button Setting]' "${lines[@]}"
}
# Left click at (x, y) of the window named exactly $1.
click_in() {
  local id x y
  id=$(xdotool search --onlyvisible --name "^$1\$" | head -1)
  eval "$(xdotool getwindowgeometry --shell "$id")"
  xdotool mousemove $((X + $2)) $((Y + $3)) click 1
}
open_settings() { click_in "Wine System Tray" 10 10; }
# The dialog's pixels in column x from row y1 to y2, one "row #RRGGBB" line each, from one grab.
dialog_column() {
  local id
  id=$(xdotool search --onlyvisible --name '^Setting$' | head -1)
  eval "$(xdotool getwindowgeometry --shell "$id")"
  import -window root -crop "1x$(($3 - $2 + 1))+$((X + $1))+$((Y + $2))" -depth 8 txt:- |
    awk -v top="$2" 'NR > 1 { split($1, at, /[,:]/); print at[2] + top, $3 }'
}
# The user clicks the tray icon, chooses "Turbo button", opens the profile box and picks "Turbo 10%",
# and applies. With nothing stored the last preset, "Turbo 15%", is selected: its band in the
# selection colour gives the item height, and "Turbo 10%" is the item above it.
choose_turbo_role() {
  echo "Clicking the tray icon: the settings dialog unrolls"
  open_settings
  sleep 1.1
  snap 1a-settings-unrolling
  sleep 1.5
  snap 1b-settings-open
  echo "Choosing \"Turbo button\", then \"Turbo 10%\" in the profile box, then Apply"
  click_in Setting 156 119
  sleep 2
  click_in Setting 219 267
  sleep 1
  snap 1c-settings-profile-list
  local top height
  read -r top height < <(dialog_column 80 270 372 | awk '$2 == "#8050C7" { if (!n++) first = $1 } END { print first + 0, n + 0 }')
  if [ "$height" -eq 0 ]; then echo "the profile list did not open" >&2; return 1; fi
  click_in Setting 110 $((top - height / 2))
  sleep 0.5
  snap 1d-settings-turbo-10
  click_in Setting 160 318
  sleep 2
  echo "The settings store after Apply:"
  wine reg query 'HKCU\Software\VELD\Power Button Setting' | tr -d '\r' | grep REG_ | sed 's/^ */  /'
}
# Someone else sets sleep for the power button in every power scheme.
give_action_back() {
  local lines
  mapfile -t lines < <(scheme_lines 1)
  import_reg "${lines[@]}"
}
fresh_machine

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
sleep 3
choose_turbo_role
board "Board before the first press:"
echo "Vantor.exe /status before the press:"
wine "$bin/Vantor.exe" /status | sed 's/^/  /'
snap 1-started

# The switch comes when the display's 2.5 s fade is over: look during the fade and after it.
echo "Pressing the button: turbo on"
wine "$bin/vdbutton.exe" press
sleep 1
snap 2-turbo-on-display-mid-fade
board "Board during the fade (nothing switched yet):"
sleep 3
board "Board after the first press's fade:"
echo "Vantor.exe /status after the press:"
wine "$bin/Vantor.exe" /status | sed 's/^/  /'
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

# --- Something else gives the power button its action back: the warning ---------------------
# Within one 5 s check the warning shows at the screen's top-left corner, in the user's language.
warn() {
  echo "Another program sets sleep for the power button in every power scheme"
  give_action_back
  sleep 7
  snap "$1"
}
warn 8-warning-english

echo "Closing Vantor"
wine "$bin/vdbutton.exe" close
wait "$vantor" && code=0 || code=$?

echo "Starting Vantor.exe again with a Japanese user interface"
LC_ALL=ja_JP.UTF-8 wine "$bin/Vantor.exe" &
vantor=$!
wait_for_window
sleep 3
echo "Its settings dialog in Japanese"
open_settings
sleep 3
snap 9a-settings-japanese
echo "Choosing the turbo button again (the warning made it the ordinary power button), Apply"
click_in Setting 156 119
sleep 2
click_in Setting 160 318
sleep 2
warn 9-warning-japanese
wine "$bin/vdbutton.exe" close
wait "$vantor" || true
kill "$service" 2>/dev/null || true
echo "Vantor ended with exit code $code; screenshots are in $shots"
