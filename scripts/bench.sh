#!/usr/bin/env bash
# Builds the benchmarks in a release build (no sanitizers) and runs them under Xvfb. Arguments go
# to ecs_bench, e.g. scripts/bench.sh --benchmark_filter=LogbookSelect
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-packages.sh"
build="${ECS_BENCH_BUILD_DIR:-$root/build/bench}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DECS_BUILD_TESTS=OFF -DECS_BUILD_BENCH=ON
cmake --build "$build" --target ecs_bench ecs_bench_host ecs-host
exec xvfb-run -a -s "-screen 0 1920x1080x24" "$build/bin/ecs_bench" "$@"
