#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test twice: in a normal
# build and in a build with address and undefined-behaviour sanitizers. When a test
# fails, what failed is printed again at the very end, where a short log shows it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
status=0
failed_variants=()
for variant in debug asan; do
  dir=build-test-$variant
  flags=(-DCMAKE_BUILD_TYPE=Debug -DZV_TESTS=ON)
  # The normal build compiles each folder's files together, a few to a unit, which
  # parses the Qt headers far fewer times; the sanitizer build compiles every file on
  # its own, as a developer's build and the package do, so a file that misses an
  # include still fails here.
  [ "$variant" = debug ] && flags+=(-DCMAKE_UNITY_BUILD=ON)
  [ "$variant" = asan ] && flags+=(-DZV_SANITIZE=ON)
  echo "== $variant build =="
  cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
  cmake --build "$dir" -j "$jobs"
  echo "== $variant tests =="
  # LeakSanitizer's own tracer has been seen to crash once at the very end of a test
  # program whose tests had all passed ("Tracer caught signal 11"); under the sanitizers
  # a failing test case runs once more (each case is a CTest test of its own), and a real
  # fault fails both times.
  repeat=()
  [ "$variant" = asan ] && repeat=(--repeat until-pass:2)
  if ! (cd "$dir" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" "${repeat[@]}" \
          --output-log ctest-output.log); then
    status=1
    failed_variants+=("$variant")
  fi
done
for variant in "${failed_variants[@]}"; do
  dir=build-test-$variant
  echo "== what failed in the $variant build =="
  cat "$dir/Testing/Temporary/LastTestsFailed.log" 2>/dev/null || true
  grep -E -A14 '(: Failure$|\[  FAILED  \]|\*\*\*|Segmentation|Timeout|ERROR: AddressSanitizer|runtime error:)' \
    "$dir/ctest-output.log" | head -n 200 || true
done
exit $status
