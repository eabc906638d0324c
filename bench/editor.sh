#!/bin/sh
# Kestrel's costs side by side, in real windows on a private X server. What
# the user sees is timed from the outside by pixelwatch (built from
# bench/pixelwatch.cpp), by the same means for Kestrel and its peers: from
# the start, or from a key typed through the X server, to the pixels on
# the screen.
#   startup    from starting the program to the first paint of its window
#              (every part of it drawn, text in it; the window watched
#              from its creation, the paint timed by the damage report
#              that brings it to the screen), against Geany
#              (apt-get install geany; needed for this part) and an empty
#              frame of the same toolkit, the floor of any window built
#              with it;
#   open       a 1,000,000-line source, from starting the program with it
#              to its text on the screen as it settles, against the bare
#              editor control taking the file's bytes and against Geany
#              when it is installed; and through File > Open, from Return
#              in the file dialog to the same picture;
#   keystroke  one typed character in that source against a 100-line one,
#              from the key event to the control's repaint, inside the
#              program;
#   longline   the same at the end of a single line of 100,000 bytes, the
#              longest a file may have, against a short line;
#   assemble   Ctrl+A typed on 4,096 instructions to the success box
#              painted (no errors), or to the error list drawn as it
#              settles (500 errors);
#   flood      peak memory while tarnic floods its output on 2 and 20 MB
#              sources full of "#".
# Usage: bench/editor.sh [build folder] [startup|open|keystroke|longline|assemble|flood ...]
set -e
cd "$(dirname "$0")/.."
build=${1:-build}
[ $# -gt 0 ] && shift
parts=${*:-startup open keystroke longline assemble flood}
if [ -z "$KESTREL_BENCH_INNER" ]; then
    cmake --build "$build" --target editor_bench bare_frame pixelwatch Kestrel tarnic >/dev/null
    export KESTREL_BENCH_INNER=1
    exec tests/editor/with-display.sh sh "$0" "$build" $parts
fi
bench="$build/bin/editor_bench"
watch="$build/bin/pixelwatch"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Settings of the run stay out of the user's.
export HOME="$work" XDG_CONFIG_HOME="$work/config"

# A measure by pixelwatch (its mode and arguments follow), with settings
# of its own for the program: milliseconds, one per line.
measure() {
    rm -rf "$work/start" && mkdir -p "$work/start/config/geany"
    # Geany offers the document's words from the second letter, as Kestrel
    # offers names.
    printf '[geany]\nautocomplete_doc_words=true\nsymbolcompletion_min_chars=2\n' \
        > "$work/start/config/geany/geany.conf"
    HOME="$work/start" XDG_CONFIG_HOME="$work/start/config" "$watch" "$@" 2>/dev/null \
        || { echo "nothing shown by $*" >&2; return 1; }
}
geany="geany --new-instance --no-session --config=$work/start/config/geany"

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
            for i in 1 2 3 4 5 6 7 8 9; do times="$times $(measure start "$build/bin/Kestrel")"; done
            echo "startup: Kestrel $(echo $times | median) ms from the start to the first paint; Geany is not installed (apt-get install geany)"
            continue
        fi
        # The three in turn, so that a busy moment weighs on all alike; a
        # ratio is the median of the turns' ratios.
        kestrel="" geanys="" bare="" ratios="" bareratios=""
        for i in 1 2 3 4 5 6 7 8 9 10 11; do
            k=$(measure start "$build/bin/Kestrel")
            g=$(measure start $geany)
            b=$(measure --empty start "$build/bin/bare_frame")
            kestrel="$kestrel $k" geanys="$geanys $g" bare="$bare $b"
            ratios="$ratios $(awk -v k="$k" -v g="$g" 'BEGIN { printf "%.3f", k / g }')"
            bareratios="$bareratios $(awk -v b="$b" -v g="$g" 'BEGIN { printf "%.3f", b / g }')"
        done
        printf "startup: from the start to the first paint of the window: Kestrel %s ms, Geany %s ms (medians of 11 starts in turn); ratio Kestrel/Geany %s, the median of the turns (target at most 0.55)\n" \
            "$(echo $kestrel | median)" "$(echo $geanys | median)" "$(echo $ratios | median)"
        printf "startup: an empty wxWidgets frame %s ms in the same turns; ratio frame/Geany %s\n" \
            "$(echo $bare | median)" "$(echo $bareratios | median)"
        ;;
    open)
        # Each from its start with the file to the file's text on the
        # screen, and File > Open from its Return; in turn.
        kestrel="" control="" dialog="" geanys=""
        for i in 1 2 3 4 5; do
            kestrel="$kestrel $(measure open long.src "$build/bin/Kestrel" "$work/long.src")"
            control="$control $(measure open long.src "$build/bin/bare_frame" "$work/long.src")"
            dialog="$dialog $(measure fileopen "$work/long.src" long.src "$build/bin/Kestrel")"
            if command -v geany >/dev/null && [ $i -le 3 ]; then
                geanys="$geanys $(measure open long.src $geany "$work/long.src")"
            fi
        done
        k=$(echo $kestrel | median) c=$(echo $control | median) d=$(echo $dialog | median)
        printf "open: from the start with the file to its text on the screen: Kestrel %s ms, the bare editor control taking its bytes %s ms (medians of 5); ratio Kestrel/control %s (target at most 1.50)\n" \
            "$k" "$c" "$(awk -v k="$k" -v c="$c" 'BEGIN { printf "%.2f", k / c }')"
        printf "open: through File > Open, from Return in the file dialog to the text on the screen: Kestrel %s ms; ratio File > Open/from the start %s (target at most 1.00)\n" \
            "$d" "$(awk -v k="$k" -v d="$d" 'BEGIN { printf "%.2f", d / k }')"
        if [ -n "$geanys" ]; then
            g=$(echo $geanys | median)
            printf "open: Geany from the start with the file to its text on the screen %s ms (median of 3); ratio Kestrel/Geany %s (target at most 0.100)\n" \
                "$g" "$(awk -v k="$k" -v g="$g" 'BEGIN { printf "%.3f", k / g }')"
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
        # 4,096 instructions; each wrong register is reported twice.
        for errors in 0 500; do
            awk -v errors=$errors 'BEGIN {
                print "program roundtrip"
                for (i = 0; i < 4096; i++)
                    printf "%s%s\n", i < errors / 2 ? "r1 = r64" : "r1 = r1 + r2", i < 4095 ? ";" : ""
                print "end" }' > "$work/roundtrip$errors.src"
        done
        alone=""
        for i in 1 2 3 4 5 6 7 8 9 10 11; do
            start=$(date +%s%N)
            "$build/bin/tarnic" "$work/roundtrip500.src" >/dev/null 2>&1 || true
            alone="$alone $(( ($(date +%s%N) - start) / 1000 ))"
        done
        box="" list=""
        for i in 1 2 3 4 5 6 7 8 9; do
            box="$box $(measure box ctrl+a "$build/bin/Kestrel" "$work/roundtrip0.src")"
            list="$list $(measure settle ctrl+a "$build/bin/Kestrel" "$work/roundtrip500.src")"
        done
        echo $alone | median | awk '{ printf "assemble: tarnic alone on 500 errors %.1f ms (median of 11)\n", $1 / 1000 }'
        printf "assemble: 4096 instructions, from Ctrl+A typed to the success box painted %s ms, to 500 errors drawn in the list %s ms (medians of 9; target under 60 ms)\n" \
            "$(echo $box | median)" "$(echo $list | median)"
        ;;
    flood)
        "$bench" flood "$work" 2
        "$bench" flood "$work" 20
        ;;
    *) echo "unknown part $part" >&2; exit 2 ;;
    esac
done
