#!/usr/bin/env bash
# Installs what is missing, builds the Qt for Windows when it is not in the cache yet, builds
# Torvale for Windows, packs the installer and the zip (build-windows/packages), and starts the
# packed program under Wine, on this display, with a Wine prefix of its own
# (~/.cache/torvale/wine: the Windows user's settings and data stay there between runs).
set -euo pipefail
source "$(dirname "$0")/common.sh"
bash "$TORVALE_ROOT/scripts/windows/qt.sh"
bash "$TORVALE_ROOT/scripts/windows/build.sh"
bash "$TORVALE_ROOT/scripts/windows/package.sh"
need_packages wine wine64 fonts-wine unzip
export WINEPREFIX=${WINEPREFIX:-$TORVALE_CACHE/wine} WINEARCH=win64 WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree=;mshtml="
folder=$TORVALE_ROOT/build-windows/run
rm -rf "$folder"
unzip -q "$(ls "$TORVALE_ROOT"/build-windows/packages/Torvale-*-win64.zip)" -d "$folder"
unset QT_QPA_PLATFORM
exec wine "$(ls -d "$folder"/Torvale-*-win64)/torvale.exe" "$@"
