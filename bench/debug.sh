#!/bin/sh
# Times the Run commands in real windows on a private X server with a
# window manager, from the outside (runwatch): a key typed through the X
# server's test extension to the window showing the machine stopped (the
# arrow of the next statement on the screen).
# - run: bench/machineloop.src (it never halts) opened in Kestrel, from F5
#   to the stop at the cycle limit of 10,000,000 microinstructions shown,
#   assembling included; beside it, in turn, vessa-run on the same source
#   (which assembles it with tarnic too) from its start to its exit. The
#   speed ratio is vessa-run's time over Kestrel's, the median of the
#   pairs' ratios (aim at least 0.5).
# - pause, stop, close: the same loop started with F5 in the main window
#   with a cycle limit it never reaches; after a second of running, F6,
#   Shift+F5 or Ctrl+Q to the stop shown (for close: to the window gone,
#   and to the process's exit); aim within 50 ms. Beside it the repaints a
#   second in the last second of the run (changes less than 20 ms apart as
#   one): the views' at most 20, and the caret's blink, 2 more.
# Usage: bench/debug.sh [build folder] [rounds]   (defaults: build, 7)
set -e
cd "$(dirname "$0")/.."
build=${1:-build}
rounds=${2:-7}
[ -n "$KESTREL_BENCH_INNER" ] ||
    cmake --build "$build" --target runwatch run_window Kestrel vessa-run tarnic -j6 >/dev/null
if [ -z "$DISPLAY" ]; then
    export KESTREL_BENCH_INNER=1
    exec tests/editor/with-display.sh sh "$0" "$build" "$rounds"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work" XDG_CONFIG_HOME="$work/config"
cp bench/machineloop.src "$work/"
watch="$build/bin/runwatch"
never=1000000000000

median() {  # of the numbers on standard input
    sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}
worst() { sort -g | tail -1; }

: > "$work/run"
i=0
while [ $i -lt "$rounds" ]; do
    k=$("$watch" run "$build/bin/Kestrel" "$work/machineloop.src")
    v=$("$watch" exec "$build/bin/vessa-run" "$work/machineloop.src")
    echo "$k $v" >> "$work/run"
    i=$((i + 1))
done
k=$(awk '{ print $1 }' "$work/run" | median)
v=$(awk '{ print $2 }' "$work/run" | median)
r=$(awk '{ printf "%.3f\n", $2 / $1 }' "$work/run" | median)
echo "10,000,000 microinstructions: Kestrel from F5 to the stop on the screen $k ms," \
     "vessa-run from start to exit $v ms (medians of $rounds)"
echo "speed of Kestrel against vessa-run: $r, median of the pairs (aim at least 0.5)"

for mode in pause stop close; do
    : > "$work/$mode"
    i=0
    while [ $i -lt "$rounds" ]; do
        "$watch" $mode "$build/bin/run_window" "$work/machineloop.src" "$build/bin/tarnic" $never >> "$work/$mode"
        i=$((i + 1))
    done
    ms=$(awk '{ print $1 }' "$work/$mode" | median)
    most=$(awk '{ print $1 }' "$work/$mode" | worst)
    rate=$(awk '{ print $2 }' "$work/$mode" | worst)
    case $mode in
        pause) what="F6 to the pause shown" ;;
        stop) what="Shift+F5 to the start shown" ;;
        close) what="Ctrl+Q to the window gone" ;;
    esac
    echo "$what during a run that never halts: median $ms ms, worst $most ms of $rounds (aim within 50);" \
         "at most $rate repaints a second while running (the views at most 20, the caret 2)"
    if [ $mode = close ]; then
        echo "  and to the process's exit: median $(awk '{ print $3 }' "$work/close" | median) ms"
    fi
done
