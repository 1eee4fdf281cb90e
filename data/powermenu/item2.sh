#!/bin/sh
# Restart: start the handset again.
# shellcheck source=action.sh source-path=SCRIPTDIR
. "$(dirname "$0")/action.sh"
carry_out "restart" reboot
