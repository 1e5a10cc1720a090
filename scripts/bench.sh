#!/usr/bin/env bash
# Builds the benchmarks in a release build (build-bench, or $ZV_BENCH_DIR) and runs
# them; they are never part of the test command.
#   scripts/bench.sh                      every benchmark
#   scripts/bench.sh render load          only those (bench/render, bench/load)
#   scripts/bench.sh store -- --benchmark_repetitions=5
#                                         arguments after -- go to each benchmark program
# Widget benchmarks draw on Qt's offscreen platform; no display is needed.
# scale also runs scripts/bench-start.sh (the whole program's start and peak memory).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${ZV_BENCH_DIR:-build-bench}"
names=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  names+=("$1")
  shift
done
[ "${1:-}" = "--" ] && shift
if [ ${#names[@]} -eq 0 ]; then
  for dir in bench/*/; do
    [ -f "$dir/CMakeLists.txt" ] && names+=("$(basename "$dir")")
  done
fi
targets=()
for name in "${names[@]}"; do
  if [ ! -f "bench/$name/CMakeLists.txt" ]; then
    echo "bench.sh: no benchmark '$name' (see bench/)" >&2
    exit 2
  fi
  targets+=("${name}_bench")
  if [ "$name" = scale ]; then targets+=(zorvanetext); fi
done
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZV_BENCH=ON -DZV_TESTS=OFF >/dev/null
cmake --build "$build" --target "${targets[@]}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for name in "${names[@]}"; do
  echo "== ${name}_bench =="
  if [ "$name" != scale ]; then
    "$build/bench/$name/${name}_bench" "$@"
    continue
  fi
  # The scale run: the benchmarks, then the whole program's start, then the figures
  # they give side by side, with the machine's load before and after (the machine may
  # be shared) and how long the run took.
  began=$SECONDS
  echo "load before: $(uptime)"
  "$build/bench/scale/scale_bench" --benchmark_out="$work/scale.json" --benchmark_out_format=json "$@"
  echo "== start (scripts/bench-start.sh) =="
  ZV_BENCH_DIR="$build" scripts/bench-start.sh | tee "$work/start.txt"
  echo "== scale: side by side =="
  python3 - "$work/scale.json" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
def find(prefix):
    return next((b for b in runs if b["name"].startswith(prefix + "/")), None)
def figure(prefix, counter):
    b = find(prefix)
    return b.get(counter) if b else None
for n in (50000, 100000):
    r = figure(f"BM_FullLoad/{n}", "ratio")
    if r is not None:
        print(f"full load {n} messages: {r:.2f} x the plain scan (aim at most 2 x)")
r = figure("BM_Reload/100000", "ratio")
if r is not None:
    print(f"reload 100000 messages: {r:.2f} x the plain scan (aim at most 2 x)")
live = find("BM_LiveReportShown/100000")
if live:
    print(f"live report to the painted list, 100000 messages: median {live['median_ms']:.1f} ms,"
          f" p99 {live['p99_ms']:.1f} ms (aim 50 ms)")
PY
  grep -E '^(first screen|peak|plain scan)' "$work/start.txt" || true
  echo "load after: $(uptime)"
  echo "scale took $(((SECONDS - began) / 60)) min $(((SECONDS - began) % 60)) s"
done
