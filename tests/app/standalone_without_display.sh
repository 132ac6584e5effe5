#!/usr/bin/env bash
# Starts the standalone application with no display: it must say why on standard error and exit with 1,
# both with DISPLAY unset and with a DISPLAY that refuses the connection.
set -u
app=$1
home=$(mktemp -d /tmp/solvantrix-nodisplay-XXXXXX)
expected="SOLVANTRIX needs a graphical display (X11); DISPLAY is not set or refuses the connection."
failed=0

check() {
    local what=$1; shift
    local status
    "$@" > "$home/out.log" 2> "$home/err.log"
    status=$?
    if [ $status -ne 1 ]; then
        echo "$what: exit status $status, expected 1"; cat "$home/err.log"; failed=1
    fi
    if ! grep -qxF "$expected" "$home/err.log"; then
        echo "$what: standard error lacks the message:"; cat "$home/err.log"; failed=1
    fi
}

check "DISPLAY unset" env -u DISPLAY HOME="$home" timeout 60 "$app"
check "DISPLAY refusing" env DISPLAY=:9876 HOME="$home" timeout 60 "$app"

rm -rf "$home"
exit $failed
