#!/bin/sh
# real_click.sh DEMO: starts the demo in the current X display, clicks its button once with xdotool (a real
# X pointer event) and passes when the demo counted exactly one click.
set -eu
demo=$1
command -v xdotool >/dev/null || { echo "xdotool is not installed (apt-get install xdotool)"; exit 1; }
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$demo" --expect-clicks 1 --timeout 15 >"$out" 2>&1 &
pid=$!
# The demo prints the button's centre in window pixels once its window is up.
for _ in $(seq 100); do
    grep -q '^button ' "$out" && break
    sleep 0.1
done
set -- $(grep '^button ' "$out")
win=$(xdotool search --sync --onlyvisible --name '^Tablora$' | head -n 1)
xdotool mousemove --window "$win" "$2" "$3"
sleep 0.2
xdotool click 1
status=0
wait "$pid" || status=$?
cat "$out"
exit "$status"
