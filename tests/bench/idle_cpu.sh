#!/bin/sh
# idle_cpu.sh [BINARY [ARGS...]]: runs BINARY (default: the SDL backend demo in build/) in a window under
# Xvfb, lets it settle, then reports the CPU time it used over a 10 s still screen as a percentage of one
# core, from utime + stime in /proc/<pid>/stat. Target: under 1 %.
#   IDLE_SECONDS (default 10) and IDLE_WARMUP (default 2) change the timing; IDLE_MAX (default 1) is the
#   percentage above which the script exits 1.
set -eu
repo=$(cd "$(dirname "$0")/../.." && pwd)
if [ "${IDLE_CPU_INNER:-}" != 1 ]; then
    [ $# -gt 0 ] || set -- "$repo/build/tests/e2e/sdl_demo"
    command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (apt-get install xvfb)"; exit 1; }
    IDLE_CPU_INNER=1 exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$@"
fi

seconds=${IDLE_SECONDS:-10}
warmup=${IDLE_WARMUP:-2}
max=${IDLE_MAX:-1}
hz=$(getconf CLK_TCK)
log=$(mktemp)
trap 'rm -f "$log"' EXIT

"$@" >"$log" 2>&1 &
pid=$!
# Fields 14 and 15 of /proc/<pid>/stat (after the parenthesised name, which may hold spaces).
cpu_ticks() { sed 's/^.*) //' "/proc/$pid/stat" | awk '{ print $12 + $13 }'; }

sleep "$warmup"
kill -0 "$pid" 2>/dev/null || { echo "$1 exited early:"; cat "$log"; exit 1; }
t0=$(cpu_ticks)
sleep "$seconds"
kill -0 "$pid" 2>/dev/null || { echo "$1 exited early:"; cat "$log"; exit 1; }
t1=$(cpu_ticks)
rss=$(awk '/VmRSS/ { print $2 " " $3 }' "/proc/$pid/status")
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true

pct=$(awk -v d=$((t1 - t0)) -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.2f", d * 100 / (hz * s) }')
echo "idle CPU: $pct % of one core over ${seconds} s ($((t1 - t0)) ticks at $hz Hz), resident $rss: $*"
awk -v p="$pct" -v m="$max" 'BEGIN { exit !(p < m) }'
