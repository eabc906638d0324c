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
# Give the window manager a moment to take over the screen.
sleep 1
"$@"
