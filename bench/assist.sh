#!/bin/sh
# Times completion and parameter hints on a generated source of 4,096
# instruction statements (a full microprogram): from a key to the
# completion list on the screen, a keystroke with them on against one
# with them off, and from the pointer's dwell to the hover tip. Runs on a
# private X server when there is no display.
# Usage: bench/assist.sh [build folder]   (default: build)
set -e
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bin/assist_bench"
[ -x "$bench" ] || { echo "build assist_bench first (cmake --build $build --target assist_bench)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

awk -v n=4096 -v labels=64 -f bench/gen_source.awk > "$work/assist.src"
if [ -z "$DISPLAY" ]; then
    xvfb-run -a -s "-screen 0 1024x768x24" sh -c \
        "openbox --sm-disable >/dev/null 2>&1 & HOME='$work' XDG_CONFIG_HOME='$work' '$bench' '$work/assist.src'"
else
    HOME=$work XDG_CONFIG_HOME=$work "$bench" "$work/assist.src"
fi
