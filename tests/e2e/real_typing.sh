#!/bin/sh
# real_typing.sh TABLORA SCENE SCRIPT: runs the game windowed on SCENE with SCRIPT (which taps the field,
# waits and then expects the typed text), and types into its window with xdotool meanwhile: real X key
# events through the backend's text input into the focused field.
set -eu
game=$1
scene=$2
script=$3
command -v xdotool >/dev/null || { echo "xdotool is not installed (apt-get install xdotool)"; exit 1; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
"$game" --data-dir "$data" --scene "$scene" --script "$script" &
pid=$!
win=$(xdotool search --sync --onlyvisible --name '^Tablora$' | head -n 1)
sleep 1 # the script taps the field first
xdotool type --window "$win" --delay 30 'ana@tablora.example'
xdotool key --window "$win" BackSpace
status=0
wait "$pid" || status=$?
exit "$status"
