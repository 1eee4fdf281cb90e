#!/bin/sh
# Flash mode: restart the handset into its boot loader, ready to take new firmware.
# shellcheck source=action.sh source-path=SCRIPTDIR
. "$(dirname "$0")/action.sh"
carry_out "flash mode" reboot bootloader
