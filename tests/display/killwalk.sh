#!/usr/bin/env bash
# The crash walk: the real program on a private X server, a scenario typed into with xdotool as a
# user types (bursts of words, pauses), killed with SIGKILL at a random moment, started again.
#
#   bash tests/display/killwalk.sh TORVALE ROUNDS [REPORT_FOLDER]
#
# Each round, after the kill:
#  - when a copy of the scenario was left on disk, the next start must offer it (the dialog
#    « Récupération de documents »); « Récupérer » opens it, and « Enregistrer » (Ctrl+S) must write
#    what it brought back into the scenario's own file;
#  - what was typed and is missing (from the copy, or from the file when no copy was left) must be
#    no older than 30 s at the kill; nothing may be there that was not typed, in the order typed.
# KILLWALK_SEED fixes the random moments; KILLWALK_LONGEST is the longest round in seconds (40).
# The report folder, when given, receives a screenshot of the first dialogs and a line per round.
# When no X server can start, says why and fails. Every wait is bounded.
set -uo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 TORVALE ROUNDS [REPORT_FOLDER]" >&2
  exit 2
fi
program=$(realpath "$1") rounds=$2 report=${3:-}
seed=${KILLWALK_SEED:-$((RANDOM * 32768 + RANDOM))}
longest=${KILLWALK_LONGEST:-40}
RANDOM=$seed

say() { echo "killwalk: $*"; }
fail() {
  echo "killwalk: FAILED: $*" >&2
  exit 1
}
for tool in Xvfb xdotool; do
  command -v $tool >/dev/null || fail "$tool is missing (bash scripts/deps.sh installs xvfb and xdotool)"
done
[ -x "$program" ] || fail "$program is not an executable"

