#!/usr/bin/env bash
# Installs what is missing, builds Torvale and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORVALE_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)"
exec ./build/bin/torvale
