#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: first the normal build
# under a virtual X server (rendering and window tests need GL), then a build
# with AddressSanitizer and UndefinedBehaviorSanitizer for the tests that need no GL.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh

jobs=$(nproc)

echo "== build: release with tests"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVEX_WERROR=ON >/dev/null
cmake --build build/test -j "$jobs"

echo "== build: sanitizers"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVEX_SANITIZE=ON -DKORVEX_WERROR=ON >/dev/null
cmake --build build/asan -j "$jobs"

echo "== benchmarks (one short run each, to keep them working)"
for b in build/test/bench/bench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  QT_QPA_PLATFORM=offscreen "$b" --benchmark_min_time=0.01 >/dev/null 2>&1 \
    || { echo "benchmark $b failed"; exit 1; }
done

status=0
echo "== tests: sanitizers (no GL)"
( cd build/asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  QT_QPA_PLATFORM=offscreen ctest -LE gl --output-on-failure -j "$jobs" ) || status=1

echo "== tests: all, under Xvfb"
( cd build/test && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$jobs" ) || status=1
exit $status
