#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: first the normal build
# under a virtual X server (rendering and window tests need GL), then a build
# with AddressSanitizer and UndefinedBehaviorSanitizer that runs every test again
# (the window tests under the virtual X server too), and a clang build that fuzzes
# the document reader for a minute.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh

jobs=$(nproc)

echo "== build: release with tests"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVEX_WERROR=ON >/dev/null
cmake --build build/test -j "$jobs"

echo "== build: sanitizers"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVEX_SANITIZE=ON -DKORVEX_WERROR=ON >/dev/null
# The test programs only: the benchmarks are timed in the first build.
cmake --build build/asan -j "$jobs" --target scene_tests model_tests objects_tests control_tests app_tests

echo "== build: fuzz target (clang, libFuzzer)"
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVEX_FUZZ=ON >/dev/null
cmake --build build/fuzz -j "$jobs"

echo "== benchmarks (one short run each, to keep them working)"
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  for b in build/test/bench/bench_*; do
    [ -f "$b" ] && [ -x "$b" ] || continue
    "$b" --benchmark_min_time=0.01 >/dev/null 2>&1 || { echo "benchmark $b failed"; exit 1; }
  done'

status=0
echo "== fuzzing the document reader (${KORVEX_FUZZ_SECONDS:=60} s)"
# A crash input is written to build/fuzz/findings/; keep it in tests/fuzz/regressions/
# so the regression test opens it from then on.
mkdir -p build/fuzz/findings build/fuzz/corpus
# Leaks are reported, but for the font library's one-time caches (suppressed by name). The
# dictionary of element and key names lets the fuzzer reach the contents of pages.
QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 FONTCONFIG_FILE="$PWD/build/fuzz/fonts.conf" \
  LSAN_OPTIONS="suppressions=$PWD/tests/fuzz/lsan-suppressions.txt" \
  ./build/fuzz/tests/fuzz/fuzz_document \
  build/fuzz/corpus tests/fuzz/corpus tests/fuzz/regressions \
  -dict=tests/fuzz/document.dict \
  -max_total_time="$KORVEX_FUZZ_SECONDS" -timeout=10 -rss_limit_mb=2560 -max_len=65536 \
  -artifact_prefix=build/fuzz/findings/ -print_final_stats=0 >build/fuzz/fuzz.log 2>&1 \
  || { tail -n 40 build/fuzz/fuzz.log; echo "fuzzing found a crash: see build/fuzz/findings/"; status=1; }
echo "== tests: sanitizers"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
( cd build/asan && ASAN_OPTIONS=detect_leaks=1 QT_QPA_PLATFORM=offscreen \
  ctest -LE gl --output-on-failure -j "$jobs" ) || status=1
# The window tests in one process (starting Mesa under the sanitizer is slow). Leaks
# of the GL driver and the system's font and D-Bus libraries are suppressed by name.
echo "== tests: sanitizers, window tests under Xvfb"
# One more try when the first run fails (a connection to the virtual X server can fail at start).
asan_gl=1
for try in 1 2; do
  ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt" \
    FONTCONFIG_FILE="$PWD/build/asan/fonts.conf" xvfb-run -a -s "-screen 0 1280x1024x24" ./build/asan/tests/app_tests >build/asan/app_tests.log 2>&1 \
    && { asan_gl=0; break; }
done
[ $asan_gl -eq 0 ] || { tail -n 60 build/asan/app_tests.log; echo "window tests failed under the sanitizers"; status=1; }
grep -E '^\[  (PASSED|FAILED)  \]' build/asan/app_tests.log || true

echo "== tests: all, under Xvfb"
# A test whose connection to the virtual X server fails at start gets one more try.
( cd build/test && xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --output-on-failure -j "$jobs" --repeat until-pass:2 ) || status=1
exit $status
