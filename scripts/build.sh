#!/usr/bin/env bash
# Configures and builds one of the three trees: i686 (release), x86_64 (Wine tests), native (sanitizers).
# VANTOR_BUILD_TARGETS (space-separated) builds only those targets, VANTOR_BUILD_JOBS caps the jobs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VANTOR_BUILD:-$root/build}
kind=$1; shift

case "$kind" in
  i686)   args=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-i686.cmake" -DCMAKE_BUILD_TYPE=Release) ;;
  # Line tables only (-g1): enough to name the function and line of a crash, an eighth less compiling.
  x86_64) args=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-x86_64.cmake" -DCMAKE_BUILD_TYPE=RelWithDebInfo
                "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG") ;;
  native) args=(-DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=Debug) ;;
  *) echo "usage: build.sh i686|x86_64|native [cmake -D options]" >&2; exit 2 ;;
esac
cmake -S "$root" -B "$build/$kind" -G Ninja "${args[@]}" "$@" >/dev/null
build_args=()
for target in ${VANTOR_BUILD_TARGETS:-}; do build_args+=(--target "$target"); done
if [ -n "${VANTOR_BUILD_JOBS:-}" ]; then build_args+=(-j "$VANTOR_BUILD_JOBS"); fi
cmake --build "$build/$kind" "${build_args[@]}"
