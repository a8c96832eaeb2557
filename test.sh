#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: first the normal build under a
# virtual X server (rendering and window tests need GL), then a clang build with
# AddressSanitizer and UndefinedBehaviorSanitizer that runs every test again (the window
# tests under virtual X servers too), and a clang build that fuzzes the document reader for
# a minute. The tests see only the fonts the project installs (the build's fonts.conf).
#
# Each phase but the last prints its wall time and the CPU time of its processes (user +
# system), the figure that does not depend on how busy the machine is. The work is spread over the
# cores this process may use (nproc): a machine with two cores runs it all too.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh

# CMAKE_BUILD_PARALLEL_LEVEL, when set, limits the builds and the tests alike.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
xvfb=(xvfb-run -a -s "-screen 0 1280x1024x24")
TIMEFORMAT="   (%R s; CPU %U s user + %S s system)"

# Debug information is line tables only (-g1): enough for every stack trace and a fifth of
# the time of compiling the libraries.
build_release() {
  cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVEX_WERROR=ON \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" >/dev/null
  cmake --build build/test -j "$jobs"
}

# Built with clang, which compiles the unoptimised, instrumented code in half the time gcc
# takes (a build tree made by another compiler is made afresh).
build_sanitizers() {
  if [ -f build/asan/CMakeCache.txt ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang' build/asan/CMakeCache.txt; then
    rm -rf build/asan
  fi
  CC=clang CXX=clang++ cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DKORVEX_SANITIZE=ON -DKORVEX_WERROR=ON -DCMAKE_CXX_FLAGS_DEBUG=-g1 >/dev/null
  # The test programs only: the program and the benchmarks are built and run in the first build.
  cmake --build build/asan -j "$jobs" --target scene_tests model_tests objects_tests control_tests app_tests
}

build_fuzz() {
  CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKORVEX_FUZZ=ON "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" >/dev/null
  cmake --build build/fuzz -j "$jobs" --target fuzz_document
}

# One short run of each benchmark, to keep them working, as many at once as there are cores.
# xargs keeps the count of failures (bash's `wait -n` can miss a job that ended in between).
run_benchmarks() {
  local b benches=()
  for b in build/test/bench/bench_*; do
    [ -f "$b" ] && [ -x "$b" ] && benches+=("$b")
  done
  printf '%s\0' "${benches[@]}" | "${xvfb[@]}" xargs -0 -n 1 -P "$jobs" sh -c '
    "$0" --benchmark_min_time=0.01 >"$0.log" 2>&1 && exit 0
    tail -n 20 "$0.log"; echo "benchmark $0 failed"; exit 1'
}

# The document reader under the fuzzer for a minute, in the background beside the
# sanitizer tests (it uses one core). A crash input is written to build/fuzz/findings/;
# keep it in tests/fuzz/regressions/ so the regression test opens it from then on.
start_fuzzing() {
  mkdir -p build/fuzz/findings build/fuzz/corpus
  # Leaks are reported, but for the font library's one-time caches (suppressed by name).
  # The dictionary of element and key names lets the fuzzer reach the contents of pages.
  QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 FONTCONFIG_FILE="$PWD/build/fuzz/fonts.conf" \
    LSAN_OPTIONS="suppressions=$PWD/tests/fuzz/lsan-suppressions.txt" \
    ./build/fuzz/tests/fuzz/fuzz_document \
    build/fuzz/corpus tests/fuzz/corpus tests/fuzz/regressions \
    -dict=tests/fuzz/document.dict \
    -max_total_time="$KORVEX_FUZZ_SECONDS" -timeout=10 -rss_limit_mb=2560 -max_len=65536 \
    -artifact_prefix=build/fuzz/findings/ -print_final_stats=0 >build/fuzz/fuzz.log 2>&1 &
  fuzz_pid=$!
}

finish_fuzzing() {
  wait "$fuzz_pid" && return 0
  tail -n 40 build/fuzz/fuzz.log
  echo "fuzzing found a crash: see build/fuzz/findings/"
  return 1
}

# The headless test programs, each whole in as many pieces as there are cores (a process a
# test, as CTest runs them, would spend most of the time starting the sanitizer's runtime).
# A failing piece prints the end of its output.
sanitizer_tests() {
  local program shard status=0
  for program in scene_tests model_tests objects_tests control_tests; do
    for ((shard = 0; shard < jobs; shard++)); do
      printf '%s %s\0' "$program" "$shard"
    done
  done | ASAN_OPTIONS=detect_leaks=1 QT_QPA_PLATFORM=offscreen GTEST_TOTAL_SHARDS=$jobs \
    FONTCONFIG_FILE="$PWD/build/asan/fonts.conf" xargs -0 -n 1 -P "$jobs" sh -c '
    set -- $0
    log=build/asan/$1.$2.log
    GTEST_SHARD_INDEX=$2 ./build/asan/tests/$1 >"$log" 2>&1 && exit 0
    tail -n 60 "$log"; echo "$1 (piece $2) failed under the sanitizers"; exit 1' || status=1
  for program in scene_tests model_tests objects_tests control_tests; do
    echo "   $program: $(cat build/asan/$program.*.log | grep -cE '^\[       OK \]') passed"
  done
  return $status
}

# The window tests in as many processes as there are cores (starting Mesa under the
# sanitizer is slow, so not one process a test), each under its own virtual X server
# (started a moment apart, so that each finds a free display). Leaks of the GL driver and
# the system's font and D-Bus libraries are suppressed by name. A shard whose first run
# fails gets one more try (a connection to the virtual X server can fail at start).
sanitizer_window_tests() {
  local shard pids=() failed=0
  for ((shard = 0; shard < jobs; shard++)); do
    (
      sleep $((2 * shard))
      log=build/asan/app_tests.$shard.log
      for try in 1 2; do
        GTEST_TOTAL_SHARDS=$jobs GTEST_SHARD_INDEX=$shard ASAN_OPTIONS=detect_leaks=1 \
          LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt" \
          FONTCONFIG_FILE="$PWD/build/asan/fonts.conf" \
          "${xvfb[@]}" ./build/asan/tests/app_tests >"$log" 2>&1 && exit 0
      done
      tail -n 60 "$log"
      exit 1
    ) &
    pids+=($!)
  done
  for shard in "${!pids[@]}"; do
    wait "${pids[$shard]}" || failed=1
    grep -E '^\[  (PASSED|FAILED)  \]' "build/asan/app_tests.$shard.log" || true
  done
  return $failed
}

# Window tests that wait on the clock leave their core idle: twice as many tests as cores
# run at once. A test whose connection to the virtual X server fails at start gets one more try.
release_tests() {
  ( cd build/test && "${xvfb[@]}" ctest --output-on-failure -j $((2 * jobs)) --repeat until-pass:2 )
}

echo "== build: release with tests"
time build_release
echo "== build: sanitizers"
time build_sanitizers
echo "== build: fuzz target (clang, libFuzzer)"
time build_fuzz

echo "== benchmarks (one short run each, to keep them working)"
time run_benchmarks

status=0
echo "== tests: sanitizers, while fuzzing the document reader (${KORVEX_FUZZ_SECONDS:=60} s)"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
start_fuzzing
time sanitizer_tests || status=1
echo "== fuzzing the document reader: done"
time finish_fuzzing || status=1
echo "== tests: sanitizers, window tests under Xvfb ($jobs processes)"
time sanitizer_window_tests || { echo "window tests failed under the sanitizers"; status=1; }

# Last, untimed: CTest's own closing lines end the output.
echo "== tests: all, under Xvfb"
release_tests || status=1
exit $status
