#!/usr/bin/env bash
# Runs a Windows program of the test build under Wine (the toolchain's emulator).
export WINEDEBUG=${WINEDEBUG:--all}
exec wine "$@"
