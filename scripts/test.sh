#!/usr/bin/env bash
# Builds Frolix and runs every test: first a warnings-as-errors build in build/, then a build under
# AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/ (FROLIX_SKIP_SANITIZERS=1 skips that pass).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$ROOT/scripts/deps.sh"

export SDL_VIDEODRIVER=dummy
export SDL_AUDIODRIVER=dummy
# A hung test fails on its own instead of eating the whole run.
TEST_TIMEOUT="${FROLIX_TEST_TIMEOUT:-300}"

run_tests() {
  ctest --test-dir "$1" --output-on-failure --no-tests=error --timeout "$TEST_TIMEOUT" -j "$JOBS"
}

echo "== build/ (warnings are errors)"
configure "$ROOT/build" "${MAIN_FLAGS[@]}" -DFROLIX_WERROR=ON
cmake --build "$ROOT/build" -j "$JOBS"
run_tests "$ROOT/build"

if [[ "${FROLIX_SKIP_SANITIZERS:-0}" == 1 ]]; then
  echo "== sanitizer pass skipped (FROLIX_SKIP_SANITIZERS=1)"
  exit 0
fi

echo "== build-asan/ (AddressSanitizer, UndefinedBehaviorSanitizer)"
# Set before the build too: test discovery runs the test programs.
export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0"
# Unoptimised: optimising instrumented code costs several times the build, and the tests run in seconds anyway.
configure "$ROOT/build-asan" -DFROLIX_SANITIZE=ON -DFROLIX_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O0 -g1 -DNDEBUG"
cmake --build "$ROOT/build-asan" -j "$JOBS"
run_tests "$ROOT/build-asan"
