#!/bin/sh
# Sets everything up, builds and runs the whole test suite.
set -e
cd "$(dirname "$0")/.."
sh scripts/setup.sh
sh scripts/build.sh build
cd build && ctest --output-on-failure
