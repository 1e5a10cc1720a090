#!/usr/bin/env bash
# install_test.sh BUILD_DIR SOURCE_DIR: installs the build into a scratch prefix and checks
# what a user of the installed program relies on.
set -euo pipefail
build=$1
source=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "install_test: $*" >&2; exit 1; }
libdir=$(cd "$prefix" && find lib* -maxdepth 2 -type d -name zorvane-text | head -n 1)
[ -n "$libdir" ] || fail "no library folder of ours"
for f in bin/zorvanetext bin/zvdevice bin/zvmailmon "$libdir/libsetupzv.so" lib/systemd/user/zorvane-modem.service lib/systemd/user/zorvane-contacts-sync.service \
         share/applications/zorvanetext.desktop \
         share/icons/hicolor/48x48/apps/zorvanetext.png share/icons/hicolor/256x256/apps/zorvanetext.png \
         share/man/man1/zorvanetext.1.gz share/man/man1/zvdevice.1.gz share/man/man1/zvmailmon.1.gz \
         share/doc/zorvane-text/copyright share/doc/zorvane-text/changelog.gz \
         share/metainfo/org.zorvane.zorvanetext.metainfo.xml; do
  [ -e "$prefix/$f" ] || fail "$f not installed"
done
# Nothing of the tests or benchmarks is installed.
if find "$prefix" -name '*_test*' -o -name 'bench_*' | grep -q .; then fail "test files installed"; fi

# The installed programs run from the prefix (they carry their pictures and texts inside).
device=$scratch/device
"$prefix/bin/zorvanetext" --help | grep -q 'usage: zorvanetext' || fail "zorvanetext --help"
"$prefix/bin/zvdevice" --help | grep -q 'usage: zvdevice' || fail "zvdevice --help"
"$prefix/bin/zvdevice" --device "$device" init --demo >/dev/null || fail "zvdevice init"
"$prefix/bin/zorvanetext" --device "$device" --screenshot "$scratch/first.png" || fail "installed program did not start"
[ -s "$scratch/first.png" ] || fail "no first screen"
# The installed device tool finds the installed package for its installer commands.
"$prefix/bin/zvdevice" --device "$device" install "$scratch/app" >/dev/null || fail "zvdevice install from the prefix"
[ -x "$scratch/app/zorvanetext" ] && [ -x "$scratch/app/zvmailmon" ] || fail "zvdevice install copied no program"
"$prefix/bin/zvmailmon" --help | grep -q 'usage: zvmailmon' || fail "zvmailmon --help"

# Manual pages and the changelog are gzip files that a reader opens.
for f in share/man/man1/zorvanetext.1.gz share/man/man1/zvdevice.1.gz share/man/man1/zvmailmon.1.gz \
         share/doc/zorvane-text/changelog.gz; do
  gzip -t "$prefix/$f" || fail "$f is not a good gzip file"
done
zcat "$prefix/share/man/man1/zorvanetext.1.gz" | grep -q '^\.TH ZORVANETEXT 1' || fail "zorvanetext.1 is not its manual page"

# The installed program draws in the face the layout tests measure (a wider stand-in
# would cut the list's texts): the one named in tests/shell_test/screenfit_test.cpp.
measured=$(sed -n 's/^const QString kFace = QStringLiteral("\(.*\)");$/\1/p' "$source/tests/shell_test/screenfit_test.cpp")
[ -n "$measured" ] || fail "no measured face found in screenfit_test.cpp"
face=$("$prefix/bin/zorvanetext" --print-face) || fail "zorvanetext --print-face"
[ "$face" = "$measured" ] || fail "the installed program draws in '$face', the layout is measured in '$measured'"

if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/org.zorvane.zorvanetext.metainfo.xml" >/dev/null \
    || fail "AppStream metadata not valid"
else
  echo "install_test: appstreamcli not installed; AppStream metadata not validated" >&2
fi

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/zorvanetext.desktop" || fail "desktop entry not valid"
  grep -q '^MimeType=x-scheme-handler/sms;x-scheme-handler/smsto;$' "$prefix/share/applications/zorvanetext.desktop" \
    || fail "desktop entry does not take sms: links"
else
  echo "install_test: desktop-file-validate not installed; desktop entry not validated" >&2
fi
echo "install_test: passed"
