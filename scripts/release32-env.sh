# Sourced by the 32-bit lane's scripts: where its i386 root lives, and sessions in that root.
#
# The root (Debian's 32-bit Wine and what it needs, nothing of the host's) is kept outside the
# clone, so every clone and build tree of a machine shares it: VANTOR_RELEASE32_ROOT, by default
# /var/cache/vantor-release32. It holds rootfs/ (read-only while in use), pristine/prefix (a
# fresh 32-bit Wine prefix that each run copies) and the stamps of both.
RELEASE32_ROOT=${VANTOR_RELEASE32_ROOT:-/var/cache/vantor-release32}
export RELEASE32_ROOT

# release32_session WORK COMMAND...: runs COMMAND (a program, or a function exported with
# export -f) as the first process of new mount, PID and network namespaces. There the i386 root
# is mounted read-only with /proc, /dev, a private /tmp and WORK at /lane, and a private Xvfb
# serves display :0 (private too: its sockets live in the namespaces). Whatever is still running
# when COMMAND ends, or when the session is killed, ends with the namespace.
release32_session() {
  local work=$1
  shift
  unshare --mount --pid --net --fork --kill-child --propagation private bash -c '_release32_enter "$@"' _ "$work" "$@"
}

_release32_enter() {
  set -euo pipefail
  local work=$1 rootfs=$RELEASE32_ROOT/rootfs
  shift
  mount --bind "$rootfs" "$rootfs"
  mount -o remount,bind,ro "$rootfs"
  mount -t proc proc "$rootfs/proc"
  mount --rbind /dev "$rootfs/dev"
  mount -t tmpfs -o mode=1777 tmpfs "$rootfs/tmp"
  mount --bind "$work" "$rootfs/lane"
  mkdir -p /tmp/.X11-unix
  mount -t tmpfs -o mode=1777 tmpfs /tmp/.X11-unix
  mkdir "$rootfs/tmp/.X11-unix"
  mount --bind /tmp/.X11-unix "$rootfs/tmp/.X11-unix"
  Xvfb :0 -nolock -nolisten tcp -screen 0 1024x768x24 >/dev/null 2>&1 &
  local _
  for _ in $(seq 100); do [ -e /tmp/.X11-unix/X0 ] && break; sleep 0.1; done
  export DISPLAY=:0
  # The first process of a PID namespace ignores signals it has no handler for: these end the
  # session (and with it everything in it) when the lane is interrupted or told to end.
  trap 'exit 130' INT
  trap 'exit 143' TERM
  "$@" &
  wait $!
}

# r32env COMMAND...: a program of the i386 root on the lane's prefix (/lane/prefix), with
# nothing of the caller's environment. r32wine ARGS... runs 32-bit Wine so. Without winedbg: a
# program that crashes says where and ends at once, instead of waiting for the emulated debugger.
r32env() {
  env -i HOME=/lane WINEPREFIX=/lane/prefix WINEDEBUG=-all WINESERVER=/usr/lib/wine/wineserver32 \
    WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d" DISPLAY="$DISPLAY" /usr/sbin/chroot "$RELEASE32_ROOT/rootfs" "$@"
}
r32wine() { r32env /usr/lib/wine/wine "$@"; }
r32server() { r32env /usr/lib/wine/wineserver32 "$@"; }
export -f _release32_enter r32env r32wine r32server
