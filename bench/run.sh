#!/bin/sh
# Times tarnic on a generated source of 1,000,000 instruction statements
# against GNU as on an x86 source of as many lines, and shows that tarnic's
# peak memory depends on the number of labels, not on the source's length.
# Usage: bench/run.sh [build folder]   (default: build)
set -e
cd "$(dirname "$0")/.."
build=${1:-build}
tarnic="$build/bin/tarnic"
[ -x "$tarnic" ] || { echo "build tarnic first (scripts/build.sh)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
n=1000000

awk -v n=$n -v labels=20000 -f bench/gen_source.awk > "$work/bench.src"
awk -v n=$n -v labels=20000 -f bench/gen_x86.awk > "$work/bench.s"

measure() {  # prints "seconds peak-KiB" of the command, best of three
    best=""
    for run in 1 2 3; do
        /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>"$work/stderr"
        t=$(cat "$work/time")
        if [ -z "$best" ] || [ "$(echo "$t $best" | awk '{print ($1 < $3)}')" = 1 ]; then best=$t; fi
    done
    echo "$best"
}

errors() { "$tarnic" "$1" 2>&1 >/dev/null | grep -c '^error:' || true; }

set -- $(measure "$tarnic" "$work/bench.src")
tarnic_s=$1 tarnic_kb=$2
set -- $(measure as --32 -o "$work/bench.o" "$work/bench.s")
as_s=$1 as_kb=$2

echo "source: $n instruction statements, $(wc -l < "$work/bench.src") lines, $(errors "$work/bench.src") error lines"
echo "tarnic: ${tarnic_s} s, peak ${tarnic_kb} KiB"
echo "as:     ${as_s} s, peak ${as_kb} KiB  ($(wc -l < "$work/bench.s") lines)"
awk -v t="$tarnic_s" -v a="$as_s" 'BEGIN { printf "ratio tarnic/as: %.3f (target at most 0.100)\n", (a > 0 ? t / a : 0) }'

# A syntax error on the last line stops tarnic after the first pass, so this
# times one scan and parse of the whole source with nothing encoded or written.
{ sed '$d' "$work/bench.src"; echo "= end"; } > "$work/first.src"
set -- $(measure "$tarnic" "$work/first.src")
awk -v t="$1" -v a="$as_s" 'BEGIN { printf "first pass alone: %s s, ratio to as %.3f\n", t, (a > 0 ? t / a : 0) }'

echo "peak memory with 100 labels, by source length:"
for size in 100000 1000000; do
    awk -v n=$size -v labels=100 -f bench/gen_source.awk > "$work/fixed.src"
    set -- $(measure "$tarnic" "$work/fixed.src")
    echo "  $size statements: ${2} KiB"
done
