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
build/bin/tarnic examples/multiply.src && cat examples/multiply.mic
