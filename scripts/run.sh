#!/bin/sh
# Sets everything up, builds, and runs the main job.
set -e
cd "$(dirname "$0")/.."
sh scripts/setup.sh
sh scripts/build.sh build
if [ -n "$DISPLAY" ] || [ -n "$WAYLAND_DISPLAY" ]; then
    exec build/bin/Kestrel
fi
echo "No display: assembling an example instead."
# A copy inside the build folder: the work tree gets no .mic file.
mkdir -p build/example
cp examples/multiply.src build/example/
build/bin/tarnic build/example/multiply.src && cat build/example/multiply.mic
