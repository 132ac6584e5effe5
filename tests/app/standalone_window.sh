#!/usr/bin/env bash
# Starts the standalone application with a fresh HOME on the current X display and waits for its window.
set -u
app=$1
home=$(mktemp -d /tmp/solvantrix-app-XXXXXX)
log="$home/app.log"

if [ -z "${DISPLAY:-}" ]; then
    echo "no X display (run under xvfb-run)"; exit 1
fi

HOME="$home" "$app" > "$log" 2>&1 &
pid=$!

found=1
for _ in $(seq 1 60); do
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "the application exited early"; cat "$log"; break
    fi
    if xwininfo -root -tree 2>/dev/null | grep -q '"SOLVANTRIX"'; then
        found=0; break
    fi
    sleep 0.5
done

if [ $found -eq 0 ]; then
    xwininfo -root -tree | grep '"SOLVANTRIX"' | head -3
fi

kill "$pid" 2>/dev/null
for _ in $(seq 1 20); do kill -0 "$pid" 2>/dev/null || break; sleep 0.25; done
kill -9 "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
rm -rf "$home"
exit $found
