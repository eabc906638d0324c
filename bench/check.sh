#!/bin/sh
# Times checking while typing on a generated source of 4,096 instruction
# statements (about one line in eight with an error, so that marks are
# drawn): the
# cycle after the idle pause, and a keystroke with the check on against one
# with it off. Runs on a private X server when there is no display.
# Usage: bench/check.sh [build folder]   (default: build)
set -e
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bin/check_bench"
[ -x "$bench" ] || { echo "build check_bench first (cmake --build $build --target check_bench)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

awk -v n=4096 -v labels=64 -f bench/gen_source.awk |
    awk 'NR > 3 && NR % 8 == 0 { sub(/r[0-9]+/, "r99") } { print }' > "$work/check.src"

if [ -z "$DISPLAY" ]; then
    xvfb-run -a -s "-screen 0 1024x768x24" sh -c \
        "openbox --sm-disable >/dev/null 2>&1 & HOME='$work' XDG_CONFIG_HOME='$work' '$bench' '$work/check.src' '$build/bin/tarnic'"
    exit
fi
HOME=$work XDG_CONFIG_HOME=$work "$bench" "$work/check.src" "$build/bin/tarnic"
