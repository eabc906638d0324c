#!/bin/sh
# scripts/run.sh without a display assembles an example and prints its .mic,
# leaving nothing new in the work tree's examples. It runs in a copy of the
# tree whose setup and build steps do nothing and whose tarnic is this build's.
# Usage: run_script_test.sh SOURCE_DIR TARNIC
set -e
source_dir=$1
tarnic=$2
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/scripts" "$tree/examples" "$tree/build/bin"
cp "$source_dir/scripts/run.sh" "$tree/scripts/"
printf '' > "$tree/scripts/setup.sh"
printf '' > "$tree/scripts/build.sh"
cp "$source_dir/examples/multiply.src" "$tree/examples/"
ln -s "$tarnic" "$tree/build/bin/tarnic"
env -u DISPLAY -u WAYLAND_DISPLAY sh "$tree/scripts/run.sh" > "$tree/shown"
left=$(ls "$tree/examples")
[ "$left" = multiply.src ] || { echo "left in examples: $left"; exit 1; }
cp "$source_dir/examples/multiply.src" "$tree/expected.src"
"$tarnic" "$tree/expected.src"
tail -n +2 "$tree/shown" | cmp - "$tree/expected.mic" || { echo "shown:"; cat "$tree/shown"; exit 1; }
