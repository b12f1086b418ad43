#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# (build-fuzz/, ZEMBRA_FUZZ on) and runs each for the given seconds (60 by default), one after
# the other. Each starts from the committed corpus (tests/fuzz/corpus/<target>/, only read) and
# the inputs found by earlier runs (build-fuzz/corpus/<target>/). An input that breaks a check
# or makes a sanitizer report is written to build-fuzz/findings/ and fails the run; add it to
# the committed corpus once the fault is mended. Prints the runs each target survived.
#   scripts/fuzz.sh [SECONDS [TARGET...]]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh --fuzz

seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_settings_strings fuzz_text_filters fuzz_page_names)

build=build-fuzz
if [ ! -f $build/build.ninja ]; then
    CC=clang-14 CXX=clang++-14 cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DZEMBRA_GUI=OFF -DZEMBRA_SANITIZE=ON -DZEMBRA_FUZZ=ON
fi
cmake --build $build --target "${targets[@]}"

export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
mkdir -p $build/findings
summary=()
status=0
for target in "${targets[@]}"; do
    mkdir -p $build/corpus/$target
    log=$build/$target.log
    echo "== $target: $seconds s"
    result=survived
    $build/fuzz/$target -max_total_time="$seconds" -max_len=4096 -timeout=25 -print_final_stats=1 \
        -artifact_prefix=$build/findings/$target- $build/corpus/$target tests/fuzz/corpus/$target \
        >"$log" 2>&1 || { result=FAILED; status=1; tail -n 40 "$log"; }
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    summary+=("$target: ${runs:-?} runs, $result")
done
printf '%s\n' "${summary[@]}"
exit $status
