#!/bin/sh
# Power off: switch the handset off.
. "$(dirname "$0")/action.sh"
carry_out "power off" poweroff
