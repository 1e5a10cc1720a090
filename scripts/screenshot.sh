#!/usr/bin/env bash
# Photographs the program itself (its --screenshot mode, Qt's offscreen platform, no
# display needed) on a throw-away copy of a device.
#
#   scripts/screenshot.sh [--device DIR] OUT.png [program arguments...]
#       one picture, e.g. scripts/screenshot.sh out.png --screen 480x640 --keys Return MAILLIST
#   scripts/screenshot.sh --readme [--device DIR] [DOCS_DIR]
#       every picture the README shows (default DOCS_DIR docs): zorvanetext-main.png,
#       zorvanetext-chooser.png and screens/*.png (the conversation list, also at
#       176x220, a conversation in the three list formats and a message, at 240x320 and
#       480x640, in the dark ("Black") and the light ("Blue") theme)
#
# --device DIR photographs a copy of DIR (DIR itself is never written; $ZORVANE_DEVICE
# is the default); without it a fresh demo device is made (zvdevice init --demo).
# The program is built in $ZV_BUILD_DIR (default build) when it is missing or stale.
set -euo pipefail
cd "$(dirname "$0")/.."

readme=0
source_device="${ZORVANE_DEVICE:-}"
while [ $# -gt 0 ]; do
  case "$1" in
    --readme) readme=1; shift ;;
    --device) source_device="$2"; shift 2 ;;
    *) break ;;
  esac
done
# The program prefers $ZORVANE_DEVICE over --device; it must see only the copy.
unset ZORVANE_DEVICE

build="${ZV_BUILD_DIR:-build}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZV_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target zorvanetext zvdevice >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$work/runtime}"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
device="$work/device"
if [ -n "$source_device" ]; then
  cp -a "$source_device" "$device"
else
  "$build/tools/zvdevice/zvdevice" --device "$device" init --demo >/dev/null
fi

zvdevice() { "$build/tools/zvdevice/zvdevice" --device "$device" "$@" >/dev/null; }
# shoot OUT.png [program arguments...]
shoot() {
  local out="$1"; shift
  mkdir -p "$(dirname "$out")"
  QT_QPA_PLATFORM=offscreen timeout 60 "$build/src/shell/zorvanetext" --device "$device" \
    --screenshot "$out" "$@" 2>/dev/null
}

if [ "$readme" = 0 ]; then
  out="${1:-docs/zorvanetext-main.png}"
  shift || true
  shoot "$out" "$@"
  echo "saved $out"
  exit 0
fi

docs="${1:-docs}"
shoot "$docs/zorvanetext-main.png"
shoot "$docs/zorvanetext-chooser.png" --screen 480x640 MAILLIST
zvdevice set-option INITRUN 0
for theme in dark light; do
  [ "$theme" = dark ] && zvdevice set-option CLRTHEME 6 || zvdevice set-option CLRTHEME 0
  zvdevice set-option FONTHGT 20
  zvdevice set-option ONELINE 2
  shoot "$docs/screens/list-176x220-$theme.png" --screen 176x220
  for screen in 240x320 480x640; do
    [ "$screen" = 240x320 ] && zvdevice set-option FONTHGT 20 || zvdevice set-option FONTHGT 26
    zvdevice set-option ONELINE 2
    shoot "$docs/screens/list-$screen-$theme.png" --screen "$screen"
    shoot "$docs/screens/chat-$screen-$theme.png" --screen "$screen" --keys Return
    shoot "$docs/screens/message-$screen-$theme.png" --screen "$screen" --keys Return,Return
    zvdevice set-option ONELINE 0
    shoot "$docs/screens/twoline-$screen-$theme.png" --screen "$screen" --keys Return
    zvdevice set-option ONELINE 1
    shoot "$docs/screens/oneline-$screen-$theme.png" --screen "$screen" --keys Return
  done
done
echo "README pictures saved in $docs"
