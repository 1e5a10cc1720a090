#!/usr/bin/env bash
# The whole program's start on an empty device and on a device of 100,000 messages
# (1,000 conversations): five rounds of the Release program with --screenshot on Qt's
# offscreen platform, each round one start of the empty device, one of the full device
# with its stored conversation list valid (the list shown at once), one with it made
# stale (scale_bench --stale: the start loads before it shows the list, as it always
# did) and one plain scan of the full device's rows in a fresh process. Then three
# rounds on 1,000,000 messages (empty start, valid stored list). Prints the medians of
# the time from launch to the first screen ready for keys (the program reports it when
# ZV_LAUNCH_NS is set), of the whole run's wall and CPU time, their ratios, the peak
# resident memory, and the floor that reading every row before the list sets: the empty
# start plus the scan. The whole runs include the full load, which runs behind the
# stored list and is waited for at exit.
#   scripts/bench-start.sh [runs] [messages] [big-messages]   (big-messages 0: no big device)
# Needs the release build of scripts/bench.sh (zorvanetext and scale_bench in
# build-bench, or $ZV_BENCH_DIR). The whole run also holds the 300 ms that --screenshot
# waits before its picture and the program's exit; the first-screen time holds neither.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${ZV_BENCH_DIR:-build-bench}"
runs="${1:-5}"
messages="${2:-100000}"
big="${3:-1000000}"
program="$build/src/shell/zorvanetext"
[ -x "$program" ] || program="$(find "$build" -type f -name zorvanetext -perm -u+x | head -n 1)"
maker="$build/bench/scale/scale_bench"
if [ ! -x "$program" ] || [ ! -x "$maker" ]; then
  echo "bench-start.sh: build zorvanetext and scale_bench in $build first (scripts/bench.sh scale)" >&2
  exit 2
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$work/run"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
fi
"$maker" --make-device "$work/empty" 0
"$maker" --make-device "$work/full" "$messages"
[ "$big" -gt 0 ] && "$maker" --make-device "$work/big" "$big"

median() { sort -g | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

# One run: "wall_s cpu_s peak_kB first_screen_s" of the whole process.
measure() {
  ZV_LAUNCH_NS=$(date +%s%N) /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$program" --device "$1" \
    --screenshot "$work/shot.png" >/dev/null 2>"$work/err" \
    || { echo "bench-start.sh: the program failed on $1:" >&2; cat "$work/err" >&2; exit 1; }
  first=$(sed -n 's/^zorvanetext: first screen \([0-9.]*\) ms after launch$/\1/p' "$work/err")
  [ -n "$first" ] || { echo "bench-start.sh: no first-screen time from the program on $1" >&2; exit 1; }
  awk -v first="$first" '{printf "%s %.2f %s %.3f\n", $1, $2 + $3, $4, first / 1000}' "$work/time"
}

# One plain scan of the full device's rows in a fresh process: "ms".
scan() {
  "$maker" --plain-scan "$work/full" | sed -n 's/^plain scan [0-9]* rows \([0-9.]*\) ms$/\1/p'
}

# This machine's speed drifts within a minute, so the runs go round by round (empty,
# valid stored list, stale stored list, plain scan) and each ratio is the median of the
# rounds' own ratios. The first start of a folder sets it up and writes its stored list;
# it is not counted.
for device in empty full stale; do
  : >"$work/$device.runs"
done
measure "$work/empty" >/dev/null
measure "$work/full" >/dev/null
: >"$work/rounds"
for _ in $(seq "$runs"); do
  e=$(measure "$work/empty"); f=$(measure "$work/full")
  "$maker" --stale "$work/full"
  t=$(measure "$work/full"); s=$(scan)
  [ -n "$s" ] || { echo "bench-start.sh: no plain scan time" >&2; exit 1; }
  echo "$e" >>"$work/empty.runs"
  echo "$f" >>"$work/full.runs"
  echo "$t" >>"$work/stale.runs"
  # first-screen ratios (valid, stale), whole-run ratio (valid), the floor of the stale
  # start (empty first screen + scan), the stale first screen against it, the scan
  echo "$e $f $t $s" | awk '{floor = $4 + $13 / 1000;
    printf "%f %f %f %f %f %f\n", $8 / $4, $12 / $4, $5 / $1, floor, $12 / floor, $13 / 1000}' >>"$work/rounds"
done
if [ "$big" -gt 0 ]; then
  : >"$work/big.runs"
  : >"$work/bigrounds"
  measure "$work/big" >/dev/null
  for _ in 1 2 3; do
    e=$(measure "$work/empty"); b=$(measure "$work/big")
    echo "$b" >>"$work/big.runs"
    echo "$e $b" | awk '{printf "%f\n", $8 / $4}' >>"$work/bigrounds"
  done
fi

declare -A wall cpu peak first
devices="empty full stale"
[ "$big" -gt 0 ] && devices="$devices big"
for device in $devices; do
  wall[$device]=$(cut -d' ' -f1 "$work/$device.runs" | median)
  cpu[$device]=$(cut -d' ' -f2 "$work/$device.runs" | median)
  peak[$device]=$(cut -d' ' -f3 "$work/$device.runs" | sort -g | tail -n 1)
  first[$device]=$(cut -d' ' -f4 "$work/$device.runs" | median)
done
column() { cut -d' ' -f"$1" "$work/rounds" | median; }
printf '%-34s %16s %12s %10s %10s\n' "start" "first_screen_s" "whole_wall_s" "cpu_s" "peak_MB"
for device in $devices; do
  case $device in
    empty) name="empty device" ;;
    full) name="$messages messages, valid list" ;;
    stale) name="$messages messages, stale list" ;;
    big) name="$big messages, valid list" ;;
  esac
  printf '%-34s %16s %12s %10s %10.1f\n' "$name" "${first[$device]}" "${wall[$device]}" "${cpu[$device]}" \
    "$(echo "${peak[$device]} / 1024" | bc -l)"
done
printf 'first screen, valid stored list: %.2f x the empty start at %s messages (aim 1.3)' "$(column 1)" "$messages"
[ "$big" -gt 0 ] && printf ', %.2f x at %s (aim 1.5)' "$(median <"$work/bigrounds")" "$big"
printf '\n'
printf 'first screen, stale stored list (the start that loads first): %.2f x the empty start; whole run (valid) %.2f x\n' \
  "$(column 2)" "$(column 3)"
printf 'peak %.1f MB at %s messages (aim under 60 MB)' "$(echo "${peak[full]} / 1024" | bc -l)" "$messages"
[ "$big" -gt 0 ] && printf ', %.1f MB at %s' "$(echo "${peak[big]} / 1024" | bc -l)" "$big"
printf '; medians of %s rounds\n' "$runs"
# A start that loads before it shows the list reads every row first: it cannot beat the
# empty start plus a plain scan of the rows.
printf 'plain scan of the rows %.3f s; floor of the stale start (empty first screen + scan) %.3f s; stale first screen %.2f x that floor\n' \
  "$(column 6)" "$(column 4)" "$(column 5)"
