#!/usr/bin/env bash
# Measures the test command (scripts/test.sh) as CI runs it: in a fresh clone of the committed HEAD,
# with an empty compiler cache of its own, on two cores only. Prints the wall time and the CPU
# minutes (user + system of every process the command waited for), the build's share of the wall
# time, the slowest test programs and the load average of the machine before and after:
#   scripts/test-cost.sh [folder] [--build-only]      (default folder: a new one under /tmp)
# CPUS sets the cores (default 0,1). --build-only stops after the build (the test command's
# configure and build steps), which takes about half the time of the whole run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
folder="" build_only=0
for arg in "$@"; do
    case "$arg" in
        --build-only) build_only=1 ;;
        *) folder="$arg" ;;
    esac
done
[ -n "$folder" ] || folder="$(mktemp -d /tmp/ecs-test-cost.XXXXXX)"
folder="$(realpath -m "$folder")"
cpus="${CPUS:-0,1}"
if [ -e "$folder/clone" ]; then
    echo "$folder/clone exists: give a new folder" >&2
    exit 1
fi
mkdir -p "$folder"
git clone -q --no-hardlinks "$root" "$folder/clone"
# A cold cache: a private, empty ccache folder (the clone's build must not reach the usual one).
export CCACHE_DIR="$folder/ccache"
mkdir -p "$CCACHE_DIR"
unset ECS_BUILD_DIR
clone="$folder/clone"
build="$clone/build/asan"
if [ "$build_only" = 1 ]; then
    # The configure and build steps of scripts/test.sh.
    command=(bash -c "\"$clone/scripts/install-packages.sh\" && cmake -S \"$clone\" -B \"$build\" -G Ninja \
-DCMAKE_BUILD_TYPE=RelWithDebInfo -DECS_SANITIZE=ON -DECS_BUILD_BENCH=OFF && cmake --build \"$build\"")
else
    command=("$clone/scripts/test.sh")
fi
load_before="$(cut -d' ' -f1-3 /proc/loadavg)"
status=0
/usr/bin/time -o "$folder/time.log" -f "%e %U %S" taskset -c "$cpus" "${command[@]}" > "$folder/output.log" 2>&1 \
    || status=$?
load_after="$(cut -d' ' -f1-3 /proc/loadavg)"
read -r wall user system < <(tail -n 1 "$folder/time.log")
# The build's wall time: the end of the last step in Ninja's log (milliseconds from the build's start).
build_wall="$(awk '!/^#/ && $2 > end { end = $2 } END { printf "%.1f", end / 60000 }' "$build/.ninja_log" 2>/dev/null || echo "?")"
echo "folder: $folder (output in output.log), cores $cpus, exit status $status"
awk -v w="$wall" -v u="$user" -v s="$system" -v b="$build_wall" 'BEGIN {
    printf "wall %.1f min (build %s min), %.1f CPU-minutes (user %.1f, system %.1f)\n", w / 60, b, (u + s) / 60, u / 60, s / 60 }'
echo "load average before: $load_before, after: $load_after"
if [ "$build_only" = 0 ]; then
    echo "slowest test programs:"
    grep -E "Test +#[0-9]+: " "$folder/output.log" | sed -E 's/.*Test +#[0-9]+: ([^ ]+) .* ([0-9.]+) sec$/\2 \1/' \
        | sort -rn | head -n 15 | awk '{ printf "%8.1f s  %s%s\n", $1, $2, ($1 > 300 ? "  (over 5 minutes)" : "") }'
    grep -E "tests passed|tests failed" "$folder/output.log" || true
fi
exit "$status"
