#!/bin/sh
# Takes the user guide's picture of checking while typing: Kestrel on a
# private X server with a window manager, examples/multiply.src with a wrong
# register typed in, the pointer resting on its underline and the caret on
# the statement that tests the multiplier's lowest bit.
# Usage: scripts/screenshot-checking.sh [build folder] [output png] [language]
set -e
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-help/checking.png}
lang=${3:-}
if [ -z "$KESTREL_SHOT_INNER" ]; then
    export KESTREL_SHOT_INNER=1
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$build" "$out" "$lang"
fi

home=$(mktemp -d)
mkdir -p "$home/config"
sed 's/prod = prod + mcand;/prod = prod + r64;/' examples/multiply.src > "$home/multiply.src"
printf '[MainFrame]\nIsMaximized=0\nIsIconized=0\nPosX=0\nPosY=0\nSizeW=1000\nSizeH=740\nLowerPaneShare=0.45\n' \
    > "$home/config/Kestrel.conf"
# 735 is Spanish among the toolkit's language numbers.
[ "$lang" = es ] && sed -i '1i lang=735' "$home/config/Kestrel.conf"

openbox --sm-disable >/dev/null 2>&1 &
wm=$!
HOME=$home XDG_CONFIG_HOME=$home/config "$build/bin/Kestrel" "$home/multiply.src" >/dev/null 2>&1 &
app=$!
trap 'kill $app $wm 2>/dev/null || true; rm -rf "$home"' EXIT

win=$(xdotool search --sync --name 'multiply.src')
sleep 2
# The caret onto line 12 ("step: rq = mplier and 1, lduflag").
xdotool key ctrl+Home
xdotool key --repeat 11 --delay 30 Down
xdotool key --repeat 10 --delay 30 Right
sleep 2
# Coordinates below are within the picture, that is the window's client area.
X=$(xwininfo -id "$win" | awk '/Absolute upper-left X/ {print $NF}')
Y=$(xwininfo -id "$win" | awk '/Absolute upper-left Y/ {print $NF}')
# The sash between the text and the lower panes up below the last line,
# so that the panel shows more fields.
xdotool mousemove --sync $((X + 300)) $((Y + 574)) mousedown 1
xdotool mousemove --sync $((X + 300)) $((Y + 500)) mousemove --sync $((X + 300)) $((Y + 452)) mouseup 1
sleep 1
# The sash between the error list and the panel to the left, so that the
# meanings show whole.
xdotool mousemove --sync $((X + 580)) $((Y + 560)) mousedown 1
xdotool mousemove --sync $((X + 500)) $((Y + 560)) mousemove --sync $((X + 380)) $((Y + 560)) mouseup 1
sleep 1
# The pointer on the underlined "r64" of line 14, resting until its tip shows.
xdotool mousemove --sync $((X + 200)) $((Y + 340))
sleep 1
xdotool mousemove --sync $((X + 205)) $((Y + 337))
sleep 3
geometry=$(xwininfo -id "$win" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /Width:/ {w=$NF} /Height:/ {h=$NF} END {printf "%sx%s+%s+%s", w, h, x, y}')
import -window root -crop "$geometry" +repage "$out"
echo "Wrote $out"
