#!/bin/sh
# Times completion and parameter hints on a generated source of 4,096
# instruction statements (a full microprogram): from the second letter of
# a name typed through the X server to the completion list on the screen,
# timed from the outside (pixelwatch) for Kestrel and for Geany's
# completion of the document's words from the second letter, in turn; then,
# inside the program, Ctrl+Space to the list drawn, a keystroke with them
# on against one with them off, and the dwell event to the hover tip. Then
# the help with names on a program of 0.99 MB with 20,000 labels, by real
# keys from the key to the popup painted, with the longest hold of the
# window's thread beside each (assist_names_bench). Runs on a private X
# server with a window manager when there is no display.
# Usage: bench/assist.sh [build folder] [small|names ...]
set -e
cd "$(dirname "$0")/.."
build=${1:-build}
[ $# -gt 0 ] && shift
parts=${*:-small names}
for program in assist_bench assist_names_bench; do
    [ -x "$build/bin/$program" ] || { echo "build $program first (cmake --build $build --target $program)"; exit 1; }
done
# Built once, on the first pass.
[ -n "$KESTREL_BENCH_INNER" ] || cmake --build "$build" --target pixelwatch Kestrel >/dev/null
if [ -z "$DISPLAY" ]; then
    export KESTREL_BENCH_INNER=1
    exec tests/editor/with-display.sh sh "$0" "$build" $parts
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work" XDG_CONFIG_HOME="$work/config"

median() {
    tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

# From the second letter to the list on the screen, Kestrel beside Geany;
# "ju" offers "jump" in both, and each start types it 10 times.
list_on_screen() {
    if ! command -v geany >/dev/null; then
        k=$("$build/bin/pixelwatch" complete ju 30 "$build/bin/Kestrel" "$work/assist.src" | median)
        echo "from the second letter typed to the completion list on the screen: Kestrel $k ms (median of 30); Geany is not installed (apt-get install geany)"
        return 0
    fi
    mkdir -p "$work/geany"
    printf '[geany]\nautocomplete_doc_words=true\nsymbolcompletion_min_chars=2\n' > "$work/geany/geany.conf"
    kestrel="" geany=""
    for i in 1 2 3; do
        kestrel="$kestrel $("$build/bin/pixelwatch" complete ju 10 "$build/bin/Kestrel" "$work/assist.src" | tr '\n' ' ')"
        geany="$geany $("$build/bin/pixelwatch" complete ju 10 geany --new-instance --no-session --config="$work/geany" "$work/assist.src" | tr '\n' ' ')"
    done
    k=$(echo $kestrel | median) g=$(echo $geany | median)
    printf "from the second letter typed to the completion list on the screen: Kestrel %s ms, Geany %s ms (medians of 30 in turn); ratio Kestrel/Geany %s (target at most 1.00)\n" \
        "$k" "$g" "$(awk -v k="$k" -v g="$g" 'BEGIN { printf "%.2f", k / g }')"
    awk -v k="$k" -v g="$g" 'BEGIN { exit !(k <= g) }'
}

awk -v n=4096 -v labels=64 -f bench/gen_source.awk > "$work/assist.src"
awk -v n=65500 -v labels=20000 -f bench/gen_source.awk > "$work/names.src"
status=0
for part in $parts; do
    echo "== $part"
    case $part in
        small)
            list_on_screen || status=3
            "$build/bin/assist_bench" "$work/assist.src" || status=$?
            ;;
        names) "$build/bin/assist_names_bench" "$work/names.src" || status=$? ;;
        *) echo "unknown part $part"; exit 1 ;;
    esac
done
# Not 0 when a target was missed or a part could not run.
exit $status
