#!/bin/sh
# real_click.sh DEMO [WxH]: starts the demo in the current X display, optionally resizes its window to WxH
# first, clicks its button once with xdotool (a real X pointer event) and passes when the demo counted
# exactly one click.
set -eu
demo=$1
resize=${2:-}
command -v xdotool >/dev/null || { echo "xdotool is not installed (apt-get install xdotool)"; exit 1; }
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$demo" --expect-clicks 1 --timeout 15 >"$out" 2>&1 &
pid=$!
# The demo prints the button's centre in window pixels once its window is up, and again after a resize.
wait_lines() {
    for _ in $(seq 100); do
        [ "$(grep -c '^button ' "$out")" -ge "$1" ] && return 0
        sleep 0.1
    done
    echo "the demo did not report its button"; cat "$out"; exit 1
}
wait_lines 1
win=$(xdotool search --sync --onlyvisible --name '^Tablora$' | head -n 1)
if [ -n "$resize" ]; then
    xdotool windowsize "$win" "${resize%x*}" "${resize#*x}"
    wait_lines 2
fi
set -- $(grep '^button ' "$out" | tail -n 1)
xdotool mousemove --window "$win" "$2" "$3"
sleep 0.2
xdotool click 1
status=0
wait "$pid" || status=$?
cat "$out"
exit "$status"
