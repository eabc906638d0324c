#!/bin/sh
# Takes the user guide's pictures of running and debugging, in English and
# in Spanish: Kestrel on a private X server with a window manager,
# examples/fetch.src with its memory image and instruction map beside it,
# a breakpoint on the last statement of LOAD, run to it and one step on,
# so that the margin shows the breakpoint and the arrow of where the
# machine stands, and the machine's pane the word that step loaded into r3
# and the memory with the word at MAR, the history of the run below. Two
# pictures each: the whole window (run.png) and its lower part, the panes
# below the text with the status bar (run-machine.png).
# Usage: scripts/screenshot-run.sh [build folder]
# Only keys drive Kestrel, so new buttons, lists or settings do not move
# what the pictures show.
set -e
cd "$(dirname "$0")/.."
build=${1:-build}
if [ -z "$KESTREL_SHOT_INNER" ]; then
    export KESTREL_SHOT_INNER=1
    for lang in en es; do
        xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$build" "$lang"
    done
    exit 0
fi
lang=$2
folder=help
[ "$lang" = es ] && folder=help/es

home=$(mktemp -d)
mkdir -p "$home/config"
cp examples/fetch.src examples/fetch.mem examples/fetch.map "$home/"
printf '[MainFrame]\nIsMaximized=0\nIsIconized=0\nPosX=0\nPosY=0\nSizeW=1000\nSizeH=740\nLowerPaneShare=0.5\nPanelShare=0.35\n' \
    > "$home/config/Kestrel.conf"
# 735 is Spanish among the toolkit's language numbers.
[ "$lang" = es ] && sed -i '1i lang=735' "$home/config/Kestrel.conf"

openbox --sm-disable >/dev/null 2>&1 &
wm=$!
HOME=$home XDG_CONFIG_HOME=$home/config "$build/bin/Kestrel" "$home/fetch.src" >/dev/null 2>&1 &
app=$!
trap 'kill $app $wm 2>/dev/null || true; rm -rf "$home"' EXIT

win=$(xdotool search --sync --name 'fetch.src')
# The first check gives the addresses.
sleep 3
# The caret onto line 20 ("irb0 = mem, jump(fetch)"), a breakpoint there,
# run to it and one step on.
xdotool key ctrl+Home
xdotool key --repeat 19 --delay 30 Down
xdotool key F9
sleep 1
xdotool key F5
sleep 2
xdotool key F11
sleep 2
geometry() {
    xwininfo -id "$win" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /Width:/ {w=$NF} /Height:/ {h=$NF} END {printf "%s %s %s %s", x, y, w, h}'
}
set -- $(geometry)
import -window root -crop "${3}x${4}+${1}+${2}" +repage "$folder/run.png"
echo "Wrote $folder/run.png"
# The panes below the text take the configured share of what the bands
# (about 78 pixels) and the status bar (22) leave; the picture starts on
# the divider above them and ends with the status bar.
lower=$(awk -v h="$4" -v share=0.5 'BEGIN {printf "%d", share * (h - 78 - 22) + 22 + 6}')
convert "$folder/run.png" -gravity South -crop "${3}x${lower}+0+0" +repage "$folder/run-machine.png"
echo "Wrote $folder/run-machine.png"
