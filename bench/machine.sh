#!/bin/sh
# Times the machine: bench/machineloop.src is assembled with tarnic, then
# machine_bench runs it (plain, with the journal, and a bare loop beside
# them) and prints microinstructions per second.
# Usage: bench/machine.sh [build folder] [microinstructions per run]
set -e
cd "$(dirname "$0")/.."
build=${1:-build}
steps=${2:-200000000}
cmake --build "$build" --target tarnic machine_bench -j6 >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp bench/machineloop.src "$work/"
"$build/bin/tarnic" "$work/machineloop.src"
# Pinned to one core, so that the figures are one core's.
exec taskset -c "$(taskset -cp $$ | sed 's/.*: *//; s/[,-].*//')" \
    "$build/bin/machine_bench" "$work/machineloop.mic" "$steps"