work=$(mktemp -d)
xvfb_pid= torvale_pid=
cleanup() {
  [ -n "$torvale_pid" ] && kill -9 "$torvale_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
deadline=$((SECONDS + 20))
until [ -s "$work/display" ]; do
  kill -0 "$xvfb_pid" 2>/dev/null || { xvfb_pid=; fail "no X server can start: $(cat "$work/xvfb.log")"; }
  [ $SECONDS -ge $deadline ] && fail "no X server can start: Xvfb gave no display number in 20 s"
  sleep 0.1
done
export DISPLAY=":$(head -n 1 "$work/display")"

mkdir -p "$work/home" "$work/run" "$work/tmp" "$work/docs"
chmod 700 "$work/run"
export LANG=C.UTF-8 LC_ALL=C.UTF-8 LANGUAGE=
export HOME=$work/home XDG_RUNTIME_DIR=$work/run TMPDIR=$work/tmp
export XDG_DATA_HOME=$work/home/data XDG_CONFIG_HOME=$work/home/config
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE SESSION_MANAGER QT_SCALE_FACTOR
recovery=$XDG_DATA_HOME/Torvale/recuperation
[ -n "$report" ] && { mkdir -p "$report"; : >"$report/rounds.txt"; }

doc=$work/docs/campagne.rtf
printf '{\\rtf1\\ansi Campagne.\\par}' >"$doc"
typed=$work/typed.txt   # "milliseconds word", a line per word typed whole
: >"$typed"

now_ms() { date +%s%3N; }
# The words of an RTF file, in order (its line ends are no part of the text).
words_of() { tr -d '\r\n' <"$1" | grep -oE 'r[0-9]{3}w[0-9]{4}' || true; }
window() {   # window NAME SECONDS: the id of the visible window so named, or nothing
  timeout "$2" xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n 1
}
start() {   # start [FILE]: the program, until its main window shows
  "$program" "$@" >>"$work/torvale.log" 2>&1 &
  torvale_pid=$!
  main_window=$(window 'Le Torvale' 30)
  [ -n "$main_window" ] || fail "round $round: the main window did not show in 30 s"
}
focus() { xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"; }

offered=0 recovered=0 saved=0 nocopy=0 worst_gap=0 total_typed=0 total_lost=0
start "$doc"
focus "$main_window"
sleep 0.5
expected=$(words_of "$doc")   # what the document held when this round began

for ((round = 1; round <= rounds; round++)); do
  # Type at the end of the text, in bursts of 0.5 to 3 s and pauses of 0.3 to 4 s, until the kill.
  xdotool key --clearmodifiers ctrl+End
  : >"$typed"
  life_ms=$(( 2000 + (RANDOM * 32768 + RANDOM) % ((longest - 2) * 1000) ))
  began=$(now_ms) n=0
  while :; do
    burst_end=$(( $(now_ms) + 500 + RANDOM % 2500 ))
    while [ "$(now_ms)" -lt "$burst_end" ] && [ $(( $(now_ms) - began )) -lt "$life_ms" ]; do
      word=$(printf 'r%03dw%04d' "$round" "$n")
      xdotool type --delay 25 "$word "
      echo "$(now_ms) $word" >>"$typed"
      n=$((n + 1))
    done
    left=$(( life_ms - ($(now_ms) - began) ))
    [ "$left" -le 0 ] && break
    pause=$(( 300 + RANDOM % 3700 ))
    [ "$pause" -gt "$left" ] && pause=$left
    sleep "$(awk -v ms="$pause" 'BEGIN { printf "%.3f", ms / 1000 }')"
    [ $(( $(now_ms) - began )) -ge "$life_ms" ] && break
  done
  killed_at=$(now_ms)
  kill -9 "$torvale_pid"
  wait "$torvale_pid" 2>/dev/null
  torvale_pid=
  total_typed=$((total_typed + n))

  # What is on disk: a copy of the scenario, or none.
  meta=$(ls "$recovery"/*.meta 2>/dev/null | head -n 1)
  if [ -n "$meta" ]; then
    copy=${meta%.meta}.rtf
    [ -f "$copy" ] || fail "round $round: a description without its copy: $(ls "$recovery")"
    got=$(words_of "$copy")
  else
    got=$(words_of "$doc")
    nocopy=$((nocopy + 1))
  fi
  # Every word the copy holds was typed, in order: what the round began with, then a prefix of
  # this round's words.
  want=$( { printf '%s\n' $expected; cut -d' ' -f2 "$typed"; } | grep -v '^$')
  have=$(printf '%s\n' $got | grep -v '^$')
  count=$(printf '%s\n' $have | grep -c . || true)
  [ "$(printf '%s\n' $want | head -n "$count")" = "$have" ] \
    || fail "round $round: the copy is not what was typed, in order (see $report)"
  # What is missing was typed in the last 30 s.
  kept_this_round=$(( count - $(printf '%s\n' $expected | grep -c . || true) ))
  [ $kept_this_round -lt 0 ] && fail "round $round: the copy lost words of earlier rounds"
  first_lost=$(sed -n "$((kept_this_round + 1))p" "$typed" | cut -d' ' -f1)
  gap=0
  [ -n "$first_lost" ] && gap=$(( killed_at - first_lost ))
  lost=$(( n - kept_this_round ))
  total_lost=$((total_lost + lost))
  [ $gap -gt $worst_gap ] && worst_gap=$gap
  line="round $round: typed $n words in $((killed_at - began)) ms, killed; $( [ -n "$meta" ] && echo "copy on disk" || echo "no copy") holds $kept_this_round of them; oldest missing typed $((gap / 1000)).$(( (gap % 1000) / 100 )) s before the kill"
  say "$line"
  [ -n "$report" ] && echo "$line" >>"$report/rounds.txt"
  [ $gap -le 30000 ] || fail "round $round: words typed $((gap / 1000)) s before the kill are missing"

  # The next start: the copy is offered and brought back, or the file opens as it was.
  if [ -n "$meta" ]; then
    start
    dialog=$(window 'Récupération de documents' 20)
    [ -n "$dialog" ] || fail "round $round: the next start did not offer the copy"
    offered=$((offered + 1))
    if [ -n "$report" ] && [ "$round" -le 3 ] && command -v import >/dev/null; then
      import -window root "$report/dialog-round$round.png" 2>/dev/null
    fi
    focus "$dialog"
    xdotool key --clearmodifiers Return   # « Récupérer », the default button
    for _ in $(seq 100); do
      [ -z "$(xdotool search --onlyvisible --name 'Récupération de documents' 2>/dev/null)" ] && break
      sleep 0.1
    done
    [ -z "$(xdotool search --onlyvisible --name 'Récupération de documents' 2>/dev/null)" ] \
      || fail "round $round: the dialog did not close on « Récupérer »"
    recovered=$((recovered + 1))
    focus "$main_window"
    # « Enregistrer » writes what came back into the scenario's own file.
    before=$(stat -c %y "$doc" 2>/dev/null)
    sleep 0.3
    xdotool key --clearmodifiers ctrl+s
    for _ in $(seq 100); do
      [ "$(stat -c %y "$doc" 2>/dev/null)" != "$before" ] && [ "$(words_of "$doc")" = "$got" ] && break
      sleep 0.1
    done
    [ "$(words_of "$doc")" = "$got" ] \
      || fail "round $round: the recovered scenario was not saved into its own file whole"
    saved=$((saved + 1))
  else
    start "$doc"
    sleep 1
    [ -z "$(xdotool search --onlyvisible --name 'Récupération de documents' 2>/dev/null)" ] \
      || fail "round $round: a dialog offered copies that were not on disk"
    focus "$main_window"
  fi
  expected=$got
  sleep 0.3
done

summary="$rounds rounds (seed $seed): $offered copies offered and brought back, $saved saved to their own file, $nocopy kills before any copy of the round; $total_lost of $total_typed words typed lost, the oldest typed $((worst_gap / 1000)).$(( (worst_gap % 1000) / 100 )) s before its kill"
say "$summary"
[ -n "$report" ] && echo "$summary" >>"$report/rounds.txt"
exit 0
