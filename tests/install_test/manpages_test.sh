#!/usr/bin/env bash
# manpages_test.sh MAN_FOLDER PROGRAM...: each program's manual page (MAN_FOLDER/NAME.1)
# lists the same options as its --help, and for a program with commands (zvdevice) the
# same commands, so that neither can change without the other.
set -euo pipefail
man_folder=$1
shift
failed=0

# Options named in a text: -x and --word tokens that start a word (not "e-mail").
options() {
  grep -oE '(^|[^A-Za-z0-9_-])--?[a-z][a-z0-9-]*' | sed -E 's/^[^-]*//' | grep -vxE -- '-h|--help' | sort -u
}
# The text of a manual page without its comments and font changes, with plain hyphens.
page_text() {
  grep -v '^\.\\"' "$1" | sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g'
}

for program in "$@"; do
  name=$(basename "$program")
  page=$man_folder/$name.1
  [ -f "$page" ] || { echo "manpages_test: $name has no manual page $page" >&2; failed=1; continue; }
  help=$(QT_QPA_PLATFORM=offscreen "$program" --help)
  if ! diff <(options <<<"$help") <(page_text "$page" | options) >/dev/null; then
    echo "manpages_test: $name: options of --help (<) and of $page (>) differ:" >&2
    diff <(options <<<"$help") <(page_text "$page" | options) >&2 || true
    failed=1
  fi
  # Commands: the --help lines after "commands:"; in the page, the first word of each
  # .B line under COMMANDS.
  if grep -q '^commands:' <<<"$help"; then
    help_commands=$(sed -n '/^commands:/,$p' <<<"$help" | sed -n -E 's/^  ([a-z][a-z-]*).*/\1/p' | sort -u)
    page_commands=$(page_text "$page" | sed -n '/^\.SH COMMANDS/,/^\.SH /p' | sed -n -E 's/^\.B ([a-z][a-z-]*).*/\1/p' | sort -u)
    if [ "$help_commands" != "$page_commands" ]; then
      echo "manpages_test: $name: commands of --help (<) and of $page (>) differ:" >&2
      diff <(echo "$help_commands") <(echo "$page_commands") >&2 || true
      failed=1
    fi
  fi
done
[ $failed -eq 0 ] && echo "manpages_test: passed"
exit $failed
