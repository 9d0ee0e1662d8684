#!/usr/bin/env bash
# Builds the 32-bit release and packs it for Windows users: build/i686/Vantor-<version>-win32.zip.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export VANTOR_BUILD=${VANTOR_BUILD:-$root/build}

"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" i686
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$VANTOR_BUILD/i686/CMakeCache.txt")
echo "Release archive: $VANTOR_BUILD/i686/Vantor-$version-win32.zip"
