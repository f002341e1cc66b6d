#!/usr/bin/env bash
# Starts a private X server (Xvfb) and runs the real-display suite on it with the xcb platform.
#
#   bash tests/display/run.sh PROGRAM SCALE SCREENSHOT_FOLDER [gtest options...]
#
# PROGRAM: the torvale_display_tests executable. SCALE: 1, or 2 as on a high-density screen
# (QT_SCALE_FACTOR; the screen is made twice as large so that the windows have the same room).
# SCREENSHOT_FOLDER: emptied, then filled with a PNG of every window and the layout report.
# When no X server can start, says why and fails. Every wait is bounded.
set -uo pipefail

if [ $# -lt 3 ]; then
  echo "usage: $0 PROGRAM SCALE SCREENSHOT_FOLDER [gtest options...]" >&2
  exit 2
fi
program=$1 scale=$2 shots=$(realpath -m "$3")
shift 3

say() { echo "display: $*"; }
fail() {
  echo "display: FAILED: $*" >&2
  exit 1
}

command -v Xvfb >/dev/null || fail "no X server can start: Xvfb is missing (bash scripts/deps.sh installs the package xvfb)"
[ -x "$program" ] || fail "$program is not an executable"

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

width=$((1280 * scale))
height=$((1024 * scale))
Xvfb -displayfd 3 -screen 0 "${width}x${height}x24" -dpi 96 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
deadline=$((SECONDS + 20))
until [ -s "$work/display" ]; do
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then
    xvfb_pid=
    fail "no X server can start: Xvfb ended at once. Its output:
$(sed 's/^/    /' "$work/xvfb.log")"
  fi
  [ $SECONDS -ge $deadline ] && fail "no X server can start: Xvfb gave no display number in 20 s. Its output:
$(sed 's/^/    /' "$work/xvfb.log")"
  sleep 0.1
done
export DISPLAY=":$(head -n 1 "$work/display")"
say "Xvfb runs on $DISPLAY, screen ${width} × ${height}, scale $scale"

rm -rf "$shots"
mkdir -p "$shots" "$work/run" "$work/home"
chmod 700 "$work/run"
# An English system: the program speaks French whatever the system's language.
export LANG=C.UTF-8 LC_ALL=C.UTF-8 LANGUAGE=
export HOME=$work/home XDG_RUNTIME_DIR=$work/run
export QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale
unset WAYLAND_DISPLAY QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE SESSION_MANAGER QT_FONT_DPI
export TORVALE_SCREENSHOTS=$shots

started=$SECONDS
timeout --kill-after=10 540 "$program" "$@"
status=$?
[ $status -eq 124 ] && echo "display: FAILED: the suite did not end within 540 s" >&2
say "the suite ran in $((SECONDS - started)) s; screenshots and layout report in $shots"
exit $status
