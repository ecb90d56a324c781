#!/usr/bin/env bash
# Measures the rebuild after a change to one source file of an already built test build: marks the
# file changed and rebuilds without the compiler cache, then prints the CPU seconds (user + system)
# and the wall time of the whole rebuild and the steps it ran:
#   scripts/rebuild-cost.sh [build-dir] [source] [target...]
# (default: build/asan, src/vessel/OwnShip.cpp, every target). JOBS sets the parallel jobs (default 2).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath -m "${1:-$root/build/asan}")"
source="${2:-src/vessel/OwnShip.cpp}"
shift 2 || shift $#
targets=()
for target in "$@"; do targets+=(--target "$target"); done
# Up to date first, so that only the change is measured.
cmake --build "$build" -j "${JOBS:-2}" "${targets[@]}" > /dev/null
touch "$root/$source"
log="$build/.ninja_log"
before=$(wc -l < "$log")
CCACHE_DISABLE=1 /usr/bin/time -o "$build/rebuild-total.log" -f "%U %S %e" \
    cmake --build "$build" -j "${JOBS:-2}" "${targets[@]}" > "$build/rebuild.log"
tail -n +"$((before + 1))" "$log" | awk '{ printf "%8.1f s  %s\n", ($2 - $1) / 1000, $4 }'
read -r user system wall < "$build/rebuild-total.log"
awk -v u="$user" -v s="$system" -v w="$wall" \
    'BEGIN { printf "rebuild after a change to one file: %.1f CPU-s (user %.1f, system %.1f), wall %.1f s\n", u + s, u, s, w }'
