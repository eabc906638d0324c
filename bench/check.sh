#!/bin/sh
# Times checking while typing on generated sources: 4,096 instruction
# statements (a full microprogram), 75,000 (just below the size checked
# while typing) and 1,000,000 (far above it, where checking pauses itself),
# each with about one line in eight in error, so that marks are drawn. For
# each: the cycle after the idle pause, how long a check holds the window's
# thread, and a keystroke with the check on against one with it off. Runs
# on a private X server when there is no display.
# Usage: bench/check.sh [build folder]   (default: build)
set -e
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bin/check_bench"
[ -x "$bench" ] || { echo "build check_bench first (cmake --build $build --target check_bench)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
for n in 4096 75000 1000000; do
    awk -v n=$n -v labels=64 -f bench/gen_source.awk |
        awk 'NR > 3 && NR % 8 == 0 { sub(/r[0-9]+/, "r99") } { print }' > "$work/check.src"
    echo "== $n statements"
    if [ -z "$DISPLAY" ]; then
        xvfb-run -a -s "-screen 0 1024x768x24" sh -c \
            "openbox --sm-disable >/dev/null 2>&1 & HOME='$work' XDG_CONFIG_HOME='$work' '$bench' '$work/check.src' '$build/bin/tarnic'" || status=$?
    else
        HOME=$work XDG_CONFIG_HOME=$work "$bench" "$work/check.src" "$build/bin/tarnic" || status=$?
    fi
done
exit $status
