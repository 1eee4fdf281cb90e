#!/bin/sh
# Restart: start the handset again.
. "$(dirname "$0")/action.sh"
carry_out "restart" reboot
