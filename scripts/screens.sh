#!/usr/bin/env bash
# Photographs the program's screens on a fresh demo device for the README:
# the conversation list (also at 176x220), a conversation in the three list formats
# and a message, at 240x320 and 480x640, in the dark ("Black") and the light ("Blue") theme.
#   scripts/screens.sh [OUT_DIR]      (default docs/screens)
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-docs/screens}"
build="${ZV_BUILD_DIR:-build}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target zorvanetext zvdevice >/dev/null
mkdir -p "$out"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
device="$(mktemp -d)/device"
trap 'rm -rf "$(dirname "$device")"' EXIT
zvdevice() { "$build/tools/zvdevice/zvdevice" --device "$device" "$@" >/dev/null; }
zvdevice init --demo
zvdevice set-option INITRUN 0

shot() {  # shot NAME SCREEN KEYS
  QT_QPA_PLATFORM=offscreen timeout 60 "$build/src/shell/zorvanetext" --device "$device" \
    --screen "$2" --screenshot "$out/$1.png" --keys "$3" 2>/dev/null
}

for theme in dark light; do
  [ "$theme" = dark ] && zvdevice set-option CLRTHEME 6 || zvdevice set-option CLRTHEME 0
  zvdevice set-option FONTHGT 20
  zvdevice set-option ONELINE 2
  shot "list-176x220-$theme" 176x220 ""
  for screen in 240x320 480x640; do
    [ "$screen" = 240x320 ] && zvdevice set-option FONTHGT 20 || zvdevice set-option FONTHGT 26
    zvdevice set-option ONELINE 2
    shot "list-$screen-$theme" "$screen" ""
    shot "chat-$screen-$theme" "$screen" "Return"
    shot "message-$screen-$theme" "$screen" "Return,Return"
    zvdevice set-option ONELINE 0
    shot "twoline-$screen-$theme" "$screen" "Return"
    zvdevice set-option ONELINE 1
    shot "oneline-$screen-$theme" "$screen" "Return"
  done
done
zvdevice set-option ONELINE 2
echo "screens saved in $out"
