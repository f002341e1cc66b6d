#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# into build-fuzz and runs the RTF reader's over its seed corpus plus a fixed number of new
# inputs, from a fixed seed, so that every run tries the same inputs. New inputs it finds go to
# a scratch folder, not into the corpus kept in the repository.
#   FUZZ_RUNS=N   how many new inputs (default below: under a minute on two cores)
#   any further arguments go to libFuzzer, e.g. a long session:
#   FUZZ_RUNS=-1 bash fuzz/run.sh -max_total_time=900 -seed=7
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${FUZZ_RUNS:-40000}
CC=clang CXX=clang++ cmake -S fuzz -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$(nproc)" >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
build-fuzz/rtf_fuzz "$scratch" fuzz/corpus/rtf -seed=1 -runs="$runs" -max_len=4096 \
  -dict=fuzz/rtf.dict -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="${FUZZ_ARTIFACTS:-build-fuzz/}" "$@"
