#!/bin/sh
# real_typing.sh TABLORA SCENE SCRIPT [tap X Y]: runs the game windowed on SCENE with SCRIPT (which taps the
# field, waits and then expects the typed text), and types into its window with xdotool meanwhile: real X
# key events through the backend's text input into the focused field. With "tap X Y" the field is tapped
# by a real click at window pixel X, Y instead, and the typing follows the click at once, with no wait:
# the first key must not be lost while the field takes the focus.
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
if [ "${4:-}" = tap ]; then
    sleep 1 # the window maps before the game draws its first frame
    xdotool mousemove --window "$win" "$5" "$6" click 1 type --window "$win" --delay 30 'ana@tablora.example'
else
    sleep 1 # the script taps the field first
    xdotool type --window "$win" --delay 30 'ana@tablora.example'
fi
xdotool key --window "$win" BackSpace
status=0
wait "$pid" || status=$?
exit "$status"
