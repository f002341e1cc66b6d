#!/usr/bin/env bash
# Start-up of the Windows build under Wine, against a bare Qt program built the same way
# (startup_bare.exe: a QMainWindow with a QMdiArea), both started from the packaged folder on
# the same private Xvfb display, in turn, with the Wine server kept running so that neither pays
# for Wine's own start. Seen from outside, as X windows: the first window shown (Torvale's
# splash) and Torvale's main window, less the 2000 ms the splash stays.
#
#   bench/wine-startup.sh [RUNS]      (after scripts/windows/build.sh and package.sh)
set -uo pipefail
cd "$(dirname "$0")/.."
source scripts/windows/common.sh
runs=${1:-9}
zip=$(ls build-windows/packages/Torvale-*-win64.zip 2>/dev/null | head -n 1)
bare=build-windows/win/bin/startup_bare.exe
if [ -z "$zip" ] || [ ! -f "$bare" ]; then
  echo "wine-startup.sh: run scripts/windows/build.sh and package.sh first" >&2
  exit 1
fi
scratch=$(mktemp -d /tmp/torvale-wine-bench-XXXXXX)
export HOME=$scratch/home   # the new prefix's Documents links there, not to the real home
mkdir -p "$HOME"
export WINEPREFIX=$scratch/prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
unset QT_QPA_PLATFORM
xvfb_pid=
trap 'wineserver -k >/dev/null 2>&1; [ -n "$xvfb_pid" ] && kill $xvfb_pid 2>/dev/null; rm -rf "$scratch"' EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$scratch/display")
unzip -q "$zip" -d "$scratch"
folder=$(ls -d "$scratch"/Torvale-*-win64)
cp "$bare" "$folder/"
timeout 300 wineboot -i >/dev/null 2>&1
wineserver -p   # stays up between the runs

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
# Milliseconds from t0 until a visible window matching the xdotool search arguments shows.
until_shown() {
  local t0=$1
  shift
  for _ in $(seq 3000); do
    xdotool search --onlyvisible "$@" >/dev/null 2>&1 && { echo $(( $(now_ms) - t0 )); return 0; }
    sleep 0.01
  done
  return 1
}
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

first=() ready=() bares=()
for ((i = 0; i <= runs; i++)); do   # run 0 warms the caches and fills the user's data folder
  t0=$(now_ms)
  wine "$folder/startup_bare.exe" stay >/dev/null 2>&1 &
  b=$(until_shown "$t0" --class startup_bare)
  pkill -f startup_bare.exe; sleep 0.5
  t0=$(now_ms)
  wine "$folder/torvale.exe" >/dev/null 2>&1 &
  f=$(until_shown "$t0" --class torvale)
  r=$(until_shown "$t0" --name "Le Torvale")
  pkill -f torvale.exe; sleep 1
  [ "$i" -eq 0 ] && continue
  [ -n "$b" ] && bares+=("$b"); [ -n "$f" ] && first+=("$f"); [ -n "$r" ] && ready+=("$r")
done
if [ ${#bares[@]} -eq 0 ] || [ ${#first[@]} -eq 0 ] || [ ${#ready[@]} -eq 0 ]; then
  echo "wine-startup.sh: no window seen" >&2
  exit 1
fi
awk -v f="$(median "${first[@]}")" -v r="$(median "${ready[@]}")" -v b="$(median "${bares[@]}")" -v n="${#first[@]}" 'BEGIN {
  printf "first_window_wine: %.2f (Torvale'"'"'s splash shown, against the bare program'"'"'s window; medians %.0f ms and %.0f ms over %d runs)\n", f / b, f, b, n
  printf "main_window_wine: %.2f (main window shown less the 2000 ms splash, against the bare program'"'"'s window; medians %.0f ms - 2000 ms and %.0f ms)\n", (r - 2000) / b, r, b }'
