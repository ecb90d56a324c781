#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs all tests, then
# starts the bridge once as it ships (scripts/run-check.sh: the run command's release build, which
# compiles the QML ahead of time) and fails on a QML warning of that run or a missing screenshot.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-packages.sh"
build="${ECS_BUILD_DIR:-$root/build/asan}"
# The benchmarks are built and run by scripts/bench.sh, not by the test command.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DECS_SANITIZE=ON -DECS_BUILD_BENCH=OFF
cmake --build "$build"
cd "$build"
# Reports of an earlier run would count again.
rm -rf "$build/test-results"
status=0
ctest --output-on-failure -j "$(nproc)" || status=$?
"$root/scripts/test-report.py" "$build/test-results"
"$root/scripts/run-check.sh" || status=$?
exit "$status"
