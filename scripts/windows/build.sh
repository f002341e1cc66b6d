#!/usr/bin/env bash
# Builds Torvale for 64-bit Windows against the Qt that qt.sh made: torvale.exe (a windowed
# program), torvale-pdf.exe (a console program) and the unit tests (torvale_tests.exe), in
# build-windows/win. The build-time tools (svg2png, sqlscript) come from a host build in
# build-windows/host.
#
#   scripts/windows/build.sh [Release|RelWithDebInfo|Debug]
set -euo pipefail
source "$(dirname "$0")/common.sh"
type=${1:-Release}

if [ ! -f "$TORVALE_QT_WIN/.torvale-complete" ]; then
  echo "build.sh: no Qt for Windows in $TORVALE_QT_WIN: run scripts/windows/qt.sh first" >&2
  exit 1
fi
need_packages "${WINDOWS_BUILD_PACKAGES[@]}"
bash "$TORVALE_ROOT/scripts/deps.sh"

out=$TORVALE_ROOT/build-windows
cmake -S "$TORVALE_ROOT" -B "$out/host" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTORVALE_TESTS=OFF >/dev/null
cmake --build "$out/host" --target svg2png sqlscript

cmake -S "$TORVALE_ROOT" -B "$out/win" -G Ninja -DCMAKE_BUILD_TYPE="$type" \
  -DCMAKE_TOOLCHAIN_FILE="$TORVALE_QT_WIN/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DTORVALE_HOST_TOOLS="$out/host/devtools" -DTORVALE_TESTS=ON >/dev/null
cmake --build "$out/win" -j"$(nproc)"
echo "build.sh: Torvale for Windows is in $out/win/bin"
