#!/bin/sh
# Times tarnic on a generated source of 1,000,000 instruction statements
# against GNU as on an x86 source of as many lines, and shows that tarnic's
# peak memory depends on the number of labels, not on the source's length,
# and that NUL bytes in a comment cost what other bytes do.
# The two programs run in turn (tarnic, as, tarnic, as, ...); the figures
# are CPU seconds (user + system) and seconds from the start of each run to
# its end (what the user waits for, the start of the process included),
# and each ratio is the median of the ratios of each pair, so that a
# machine whose speed drifts still compares like with like.
# Usage: bench/run.sh [build folder] [pairs]   (defaults: build, 5)
set -e
cd "$(dirname "$0")/.."
build=${1:-build}
pairs=${2:-5}
tarnic="$build/bin/tarnic"
[ -x "$tarnic" ] || { echo "build tarnic first (scripts/build.sh)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
n=1000000

awk -v n=$n -v labels=20000 -f bench/gen_source.awk > "$work/bench.src"
awk -v n=$n -v labels=20000 -f bench/gen_x86.awk > "$work/bench.s"

# time prints CPU seconds to the hundredth, a tick of several percent of
# tarnic's time, so each sample times ten runs in a row and divides.
runs=10

# The clock is read around the runs only, inside the shell that starts
# them (the two reads cost a little CPU time, counted for both programs).
once() {  # prints "cpu-seconds peak-KiB wall-seconds" of one run of the command, the mean of $runs
    /usr/bin/time -f "%U %S %M" -o "$work/time" \
        sh -c 'n=$1; shift; start=$(date +%s%N); i=0; while [ $i -lt "$n" ]; do "$@"; i=$((i + 1)); done
               echo $(( ($(date +%s%N) - start) / 1000 )) > "$0"' "$work/clock" "$runs" "$@" \
        >/dev/null 2>"$work/stderr"
    awk -v runs="$runs" -v us="$(cat "$work/clock")" \
        '{ printf "%.4f %d %.4f\n", ($1 + $2) / runs, $3, us / 1e6 / runs }' "$work/time"
}

median() {  # of the numbers on standard input
    sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}

errors() { "$tarnic" "$1" 2>&1 >/dev/null | grep -c '^error:' || true; }

# One warm-up run of each, then the pairs.
once "$tarnic" "$work/bench.src" >/dev/null
once as --32 -o "$work/bench.o" "$work/bench.s" >/dev/null
: > "$work/pairs"
i=0
while [ $i -lt "$pairs" ]; do
    t=$(once "$tarnic" "$work/bench.src")
    a=$(once as --32 -o "$work/bench.o" "$work/bench.s")
    echo "$t $a" >> "$work/pairs"
    i=$((i + 1))
done
tarnic_s=$(awk '{ print $1 }' "$work/pairs" | median)
tarnic_kb=$(awk '{ print $2 }' "$work/pairs" | median)
tarnic_wall=$(awk '{ print $3 }' "$work/pairs" | median)
as_s=$(awk '{ print $4 }' "$work/pairs" | median)
as_kb=$(awk '{ print $5 }' "$work/pairs" | median)
as_wall=$(awk '{ print $6 }' "$work/pairs" | median)
ratio=$(awk '{ print ($4 > 0 ? $1 / $4 : 0) }' "$work/pairs" | median)
wall_ratio=$(awk '{ print ($6 > 0 ? $3 / $6 : 0) }' "$work/pairs" | median)

echo "source: $n instruction statements, $(wc -l < "$work/bench.src") lines, $(errors "$work/bench.src") error lines"
echo "tarnic: ${tarnic_s} s CPU, ${tarnic_wall} s start to end (medians of $pairs), peak ${tarnic_kb} KiB"
echo "as:     ${as_s} s CPU, ${as_wall} s start to end (medians of $pairs), peak ${as_kb} KiB  ($(wc -l < "$work/bench.s") lines)"
awk -v r="$ratio" -v w="$wall_ratio" \
    'BEGIN { printf "ratio tarnic/as: %.3f CPU, %.3f start to end, medians of the pairs (target at most 0.220)\n", r, w }'

# A syntax error on the last line: what a source that does not parse costs,
# its whole text read, nothing left in the output and one error line.
{ sed '$d' "$work/bench.src"; echo "= end"; } > "$work/first.src"
first=$(i=0; while [ $i -lt 3 ]; do once "$tarnic" "$work/first.src"; i=$((i + 1)); done | awk '{ print $1 }' | median)
awk -v t="$first" -v a="$as_s" 'BEGIN { printf "syntax error on the last line: %s s CPU, ratio to as %.3f\n", t, (a > 0 ? t / a : 0) }'

# The listing's cost: tarnic -l on the same source, against tarnic alone.
listed=$(i=0; while [ $i -lt 3 ]; do once "$tarnic" -l "$work/bench.src"; i=$((i + 1)); done | awk '{ print $1 }' | median)
awk -v t="$listed" -v p="$tarnic_s" 'BEGIN { printf "with the listing (-l): %s s CPU, ratio to without %.3f\n", t, (p > 0 ? t / p : 0) }'

# A comment of 64 MiB, of NUL bytes and of other bytes: the same work.
for byte in nul x; do
    { printf 'program {'; head -c 67108864 /dev/zero | if [ $byte = x ]; then tr '\0' x; else cat; fi
      printf '} nop end\n'; } > "$work/$byte.src"
done
nul=$(i=0; while [ $i -lt 3 ]; do once "$tarnic" "$work/nul.src"; i=$((i + 1)); done | awk '{ print $1 }' | median)
other=$(i=0; while [ $i -lt 3 ]; do once "$tarnic" "$work/x.src"; i=$((i + 1)); done | awk '{ print $1 }' | median)
awk -v n="$nul" -v x="$other" 'BEGIN { printf "comment of 64 MiB: NUL bytes %s s CPU, other bytes %s s CPU, ratio %.2f\n", n, x, (x > 0 ? n / x : 0) }'

echo "peak memory with 100 labels, by source length:"
for size in 100000 1000000; do
    awk -v n=$size -v labels=100 -f bench/gen_source.awk > "$work/fixed.src"
    set -- $(once "$tarnic" "$work/fixed.src")
    echo "  $size statements: ${2} KiB"
done
