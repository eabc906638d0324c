#!/bin/sh
# Times completion and parameter hints on a generated source of 4,096
# instruction statements (a full microprogram): from a key to the
# completion list on the screen, a keystroke with them on against one
# with them off, and from the pointer's dwell to the hover tip. Then the
# help with names on a program of 0.99 MB with 20,000 labels, by real keys
# from the key to the popup painted, with the longest hold of the window's
# thread beside each (assist_names_bench). Runs on a private X server
# with a window manager when there is no display.
# Usage: bench/assist.sh [build folder] [small|names ...]
set -e
cd "$(dirname "$0")/.."
build=${1:-build}
[ $# -gt 0 ] && shift
parts=${*:-small names}
for program in assist_bench assist_names_bench; do
    [ -x "$build/bin/$program" ] || { echo "build $program first (cmake --build $build --target $program)"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

awk -v n=4096 -v labels=64 -f bench/gen_source.awk > "$work/assist.src"
awk -v n=65500 -v labels=20000 -f bench/gen_source.awk > "$work/names.src"
status=0
for part in $parts; do
    case $part in
        small) run="'$build/bin/assist_bench' '$work/assist.src'" ;;
        names) run="'$build/bin/assist_names_bench' '$work/names.src'" ;;
        *) echo "unknown part $part"; exit 1 ;;
    esac
    echo "== $part"
    if [ -z "$DISPLAY" ]; then
        xvfb-run -a -s "-screen 0 1024x768x24" sh -c \
            "openbox --sm-disable >/dev/null 2>&1 & sleep 0.5; HOME='$work' XDG_CONFIG_HOME='$work' $run" \
            || status=$?
    else
        sh -c "HOME='$work' XDG_CONFIG_HOME='$work' $run" || status=$?
    fi
done
# Not 0 when a target was missed or a part could not run.
exit $status
