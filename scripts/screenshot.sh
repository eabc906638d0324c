#!/bin/sh
# Takes the README's screenshot: Kestrel on a private X server with a window
# manager, the example multiply.src opened from the recent files and the
# File menu dropped down. Settings go to a throw-away folder.
# Usage: scripts/screenshot.sh [build folder] [output png]
set -e
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-docs/screenshot.png}
if [ -z "$KESTREL_SHOT_INNER" ]; then
    export KESTREL_SHOT_INNER=1
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$build" "$out"
fi

home=$(mktemp -d)
mkdir -p "$home/config"
printf 'file1=%s\n' "$PWD/examples/multiply.src" > "$home/config/Kestrel.conf"

openbox --sm-disable >/dev/null 2>&1 &
wm=$!
HOME=$home XDG_CONFIG_HOME=$home/config "$build/bin/Kestrel" >/dev/null 2>&1 &
app=$!
trap 'kill $app $wm 2>/dev/null || true; rm -rf "$home"' EXIT

win=$(xdotool search --sync --name '^Kestrel - ')
sleep 1
# File, up past Exit to Recent Files, into it, open the first entry.
xdotool key --delay 200 alt+f Up Up Right Return
sleep 1
xdotool key alt+f
sleep 1
geometry=$(xwininfo -id "$win" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /Width:/ {w=$NF} /Height:/ {h=$NF} END {printf "%sx%s+%s+%s", w, h, x, y}')
import -window root -crop "$geometry" +repage "$out"
echo "Wrote $out"
