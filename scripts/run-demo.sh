#!/usr/bin/env bash
# Installs what is missing, builds the program, makes a demo device in ./demo-device
# (once) and starts the program on it. Extra arguments go to the program
# (for example --screen 480x640).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZV_TESTS=OFF >/dev/null
cmake --build build -j "$(nproc)"
device="${ZORVANE_DEVICE:-$PWD/demo-device}"
if [ ! -e "$device/messages.db" ] && [ -x build/tools/zvdevice/zvdevice ]; then
  build/tools/zvdevice/zvdevice --device "$device" init --demo
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat <<MSG
There is no display to show the program on. Run it under a virtual X server:
  xvfb-run -a -s "-screen 0 800x600x24" build/src/shell/zorvanetext --device "$device"
or take a screenshot of it:
  scripts/screenshot.sh out.png
MSG
  exit 1
fi
exec build/src/shell/zorvanetext --device "$device" "$@"
