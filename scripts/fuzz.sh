#!/usr/bin/env bash
# Builds the fuzz targets (tests/fuzz) with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer and runs each for SECONDS (default 60):
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]      targets: settings_store shortcuts preset
#                                              screen_scaling events archive route_file
#                                              ais_sentences route_exchange usw_targets
#                                              nmea_line (default: all)
#
# A crash, a leak, a time-out (25 s for one input) or memory beyond 2 GB is a failure; the input
# that caused it is saved in build/fuzz/findings/TARGET/. Inputs that reach new code are kept in
# build/fuzz/corpus/TARGET/; copy the interesting ones, and every crash input once fixed, into
# tests/fuzz/corpus/TARGET/, which the test command runs through each target.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(settings_store shortcuts preset screen_scaling events archive route_file
    ais_sentences route_exchange usw_targets nmea_line)

"$root/scripts/install-packages.sh"
build="${ECS_FUZZ_BUILD_DIR:-$root/build/fuzz}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DECS_FUZZ=ON \
    -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" --target "${targets[@]/#/fuzz_}"

export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Full unwinding, so that the suppressions see leaks inside Qt's own code.
export ASAN_OPTIONS="fast_unwind_on_malloc=0"
failed=()
for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    findings="$build/findings/$target"
    mkdir -p "$corpus" "$findings"
    echo "== fuzz_$target for $seconds s"
    if ! "$build/bin/fuzz_$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=25 \
            -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" "$root/tests/fuzz/corpus/$target" \
            >"$build/fuzz_$target.log" 2>&1; then
        failed+=("$target")
        grep -E "^(==[0-9]+==ERROR|SUMMARY|artifact_prefix|Test unit written)" "$build/fuzz_$target.log" || true
    fi
    grep -E "^stat::(number_of_executed_units|peak_rss_mb)" "$build/fuzz_$target.log" || true
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzzing found failures in: ${failed[*]} (inputs in $build/findings/, logs in $build/fuzz_*.log)"
    exit 1
fi
echo "fuzzing found nothing"
