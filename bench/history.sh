#!/bin/sh
# Times the history list after a run of 10,000,000 microinstructions in the
# real window, by real keys from the key to the list painted, with the
# longest hold of the window's thread beside each and vessa-run's run of
# the same source beside the run (history_bench). Runs on a private X
# server with a window manager when there is no display.
# Usage: bench/history.sh [build folder]
set -e
cd "$(dirname "$0")/.."
build=${1:-build}
[ -n "$KESTREL_BENCH_INNER" ] || cmake --build "$build" --target history_bench -j6 >/dev/null
if [ -z "$DISPLAY" ]; then
    export KESTREL_BENCH_INNER=1
    exec tests/editor/with-display.sh sh "$0" "$build"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work" XDG_CONFIG_HOME="$work/config"
# A loop that never halts; r1 counts its passes.
printf 'program counting\nr2 = 1;\nagain: r1 = r1 + r2, jump(again)\nend\n' > "$work/loop.src"
exec "$build/bin/history_bench" "$work/loop.src" "$build/bin/vessa-run"
