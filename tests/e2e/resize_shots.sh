#!/bin/sh
# resize_shots.sh GAME PNG_CHECK SHOT_DIR DATA_DIR: starts the game in the current X display with a ten-digit
# credit, resizes its running window to 800x600, 1560x720 and 1024x768 with xdotool (real X resizes, as a
# player's drag), and has the game screenshot each size once it has seen it. Every shot must be of the new
# size, fitted, with the top bar on the window's top edge (png_check --top-bar).
set -eu
game=$1
check=$2
shots=$3
data=$4
command -v xdotool >/dev/null || { echo "xdotool is not installed (apt-get install xdotool)"; exit 1; }
mkdir -p "$shots"
rm -rf "$data"
script=$(mktemp)
out=$(mktemp)
trap 'rm -f "$script" "$out"' EXIT
sizes="800x600 1560x720 1024x768"
{
    echo "set credit 9999999999"
    for size in $sizes; do
        echo "wait screen $size"
        echo "wait 1.2"
        echo "expect text top/coin/Text 9,999,999,999"
        echo "screenshot $shots/resize_$size.png"
    done
} >"$script"
for size in $sizes; do rm -f "$shots/resize_$size.png"; done
"$game" --window 1366x768 --data-dir "$data" --script "$script" >"$out" 2>&1 &
pid=$!
win=$(xdotool search --sync --onlyvisible --name '^Tablora$' | head -n 1)
for size in $sizes; do
    xdotool windowsize "$win" "${size%x*}" "${size#*x}"
    for _ in $(seq 100); do
        [ -s "$shots/resize_$size.png" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
done
status=0
wait "$pid" || status=$?
cat "$out"
[ "$status" -eq 0 ] || exit "$status"
for size in $sizes; do
    "$check" "$shots/resize_$size.png" "${size%x*}" "${size#*x}" --top-bar
done
