#!/usr/bin/env bash
# Starts the program on a throw-away device without a display (Qt's offscreen
# platform), waits for its first screen and saves the window as PNG.
#   scripts/screenshot.sh [OUT.png] [program arguments...]
# e.g. scripts/screenshot.sh docs/zorvanetext-chooser.png --screen 480x640 MAILLIST
# Set ZORVANE_DEVICE to photograph an existing device instead of a fresh one.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-docs/zorvanetext-main.png}"
shift || true
build="${ZV_BUILD_DIR:-build}"
if [ ! -x "$build/src/shell/zorvanetext" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZV_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target zorvanetext >/dev/null
mkdir -p "$(dirname "$out")"
device="${ZORVANE_DEVICE:-}"
cleanup=""
if [ -z "$device" ]; then
  device="$(mktemp -d)"
  cleanup="$device"
  if [ -x "$build/tools/zvdevice/zvdevice" ]; then
    "$build/tools/zvdevice/zvdevice" --device "$device" init --demo >/dev/null 2>&1 || true
  fi
fi
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
QT_QPA_PLATFORM=offscreen timeout 60 "$build/src/shell/zorvanetext" --device "$device" \
  --screenshot "$out" "$@"
[ -n "$cleanup" ] && rm -rf "$cleanup"
echo "saved $out"
