#!/usr/bin/env bash
# The whole program's start, to its first screen picture, on an empty device and on a
# device of 100,000 messages (1,000 conversations): five runs each of the Release
# program with --screenshot on Qt's offscreen platform; prints the medians of wall and
# CPU time, the ratio of the walls, and the peak resident memory.
#   scripts/bench-start.sh [runs] [messages]
# Needs the release build of scripts/bench.sh (zorvanetext and scale_bench in
# build-bench, or $ZV_BENCH_DIR). The --screenshot run waits a fixed 300 ms after the
# first screen before it takes the picture; that wait is in both figures.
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

# One run: "wall_s cpu_s peak_kB" of the whole process.
measure() {
  /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$program" --device "$1" --screenshot "$work/shot.png" \
    >/dev/null 2>"$work/err" || { echo "bench-start.sh: the program failed on $1:" >&2; cat "$work/err" >&2; exit 1; }
  awk '{printf "%s %.2f %s\n", $1, $2 + $3, $4}' "$work/time"
}

declare -A wall cpu peak
for device in empty full; do
  measure "$work/$device" >/dev/null  # the first start of a folder sets it up; not counted
  : >"$work/$device.runs"
  for _ in $(seq "$runs"); do measure "$work/$device" >>"$work/$device.runs"; done
  wall[$device]=$(cut -d' ' -f1 "$work/$device.runs" | median)
  cpu[$device]=$(cut -d' ' -f2 "$work/$device.runs" | median)
  peak[$device]=$(cut -d' ' -f3 "$work/$device.runs" | sort -g | tail -n 1)
done
printf '%-28s %10s %10s %12s\n' "start to first screen" "wall_s" "cpu_s" "peak_MB"
printf '%-28s %10s %10s %12.1f\n' "empty device" "${wall[empty]}" "${cpu[empty]}" "$(echo "${peak[empty]} / 1024" | bc -l)"
printf '%-28s %10s %10s %12.1f\n' "$messages messages" "${wall[full]}" "${cpu[full]}" "$(echo "${peak[full]} / 1024" | bc -l)"
printf 'wall ratio %.2f (aim 1.5); peak %.1f MB (aim under 100 MB); medians of %s runs\n' \
  "$(echo "${wall[full]} / ${wall[empty]}" | bc -l)" "$(echo "${peak[full]} / 1024" | bc -l)" "$runs"
