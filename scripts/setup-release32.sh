#!/usr/bin/env bash
# Sets up the 32-bit lane's machine, idempotently (seconds when nothing is missing): i386
# programs run through qemu-user-static, registered in binfmt_misc with the F flag so that it
# also serves inside a root of their own; an i386 root of Debian's 32-bit Wine; a fresh 32-bit
# Wine prefix that each run copies. The host's own Wine, /usr/lib/wine and dpkg architectures
# stay untouched: 32-bit Wine on the host would take its wine command from the 64-bit loader
# the x86-64 suite runs on.
#
# The root is made without emulating anything: the closure of the i386 packages is downloaded
# with an apt configuration of its own and unpacked natively, the loader's cache is made by the
# host's ldconfig, and the one maintainer step Wine needs (libwine's copies of the zlib DLLs) is
# done here. Only Wine itself runs emulated, to make the prefix. Run as root, or through sudo.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ "$(id -u)" -ne 0 ]; then exec sudo --preserve-env=VANTOR_RELEASE32_ROOT "$0" "$@"; fi
"$root/scripts/install-deps.sh"
. "$root/scripts/release32-env.sh"

# Bump when the recipe below changes: a root or prefix made by another recipe is made again.
recipe="1 $(dpkg-query -W -f='${Version}' wine64)"

register_qemu() {
  local misc=/proc/sys/fs/binfmt_misc entry
  [ -e "$misc/register" ] || mount -t binfmt_misc binfmt_misc "$misc"
  for entry in "$misc"/*; do
    grep -qx enabled "$entry" 2>/dev/null && grep -q '^interpreter .*qemu-i386' "$entry" && grep -q '^flags: .*F' "$entry" && return 0
  done
  [ -e "$misc/qemu-i386" ] && echo -1 >"$misc/qemu-i386"
  echo ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:F' \
    >"$misc/register"
}

# Debian's wine32 of the host's Wine version and everything it depends on, without recommends.
download_packages() {
  local apt=$RELEASE32_ROOT/apt suite
  rm -rf "$apt"
  mkdir -p "$apt/lists/partial" "$apt/archives/partial" "$apt/none"
  : >"$apt/status"
  for suite in "debian bookworm" "debian bookworm-updates" "debian-security bookworm-security"; do
    echo "deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/${suite% *} ${suite#* } main"
  done >"$apt/sources.list"
  apt_i386=(-o APT::Architecture=i386 -o APT::Architectures::=i386 -o Dir::State::Lists="$apt/lists"
            -o Dir::State::status="$apt/status" -o Dir::Cache::Archives="$apt/archives" -o Dir::Cache::pkgcache=
            -o Dir::Cache::srcpkgcache= -o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts="$apt/none"
            -o Dir::Etc::Preferences="$apt/none/preferences" -o Dir::Etc::PreferencesParts="$apt/none" -o Debug::NoLocking=1
            -o APT::Install-Recommends=0)
  apt-get "${apt_i386[@]}" update -qq
  local version
  version=$(dpkg-query -W -f='${Version}' wine64)
  apt-get "${apt_i386[@]}" install -d -y -qq "wine32=$version" "libwine=$version" >/dev/null
}

# What libwine's maintainer script does: Wine's zlib1.dll is MinGW's, marked as a Wine builtin.
mark_zlib_builtin() {
  local rootfs=$1 pair mingw wine from
  for pair in i686:i386 x86_64:x86_64; do
    mingw=${pair%%:*} wine=${pair##*:}
    from=$rootfs/usr/$mingw-w64-mingw32/lib/zlib1.dll
    { head -c 64 "$from"; printf 'Wine builtin DLL'; head -c 16 /dev/zero; tail -c +97 "$from"; } \
      >"$rootfs/usr/lib/i386-linux-gnu/wine/$wine-windows/zlib1.dll"
  done
}

make_root() {
  local new=$RELEASE32_ROOT/rootfs.new deb
  echo "Making the i386 root $RELEASE32_ROOT/rootfs"
  download_packages
  rm -rf "$new"
  mkdir -p "$new/usr/bin" "$new/usr/lib" "$new/usr/sbin" "$new/etc" "$new/proc" "$new/dev" "$new/tmp" "$new/lane"
  ln -s usr/bin "$new/bin"
  ln -s usr/lib "$new/lib"
  ln -s usr/sbin "$new/sbin"
  for deb in "$RELEASE32_ROOT"/apt/archives/*.deb; do
    dpkg-deb --fsys-tarfile "$deb" | tar -x --keep-directory-symlink -C "$new"
  done
  echo 'include /etc/ld.so.conf.d/*.conf' >"$new/etc/ld.so.conf"
  ldconfig -r "$new"
  mark_zlib_builtin "$new"
  rm -rf "$RELEASE32_ROOT/apt"
  rm -rf "$RELEASE32_ROOT/rootfs" "$RELEASE32_ROOT/prefix.stamp"
  mv "$new" "$RELEASE32_ROOT/rootfs"
  echo "$recipe" >"$RELEASE32_ROOT/rootfs.stamp"
}

_make_prefix() {
  r32wine wineboot -i >/dev/null 2>&1
  r32server -w
}
export -f _make_prefix

make_prefix() {
  local new=$RELEASE32_ROOT/pristine.new
  echo "Making the 32-bit Wine prefix $RELEASE32_ROOT/pristine/prefix"
  rm -rf "$new"
  mkdir -p "$new"
  release32_session "$new" _make_prefix
  [ -f "$new/prefix/system.reg" ] || { echo "wineboot made no prefix" >&2; return 1; }
  rm -rf "$RELEASE32_ROOT/pristine"
  mv "$new" "$RELEASE32_ROOT/pristine"
  echo "$recipe" >"$RELEASE32_ROOT/prefix.stamp"
}

start=$SECONDS
mkdir -p "$RELEASE32_ROOT"
# One setup at a time per machine; a lane run waits here while another one (or test.sh's own,
# started beside the builds) is still at work.
exec 9>"$RELEASE32_ROOT/lock"
flock 9
register_qemu
[ "$(cat "$RELEASE32_ROOT/rootfs.stamp" 2>/dev/null)" = "$recipe" ] || make_root
[ "$(cat "$RELEASE32_ROOT/prefix.stamp" 2>/dev/null)" = "$recipe" ] || make_prefix
echo "The 32-bit lane's machine is ready ($((SECONDS - start)) s)"
