#!/usr/bin/env bash
# Runs a Windows program of the test build under Wine (the toolchain's emulator), on the desktop
# ctest gave the test (a resource group "desktop:1"; see wine-env.sh), else on the environment's.
export WINEDEBUG=${WINEDEBUG:--all}
if [[ ${CTEST_RESOURCE_GROUP_0_DESKTOP:-} =~ ^id:([0-9]+), ]]; then
  . "${VANTOR_DESKTOPS:?}/${BASH_REMATCH[1]}.env"
fi
exec wine "$@"
