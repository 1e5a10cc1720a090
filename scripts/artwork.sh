#!/usr/bin/env bash
# Draws the program's bitmaps again into src/resources/bitmaps (run after changing
# tools/zvartwork; the PNG files are committed).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target zvartwork
QT_QPA_PLATFORM=offscreen build/tools/zvartwork/zvartwork src/resources/bitmaps
QT_QPA_PLATFORM=offscreen build/tools/zvartwork/zvartwork --desktop-icons data/icons/hicolor
