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
for name in "${names[@]}"; do
  echo "== ${name}_bench =="
  "$build/bench/$name/${name}_bench" "$@"
  if [ "$name" = scale ]; then
    echo "== start (scripts/bench-start.sh) =="
    ZV_BENCH_DIR="$build" scripts/bench-start.sh
  fi
done
