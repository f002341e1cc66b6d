#!/usr/bin/env bash
# Installs what is missing, then runs every test headless:
#  1. a normal build (RelWithDebInfo, build-release) and its tests, the real-display suite
#     among them (tests/display: the program on a private Xvfb display, at scales 1 and 2);
#  2. the Debian package made from that build, installed, started on a private X display and
#     removed again (tests/package/deb_test.sh);
#  3. a build with AddressSanitizer and UndefinedBehaviorSanitizer (build-tests) and its tests;
#  4. every fuzz target (fuzz/run.sh);
#  5. the Windows build, its installer and zip, tested under Wine (scripts/windows/check.sh; the
#     first run builds the Qt for Windows into ~/.cache/torvale, which takes the longest).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
started=$SECONDS

cmake -S . -B build-release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORVALE_TESTS=ON -DTORVALE_SANITIZE=OFF >/dev/null
cmake --build build-release -j"$(nproc)"
(cd build-release && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 300)

bash tests/package/deb_test.sh build-release

cmake -S . -B build-tests -DCMAKE_BUILD_TYPE=Debug -DTORVALE_SANITIZE=ON >/dev/null
cmake --build build-tests -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
(cd build-tests && ctest --output-on-failure -j"$(nproc)" --timeout 300)
# Every fuzz target (clang, libFuzzer) over its seed corpus and a fixed number of new
# inputs from a fixed seed.
bash fuzz/run.sh
unset QT_QPA_PLATFORM ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS
bash scripts/windows/check.sh
echo "test.sh: every step passed in $((SECONDS - started)) s"
