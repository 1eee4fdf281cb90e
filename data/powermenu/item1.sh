#!/bin/sh
# Power off: switch the handset off.
# shellcheck source=action.sh source-path=SCRIPTDIR
. "$(dirname "$0")/action.sh"
carry_out "power off" poweroff
