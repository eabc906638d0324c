#!/bin/sh
# Fuzzes the assembler with libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer.  Usage: fuzz/run.sh [seconds]  (default 600)
# Crashes, hangs and out-of-bounds reads stop the run and leave the input
# in fuzz/crashes/.
set -e
cd "$(dirname "$0")/.."
seconds=${1:-600}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DKESTREL_FUZZ=ON -DKESTREL_SANITIZE=ON \
    -DKESTREL_BUILD_EDITOR=OFF -DKESTREL_BUILD_TESTS=OFF >/dev/null
cmake --build build-fuzz --target fuzz_tarnic -j"$(nproc)"
mkdir -p fuzz/corpus-work fuzz/crashes
# Tokens of 8192 characters end tarnic on purpose; keep inputs below that.
build-fuzz/bin/fuzz_tarnic -max_total_time="$seconds" -max_len=8000 -timeout=10 \
    -close_fd_mask=3 -dict=fuzz/tarnic.dict -artifact_prefix=fuzz/crashes/ \
    fuzz/corpus-work examples
