#!/usr/bin/env bash
# Finds the largest scenario that opens in under 5 s, text and layout included: RTF files in the
# shape word processors write (../shared/bench/make-big-rtf.py), of growing size, each opened in
# a scenario window of the main window and laid out to its end (bench_scenario_largest); prints
# each file's size and times, the median of three runs, until a file takes more than 5 s or is
# refused for its length (then the time to the refusal).
#   usage: bench/largest-scenario.sh [BUILD_DIR]   (default build-bench, as bench/run makes it)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build-bench}/bin/bench_scenario_largest
[ -x "$bin" ] || { echo "largest-scenario.sh: build bench_scenario_largest first ($bin)" >&2; exit 2; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for paragraphs in 20000 30000 40000 45000 50000 100000 500000; do
  file=$scratch/s.rtf
  python3 ../shared/bench/make-big-rtf.py "$file" "$paragraphs"
  size=$(stat -c %s "$file")
  out=$(QT_QPA_PLATFORM=offscreen "$bin" "$file" 2>/dev/null || true)
  if [[ $out == refused* ]]; then
    awk -v s="$size" -v m="${out##* after }" 'BEGIN { printf "%5.1f MiB: refused, its text past the limit, after %.1f s\n", s / 1048576, m / 1000 }'
    break
  fi
  times=()
  for run in 1 2 3; do
    times+=("$(QT_QPA_PLATFORM=offscreen "$bin" "$file" 2>/dev/null | awk '{print $2}')")
  done
  median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 2p)
  chars=$(QT_QPA_PLATFORM=offscreen "$bin" "$file" 2>/dev/null | awk '{print $3}')
  awk -v s="$size" -v m="$median" -v c="$chars" \
    'BEGIN { printf "%5.1f MiB (%.1f million characters): whole text laid out in %.1f s\n", s / 1048576, c / 1e6, m / 1000 }'
  [ "$median" -gt 5000 ] && break
done
