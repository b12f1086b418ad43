#!/usr/bin/env bash
# Builds the core, zembra-cli and every test that needs no window with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-sanitize/, ZEMBRA_SANITIZE on, ZEMBRA_GUI off, a Debug
# build so that Qt's own bounds assertions are on too) and runs those tests, the fuzz corpus
# replays included. Any sanitizer report fails the run. Prints how long the build and the
# tests took.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh

build=build-sanitize
reports="$PWD/$build/reports"
# Every report aborts the process: its test fails, and so does a test whose zembra-cli
# child aborts (it sees a crash, not the exit code it expects). AddressSanitizer's and
# LeakSanitizer's reports also go to files, shown at the end, so that one from a child is
# seen in full; UndefinedBehaviorSanitizer writes to stderr only when combined with them.
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1:log_path=$reports/asan"
export UBSAN_OPTIONS="abort_on_error=1:halt_on_error=1:print_stacktrace=1"

start=$SECONDS
if [ ! -f $build/build.ninja ]; then
    cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZEMBRA_GUI=OFF -DZEMBRA_SANITIZE=ON
fi
rm -rf "$reports"
mkdir -p "$reports"
cmake --build $build
built=$SECONDS
status=0
ctest --test-dir $build --output-on-failure --parallel 2 || status=$?
echo "Sanitizer build: $((built - start)) s; tests: $((SECONDS - built)) s"

if compgen -G "$reports/*" >/dev/null; then
    for report in "$reports"/*; do
        echo "==== $report"
        cat "$report"
    done
    echo "Sanitizer reports found: the run fails." >&2
    exit 1
fi
exit $status
