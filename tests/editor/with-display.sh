#!/bin/sh
# Runs a GUI test program on a private X server with a window manager, so
# that focus, activation, maximising and minimising behave as on a desktop.
# Usage: with-display.sh program [arguments]
set -e
if [ -z "$KESTREL_TEST_INNER" ]; then
    export KESTREL_TEST_INNER=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null || true' EXIT
# Windows shown before the window manager runs are never managed by it.
if command -v xprop >/dev/null; then
    tries=0
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        tries=$((tries + 1))
        [ $tries -lt 300 ] || { echo "window manager did not start" >&2; exit 1; }
        sleep 0.1
    done
else
    sleep 1
fi
"$@"
