#!/usr/bin/env bash
# The 32-bit lane: the release archive as users get it, smoke-tested under 32-bit Wine (Debian's,
# emulated by qemu-user-static in an i386 root, see setup-release32.sh). The archive is unpacked
# into "C:\Program Files\Vantor" of a fresh 32-bit prefix, the virtual board copied beside the
# program from virtual-board\, the SDK's example built from the unpacked SDK as its README says;
# then the example lists the board, the ClOcLib client calls all 15 exports and Vantor.exe runs
# its smoke scenarios. Ends with 0 only when all of them pass; leaves no process running.
#
#   scripts/test-release32.sh            installs, builds the release tree, sets up, runs
#   scripts/test-release32.sh I686_TREE  runs against a release tree already built (ctest does)
#
# Its folder is release32/ beside the release tree: the prefix, the programs' output, and the
# screenshot of the settings dialog (screenshots/settings-dialog-32bit.png).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -eq 0 ]; then
  "$root/scripts/install-deps.sh"
  "$root/scripts/build.sh" i686
  set -- "${VANTOR_BUILD:-$root/build}/i686"
fi
i686=$(cd "$1" && pwd)
if [ "$(id -u)" -ne 0 ]; then exec sudo --preserve-env=VANTOR_RELEASE32_ROOT "$0" "$i686"; fi

start=$SECONDS
"$root/scripts/setup-release32.sh"
setup_seconds=$((SECONDS - start))
. "$root/scripts/release32-env.sh"
# Held while the lane runs: a setup that would make the root again waits for the run to end.
exec 9>"$RELEASE32_ROOT/lock"
flock -s 9

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$i686/CMakeCache.txt")
archive=$i686/Vantor-$version-win32.zip
work=$(dirname "$i686")/release32
program=$work/prefix/drive_c/Program\ Files/Vantor
rm -rf "$work"
mkdir -p "$work/screenshots"
cp -a "$RELEASE32_ROOT/pristine/prefix" "$work/prefix"
python3 -m zipfile -e "$archive" "$program"
cp "$program/virtual-board/"* "$program/"
i686-w64-mingw32-gcc -std=c99 -I "$program/sdk" "$program/sdk/example/ClOcExample.c" "$program/sdk/libClOcLib.dll.a" \
  -o "$program/ClOcExample.exe"
cp "$i686/bin/cloclib_client32.exe" "$i686/bin/vantor_smoke32.exe" "$program/"

# The smoke program asks for a screenshot with a file NAME.ask: the screen as the X server shows
# it becomes NAME-32bit.png, and the request goes.
answer_screenshots() {
  local ask
  while sleep 0.2; do
    for ask in "$1"/*.ask; do
      [ -e "$ask" ] || continue
      import -window root "${ask%.ask}-32bit.png"
      rm "$ask"
    done
  done
}
export -f answer_screenshots

# Inside the session: each program's output in a file of its own (not a pipe, which the programs
# it starts would hold open), then in the log; every one runs, within a bound, even when an
# earlier one failed.
_release32_smoke() {
  local out=$1 folder='C:\Program Files\Vantor\' failed=0
  r32server -p
  # The prefix's own processes start with the first program: detached from the output kept here,
  # which they would otherwise hold open.
  r32wine cmd /c exit </dev/null >/dev/null 2>&1
  run() {
    local name=$1 seconds=$2 code=0
    shift 2
    echo "--- $name"
    timeout --kill-after=10 "$seconds" bash -c 'r32wine "$@"' _ "$@" >"$out/$name.txt" 2>&1 || code=$?
    sed -i 's/\r$//' "$out/$name.txt"
    cat "$out/$name.txt"
    [ $code -eq 0 ] && return 0
    echo "--- $name FAILED (exit code $code$([ $code -eq 124 ] && echo ", still running after $seconds s"))"
    failed=1
  }
  run example-list 300 "${folder}ClOcExample.exe" list
  run cloclib-client32 300 "${folder}cloclib_client32.exe"
  answer_screenshots "$out/screenshots" &
  run vantor-smoke32 600 "${folder}vantor_smoke32.exe" 'Z:\lane\screenshots\'
  kill $!
  r32server -k || true
  return $failed
}
export -f _release32_smoke

status=0
release32_session "$work" _release32_smoke "$work" || status=$?
if [ -n "${SUDO_UID:-}" ]; then chown -R "$SUDO_UID:$SUDO_GID" "$work"; fi
echo "32-bit lane: setup ${setup_seconds} s, tests $((SECONDS - start - setup_seconds)) s; $([ $status -eq 0 ] && echo passed || echo FAILED)"
exit $status
