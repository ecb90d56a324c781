#!/usr/bin/env bash
# Builds an optimised build and starts the simulated bridge. Options are passed to ecs-host
# (see ecs-host --help); without a display it runs under Xvfb.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-packages.sh"
build="${ECS_BUILD_DIR:-$root/build/release}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DECS_BUILD_TESTS=OFF -DECS_BUILD_BENCH=OFF
cmake --build "$build" --target ecs-host application-ecs
# The routes module's database: a private server when none answers, stopped when the bridge ends.
. "$root/scripts/routes-db.sh"
routes_db_start "${ECS_ROUTES_DB_DIR:-$build/routes-db}"
# QtWebEngine (the route print preview) cannot start its browser sandbox as root.
if [ "$(id -u)" = 0 ]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi
if [ -n "${DISPLAY:-}" ]; then
    "$build/bin/ecs-host" "$@"
else
    xvfb-run -a -s "-screen 0 1920x1080x24" "$build/bin/ecs-host" "$@"
fi
