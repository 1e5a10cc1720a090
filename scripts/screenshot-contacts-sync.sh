#!/usr/bin/env bash
# Pictures of the conversation list before and after a contact comes in through the
# contacts sync (docs/screens/contactsync/list-before.png, list-after.png), 240x320, on a
# throw-away demo device: a text from "Rosa Vidal" (named by the network, no contact)
# and one from a bare number; a vCard folder then brings Rosa's contact with a photo and
# one for the bare number ("Tom Hale", no photo), `zvdevice contacts-sync --once` writes
# them, and the program is started again for the second picture (a running program shows
# the same without a restart).
#   scripts/screenshot-contacts-sync.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
out="${2:-docs/screens/contactsync}"
unset ZORVANE_DEVICE
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
zvdevice="$build/tools/zvdevice/zvdevice"
program="$build/src/shell/zorvanetext"
mkdir -p "$work/book" "$out"
"$zvdevice" --device "$work/dev" init --demo >/dev/null
"$zvdevice" --device "$work/dev" deliver --from +447911654321 "Are we still on for lunch tomorrow?" >/dev/null
"$zvdevice" --device "$work/dev" deliver --from +447911654322 --name "Rosa Vidal" "See you at noon" >/dev/null
QT_QPA_PLATFORM=offscreen "$program" --device "$work/dev" --screen 240x320 --screenshot "$out/list-before.png" 2>/dev/null
python3 - "$work/book/rosa.vcf" <<'PY'
import base64, struct, sys, zlib
w = h = 48
raw = b''.join(b'\x00' + b''.join(bytes((120, 60, 20)) if ((x - 24) ** 2 + (y - 18) ** 2 < 100 or
                                                           (x - 24) ** 2 + (y - 52) ** 2 < 420)
                                  else bytes((240, 160, 60)) for x in range(w)) for y in range(h))
def chunk(tag, data):
    return struct.pack('>I', len(data)) + tag + data + struct.pack('>I', zlib.crc32(tag + data) & 0xffffffff)
png = (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0)) +
       chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))
with open(sys.argv[1], 'w') as f:
    f.write("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:rosa-1\r\nN:Vidal;Rosa;;;\r\nFN:Rosa Vidal\r\n"
            "TEL;TYPE=CELL:+44 7911 654322\r\nPHOTO;ENCODING=b;TYPE=PNG:" + base64.b64encode(png).decode() +
            "\r\nEND:VCARD\r\n")
with open(sys.argv[1].replace('rosa.vcf', 'tom.vcf'), 'w') as f:
    f.write("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:tom-1\r\nN:Hale;Tom;;;\r\nFN:Tom Hale\r\n"
            "TEL;TYPE=CELL:+44 7911 654321\r\nEND:VCARD\r\n")
PY
"$zvdevice" --device "$work/dev" contacts-source add folder "$work/book" >/dev/null
"$zvdevice" --device "$work/dev" contacts-sync --once
QT_QPA_PLATFORM=offscreen "$program" --device "$work/dev" --screen 240x320 --screenshot "$out/list-after.png" 2>/dev/null
echo "wrote $out/list-before.png and $out/list-after.png"
