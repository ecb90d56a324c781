#!/usr/bin/env bash
# Measures what a cold build of the test command costs: CPU seconds (user + system) of every compile
# and link step, summed by kind, and of the whole build (with moc, rcc and the generators).
# The build runs in its own folder, without the compiler cache, at low priority:
#   scripts/build-cost.sh [build-dir] [target...]     (default: build/cost, every target)
# JOBS sets the parallel jobs (default 3). A subset of targets (the module library and two test
# programs, say) keeps the run short on a shared machine; scale it up by the step counts printed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath -m "${1:-$root/build/cost}")"
shift || true
mkdir -p "$build"
log="$build/cpu-steps.log"
rm -f "$log"
# Each compile and link step runs through this launcher, which appends "user system output" to the log.
launcher="$build/cpu-step"
cat > "$launcher" <<'EOF'
#!/usr/bin/env bash
out=? prev=
for arg in "$@"; do
    [ "$prev" = -o ] && out=$arg
    prev=$arg
done
exec /usr/bin/time -a -o "$ECS_CPU_LOG" -f "%U %S $out" "$@"
EOF
chmod +x "$launcher"
export CCACHE_DISABLE=1 ECS_CPU_LOG="$log"
# The launcher takes the compiler cache's place (CCACHE_PROGRAM) and wraps the links too.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DECS_SANITIZE=ON -DECS_BUILD_BENCH=OFF \
    -DCCACHE_PROGRAM="$launcher" -DCMAKE_CXX_LINKER_LAUNCHER="$launcher" > "$build/configure.log"
targets=()
for target in "$@"; do targets+=(--target "$target"); done
/usr/bin/time -o "$build/cpu-total.log" -f "%U %S %e" \
    nice cmake --build "$build" -j "${JOBS:-3}" "${targets[@]}" > "$build/build.log"
awk -v total="$(cat "$build/cpu-total.log")" '
    function kind(out) {
        if (out ~ /\.gch$/) return "precompiled headers"
        if (out ~ /^bin\// || out !~ /\.o$/) return "links"
        if (out ~ /^tests\//) return "test objects"
        return "module and stand-in objects"
    }
    { k = kind($3); cpu[k] += $1 + $2; n[k]++; steps += $1 + $2 }
    END {
        for (k in cpu) printf "%-28s %4d steps %8.1f CPU-min\n", k, n[k], cpu[k] / 60
        split(total, t, " ")
        printf "%-28s %13s %8.1f CPU-min\n", "moc, rcc, generators, cmake", "", (t[1] + t[2] - steps) / 60
        printf "%-28s %13s %8.1f CPU-min (user %.1f, system %.1f), wall %.1f min\n", "whole build", "",
            (t[1] + t[2]) / 60, t[1] / 60, t[2] / 60, t[3] / 60
    }' "$log"
