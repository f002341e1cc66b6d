#!/usr/bin/env bash
# Installs what is missing, builds the Qt for Windows when it is not in the cache yet, builds
# Torvale for Windows, packs the installer and the zip, and tests them under Wine.
set -euo pipefail
here=$(dirname "$0")
started=$SECONDS
bash "$here/qt.sh"
bash "$here/build.sh"
bash "$here/package.sh"
bash "$here/test.sh"
echo "check.sh: the Windows stage passed in $((SECONDS - started)) s"
