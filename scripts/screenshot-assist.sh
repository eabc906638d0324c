#!/bin/sh
# Takes the user guide's picture of the help with the language:
# examples/multiply.src with the addresses beside the code and, with the
# caret after "ju" of the conditional jump, the completion list that
# Ctrl+Space opens, the description of its chosen word beside it; the
# part of the window from the first line to below the list.
# Usage: scripts/screenshot-assist.sh [build folder] [output png] [language]
set -e
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-help/assist.png}
lang=${3:-}
if [ -z "$KESTREL_SHOT_INNER" ]; then
    export KESTREL_SHOT_INNER=1
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$build" "$out" "$lang"
fi

home=$(mktemp -d)
mkdir -p "$home/config"
cp examples/multiply.src "$home/multiply.src"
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
# The first check gives the addresses.
sleep 3
# The caret after "ju" of "jump(noadd, uz)" on line 13 (Home goes to
# where the indented text starts).
xdotool key ctrl+Home
xdotool key --repeat 12 --delay 30 Down
xdotool key Home
xdotool key --repeat 2 --delay 30 Right
xdotool key ctrl+space
sleep 2
# Only the text with the list and its description, so that the guide's
# pane shows the picture at a size that can be read.
geometry=$(xwininfo -id "$win" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    END {printf "640x365+%s+%s", x, y + 75}')
import -window root -crop "$geometry" +repage "$out"
echo "Wrote $out"
