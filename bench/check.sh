#!/bin/sh
# Times checking while typing on generated sources: 4,096 instruction
# statements (a full microprogram), 75,000 (just below the size checked
# while typing) and 1,000,000 (far above it, where checking pauses itself),
# each with about one line in eight in error, so that marks are drawn. For
# each: the cycle after the idle pause, after a character and after a new
# line, how long a check holds the window's thread, and a keystroke with
# the check on against one with it off, inside the program; and, where the
# source is checked, from a key typed to its marks on the screen, timed
# from the outside (pixelwatch). Runs on a private X server when there is
# no display.
# Usage: bench/check.sh [build folder]   (default: build)
set -e
cd "$(dirname "$0")/.."
build=${1:-build}
bench="$build/bin/check_bench"
[ -x "$bench" ] || { echo "build check_bench first (cmake --build $build --target check_bench)"; exit 1; }
# Built once, on the first pass.
[ -n "$KESTREL_BENCH_INNER" ] || cmake --build "$build" --target pixelwatch Kestrel >/dev/null
if [ -z "$DISPLAY" ]; then
    export KESTREL_BENCH_INNER=1
    exec tests/editor/with-display.sh sh "$0" "$build"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work" XDG_CONFIG_HOME="$work/config"

status=0
for n in 4096 75000 1000000; do
    awk -v n=$n -v labels=64 -f bench/gen_source.awk |
        awk 'NR > 3 && NR % 8 == 0 { sub(/r[0-9]+/, "r99") } { print }' > "$work/check.src"
    echo "== $n statements"
    "$bench" "$work/check.src" "$build/bin/tarnic" || status=$?
    [ $n -le 75000 ] || continue
    # A key at the start of the text makes its first line wrong: typed
    # through the X server, timed to the window settled with its marks.
    times=""
    for i in 1 2 3 4 5; do
        times="$times $("$build/bin/pixelwatch" settle x "$build/bin/Kestrel" "$work/check.src")"
    done
    echo $times | tr ' ' '\n' | sort -g | sed -n 3p |
        xargs printf 'from a key typed to its marks on the screen, the 300 ms pause included: median of 5 %s ms\n'
done
exit $status
