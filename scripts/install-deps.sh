#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need; does nothing when all are there.
set -euo pipefail

packages=(
  cmake ninja-build
  g++-mingw-w64-i686-win32 g++-mingw-w64-x86-64-posix binutils-mingw-w64
  clang-14 libclang-rt-14-dev llvm-14 lld-14
  googletest libstb-dev python3-pil python3-pefile fonts-liberation fonts-ipafont-gothic
  wine wine64 xvfb x11-utils xdotool imagemagick locales
)

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

# The Japanese run of the program needs a Japanese locale for Wine to take its language from.
ensure_japanese_locale() {
  locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$' && return 0
  "${sudo_cmd[@]}" localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
}

# The 32-bit lane runs i386 programs through qemu-user-static, version 10 from bookworm-backports
# (bookworm's 7.2 crashes 32-bit Wine). The backports source is added for it alone: only the
# package and its two parts are pinned there; nothing else comes from backports.
ensure_backports_qemu() {
  local version
  version=$(dpkg-query -W -f='${Version}' qemu-user-static 2>/dev/null || true)
  dpkg --compare-versions "${version:-0}" ge 1:10 && return 0
  printf '%s\n' 'Types: deb' 'URIs: http://deb.debian.org/debian' 'Suites: bookworm-backports' 'Components: main' \
    'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' |
    "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/vantor-backports.sources >/dev/null
  printf '%s\n' 'Package: qemu-user-static qemu-user qemu-user-binfmt' 'Pin: release n=bookworm-backports' 'Pin-Priority: 990' |
    "${sudo_cmd[@]}" tee /etc/apt/preferences.d/vantor-qemu >/dev/null
  echo "Installing qemu-user-static from bookworm-backports"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends qemu-user-static
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
ensure_japanese_locale
ensure_backports_qemu
