#!/bin/sh
# Kestrel's costs side by side, in real windows on a private X server:
#   startup    from starting the program to its window on the screen
#              (as the X server reports it mapped),
#              against Geany (apt-get install geany; needed for this part)
#              and an empty frame of the same toolkit, the floor of any
#              window built with it;
#   open       a 1,000,000-line source against the bare editor control
#              taking its bytes (plus start-up), and against Geany when
#              it is installed (it is not needed otherwise);
#   keystroke  one typed character in that source against a 100-line one;
#   longline   one typed character at the end of a single line of 100,000
#              bytes, the longest a file may have, against a short line;
#   assemble   Ctrl+A reaching Kestrel to the drawn list (or the box) on
#              4,096 instructions, 500 errors and none;
#   flood      peak memory while tarnic floods its output on 2 and 20 MB
#              sources full of "#".
# Usage: bench/editor.sh [build folder] [startup|open|keystroke|longline|assemble|flood ...]
set -e
cd "$(dirname "$0")/.."
build=${1:-build}
[ $# -gt 0 ] && shift
parts=${*:-startup open keystroke longline assemble flood}
if [ -z "$KESTREL_BENCH_INNER" ]; then
    cmake --build "$build" --target editor_bench bare_frame mapwatch Kestrel >/dev/null
    export KESTREL_BENCH_INNER=1
    exec tests/editor/with-display.sh sh "$0" "$build" $parts
fi
bench="$build/bin/editor_bench"
mapwatch="$build/bin/mapwatch"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Settings of the run stay out of the user's.
export HOME="$work" XDG_CONFIG_HOME="$work/config"

# Milliseconds from starting the command to its first window on the
# screen, with settings of its own, as the X server tells it (mapwatch);
# the program is then ended.
start_once() {
    rm -rf "$work/start" && mkdir -p "$work/start/config"
    HOME="$work/start" XDG_CONFIG_HOME="$work/start/config" "$mapwatch" "$@" 2>/dev/null \
        || { echo "no window from $1" >&2; return 1; }
}

median() {
    tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

awk -v n=1000000 -v labels=20000 -f bench/gen_source.awk > "$work/long.src"
awk -v n=100 -v labels=10 -f bench/gen_source.awk > "$work/short.src"
echo "long source: $(wc -l < "$work/long.src") lines, $(wc -c < "$work/long.src") bytes"

for part in $parts; do
    case $part in
    startup)
        if ! command -v geany >/dev/null; then
            times=""
            for i in 1 2 3 4 5 6 7 8 9; do times="$times $(start_once "$build/bin/Kestrel")"; done
            echo "startup: Kestrel $(echo $times | median) ms to show the window; Geany is not installed (apt-get install geany)"
            continue
        fi
        # The two in turn, so that a busy moment weighs on both alike; the
        # ratio is the median of the pairs' ratios.
        kestrel="" geany="" bare="" ratios="" bareratios=""
        for i in 1 2 3 4 5 6 7 8 9 10 11; do
            k=$(start_once "$build/bin/Kestrel")
            g=$(start_once geany --new-instance --no-session --config="$work/start/geany")
            b=$(start_once "$build/bin/bare_frame")
            kestrel="$kestrel $k" geany="$geany $g" bare="$bare $b"
            ratios="$ratios $(awk -v k="$k" -v g="$g" 'BEGIN { printf "%.3f", k / g }')"
            bareratios="$bareratios $(awk -v b="$b" -v g="$g" 'BEGIN { printf "%.3f", b / g }')"
        done
        printf "startup: Kestrel %s ms, Geany %s ms to show the window (medians of 11 starts in turn); ratio Kestrel/Geany %s, the median of the pairs (target at most 0.55)\n" \
            "$(echo $kestrel | median)" "$(echo $geany | median)" "$(echo $ratios | median)"
        printf "startup: an empty wxWidgets frame %s ms in the same turns; ratio frame/Geany %s\n" \
            "$(echo $bare | median)" "$(echo $bareratios | median)"
        ;;
    open)
        "$bench" open "$work/long.src" | tee "$work/open.txt"
        if command -v geany >/dev/null; then
            start=$(date +%s.%N)
            geany --new-instance --no-session --config="$work/geany" "$work/long.src" >/dev/null 2>&1 &
            geany=$!
            # Its title names the file once the file is loaded.
            xdotool search --sync --name 'long\.src' >/dev/null
            end=$(date +%s.%N)
            kill $geany 2>/dev/null || true
            wait $geany 2>/dev/null || true
            kestrel=$(awk '/Kestrel total/ { print $4 }' "$work/open.txt")
            awk -v k="$kestrel" -v s="$start" -v e="$end" 'BEGIN {
                g = e - s
                printf "open: Geany %.3f s to show the file; ratio Kestrel/Geany %.3f (target at most 0.100)\n", g, k / g }'
        else
            echo "open: Geany is not installed; no comparison (apt-get install geany)"
        fi
        ;;
    keystroke) "$bench" keystroke "$work/long.src" "$work/short.src" ;;
    longline)
        awk 'BEGIN { while (n < 100000 - 5) { printf "nop; "; n += 5 } printf "\n" }' > "$work/line.src"
        "$bench" longline "$work/line.src" "$work/short.src"
        ;;
    assemble)
        "$bench" assemble "$work" 0
        "$bench" assemble "$work" 500
        ;;
    flood)
        "$bench" flood "$work" 2
        "$bench" flood "$work" 20
        ;;
    *) echo "unknown part $part" >&2; exit 2 ;;
    esac
done
