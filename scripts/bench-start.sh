#!/usr/bin/env bash
# The whole program's start on an empty device and on a device of 100,000 messages
# (1,000 conversations): five rounds of the Release program with --screenshot on Qt's
# offscreen platform, each round one start of each device and one plain scan of the
# full device's rows in a fresh process. Prints the medians of the time from launch to
# the first screen ready for keys (the program reports it when ZV_LAUNCH_NS is set), of
# the whole run's wall and CPU time, their ratios, the peak resident memory, and the
# floor that reading every row before the list sets: the empty start plus the scan.
#   scripts/bench-start.sh [runs] [messages]
# Needs the release build of scripts/bench.sh (zorvanetext and scale_bench in
# build-bench, or $ZV_BENCH_DIR). The whole run also holds the 300 ms that --screenshot
# waits before its picture and the program's exit; the first-screen time holds neither.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${ZV_BENCH_DIR:-build-bench}"
runs="${1:-5}"
messages="${2:-100000}"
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
# full, plain scan) and each ratio is the median of the rounds' own ratios.
for device in empty full; do
  measure "$work/$device" >/dev/null  # the first start of a folder sets it up; not counted
  : >"$work/$device.runs"
done
: >"$work/rounds"
for _ in $(seq "$runs"); do
  e=$(measure "$work/empty"); f=$(measure "$work/full"); s=$(scan)
  [ -n "$s" ] || { echo "bench-start.sh: no plain scan time" >&2; exit 1; }
  echo "$e" >>"$work/empty.runs"
  echo "$f" >>"$work/full.runs"
  # first-screen ratio, whole-run ratio, the floor (empty first screen + scan) and the
  # first screen against that floor
  echo "$e $f $s" | awk '{floor = $4 + $9 / 1000; printf "%f %f %f %f %f\n", $8 / $4, $5 / $1, floor, $8 / floor, $9 / 1000}' >>"$work/rounds"
done

declare -A wall cpu peak first
for device in empty full; do
  wall[$device]=$(cut -d' ' -f1 "$work/$device.runs" | median)
  cpu[$device]=$(cut -d' ' -f2 "$work/$device.runs" | median)
  peak[$device]=$(cut -d' ' -f3 "$work/$device.runs" | sort -g | tail -n 1)
  first[$device]=$(cut -d' ' -f4 "$work/$device.runs" | median)
done
column() { cut -d' ' -f"$1" "$work/rounds" | median; }
printf '%-22s %16s %12s %10s %10s\n' "start" "first_screen_s" "whole_wall_s" "cpu_s" "peak_MB"
for device in empty full; do
  name="empty device"
  [ "$device" = full ] && name="$messages messages"
  printf '%-22s %16s %12s %10s %10.1f\n' "$name" "${first[$device]}" "${wall[$device]}" "${cpu[$device]}" \
    "$(echo "${peak[$device]} / 1024" | bc -l)"
done
printf 'first screen ratio %.2f (aim 1.5); whole run ratio %.2f; peak %.1f MB (aim under 100 MB); medians of %s rounds\n' \
  "$(column 1)" "$(column 2)" "$(echo "${peak[full]} / 1024" | bc -l)" "$runs"
# The loading rules read every row before the list is shown: no start can beat the
# empty start plus a plain scan of the rows.
printf 'plain scan of the rows %.3f s; floor (empty first screen + scan) %.3f s = %.2f x the empty start; first screen %.2f x the floor\n' \
  "$(column 5)" "$(column 3)" "$(echo "$(column 3) / ${first[empty]}" | bc -l)" "$(column 4)"
