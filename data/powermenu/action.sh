# shellcheck shell=sh
# Sourced by the power menu's action scripts item0.sh, item1.sh and item2.sh.
#
# An action reaches the machine only on the handset itself, recognised by an ARM processor
# with a file of the handset's kernel and one of its root file system that no desktop has:
# the CPU clock /sys/mpm/op and the system configuration ezx_system.cfg. Everywhere else (a
# desktop, the simulated handset, CI) the script only records what it would have done: a line
# in powermenu-actions.log in the working directory, and the same on standard error.

record_file=powermenu-actions.log

on_handset() {
    # The simulated handset maps the handset's paths below EZX_ROOT: never the device.
    [ -z "${EZX_ROOT:-}" ] || return 1
    case $(uname -m) in
    arm*) ;;
    *) return 1 ;;
    esac
    [ -e /sys/mpm/op ] && [ -f /ezxlocal/download/appwrite/setup/ezx_system.cfg ]
}

# carry_out WHAT COMMAND...: on the handset, flush the file systems and run COMMAND in place
# of the script; anywhere else, only record it.
carry_out() {
    what=$1
    shift
    if ! on_handset; then
        line="$(date '+%Y-%m-%d %H:%M:%S') $what: not the handset, would run: sync; $*"
        echo "powermenu: $line" >&2
        echo "$line" 2>/dev/null >>"$record_file"
        exit 0
    fi
    sync
    exec "$@"
}
