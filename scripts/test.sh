#!/usr/bin/env bash
# Installs what is missing, builds Torvale with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build-tests -DCMAKE_BUILD_TYPE=Debug -DTORVALE_SANITIZE=ON >/dev/null
cmake --build build-tests -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd build-tests
ctest --output-on-failure -j"$(nproc)" --timeout 300
cd ..
# Every fuzz target (clang, libFuzzer) over its seed corpus and a fixed number of new
# inputs from a fixed seed.
bash fuzz/run.sh
