#!/usr/bin/env bash
# Builds an optimised build and starts the simulated bridge. Options are passed to ecs-host
# (see ecs-host --help); without a display it runs under Xvfb.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-packages.sh"
build="${ECS_BUILD_DIR:-$root/build/release}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DECS_BUILD_TESTS=OFF -DECS_BUILD_BENCH=OFF
cmake --build "$build" --target ecs-host application-ecs
if [ -n "${DISPLAY:-}" ]; then
    exec "$build/bin/ecs-host" "$@"
else
    exec xvfb-run -a -s "-screen 0 1920x1080x24" "$build/bin/ecs-host" "$@"
fi
