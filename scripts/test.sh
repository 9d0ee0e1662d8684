#!/usr/bin/env bash
# Builds both Windows architectures and the native sanitizer tree, then runs every test:
# the Wine tests of the x86-64 build, the native sanitizer and fuzzing runs, the release's import
# tables, and the 32-bit lane (the release archive under emulated 32-bit Wine, test-release32.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export VANTOR_BUILD=${VANTOR_BUILD:-$root/build}

"$root/scripts/install-deps.sh"
# The 32-bit lane's machine (an i386 root and a 32-bit prefix, see setup-release32.sh) is made
# beside the builds: it mostly downloads and waits on emulated Wine. The lane's ctest entry runs
# the same setup, which waits for this one to finish.
mkdir -p "$VANTOR_BUILD"
"$root/scripts/setup-release32.sh" >"$VANTOR_BUILD/release32-setup.log" 2>&1 &
setup=$!
trap 'wait $setup || true' EXIT
"$root/scripts/build.sh" i686
"$root/scripts/build.sh" native
"$root/scripts/build.sh" x86_64 -DVANTOR_NATIVE_BUILD_DIR="$VANTOR_BUILD/native" \
                                -DVANTOR_RELEASE_BUILD_DIR="$VANTOR_BUILD/i686"

. "$root/scripts/wine-env.sh"
trap 'wine_env_stop; wait $setup || true' EXIT
# Four desktops: the Wine tests mostly wait for their programs and animations, so four run side
# by side beside the native suite, which does the computing.
wine_env_start "$VANTOR_BUILD/x86_64" 4
ctest --test-dir "$VANTOR_BUILD/x86_64" --output-on-failure -j5 \
      --resource-spec-file "$VANTOR_DESKTOPS/resources.json" "$@"
