#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# into build-fuzz and runs each over its seed corpus plus a fixed number of new inputs, from a
# fixed seed, so that every run tries the same inputs; it fails at the first target that finds
# a fault. New inputs the targets find go to a scratch folder, not into the corpus kept in the
# repository; an input that makes a target fail is kept as build-fuzz/<target>-crash-... .
#   FUZZ_RUNS=N          how many inputs each target runs, its corpus included (default below)
#   FUZZ_TARGETS="a b"   only these targets (default: all of them, in the order below)
#   FUZZ_ARTIFACTS=DIR/  where failing inputs are kept, instead of build-fuzz/
#   any further arguments go to libFuzzer, for every target; e.g. a long session of one:
#   FUZZ_TARGETS=fdp FUZZ_RUNS=-1 bash fuzz/run.sh -max_total_time=900 -seed=7
set -euo pipefail
cd "$(dirname "$0")/.."
all="fdp winter encounters rtf rtfwriter"
targets=${FUZZ_TARGETS:-$all}
runs=${FUZZ_RUNS:-20000}
for t in $targets; do
  case " $all " in
    *" $t "*) ;;
    *) echo "fuzz/run.sh: no target \"$t\" (there are: $all)" >&2; exit 2 ;;
  esac
done
CC=clang CXX=clang++ cmake -S fuzz -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
build=()
for t in $targets; do build+=(--target "${t}_fuzz"); done
cmake --build build-fuzz -j"$(nproc)" "${build[@]}" >/dev/null
artifacts=${FUZZ_ARTIFACTS:-build-fuzz/}
mkdir -p "$(dirname "${artifacts}x")"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export QT_QPA_PLATFORM=offscreen
# A fixed hash seed, so that a run from a fixed seed takes the same paths every time.
export QT_HASH_SEED=0
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for t in $targets; do
  # The RTF writer is fed what the reader reads: both start from the RTF corpus, whose files from
  # word processors hold their tables, lists and pictures past the first few kilobytes (their
  # style sheets come first); 32 KiB keeps nearly all of each, and a run short.
  case $t in rtfwriter) seeds=rtf ;; *) seeds=$t ;; esac
  case $t in rtf|rtfwriter) max_len=32768 ;; *) max_len=4096 ;; esac
  dict=()
  [ -f "fuzz/$seeds.dict" ] && dict=(-dict="fuzz/$seeds.dict")
  mkdir "$scratch/$t"
  echo "== ${t}_fuzz"
  build-fuzz/"${t}_fuzz" "$scratch/$t" "fuzz/corpus/$seeds" -seed=1 -runs="$runs" -max_len="$max_len" \
    "${dict[@]}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artifacts$t-" "$@" 2>"$scratch/$t.log" \
    || { cat "$scratch/$t.log" >&2; echo "fuzz/run.sh: ${t}_fuzz failed" >&2; exit 1; }
  grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$scratch/$t.log" || true
done
