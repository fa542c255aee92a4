#!/bin/sh
# error_window.sh TABLORA SHOT: a windowed start that cannot run (HOME empty, so no data folder) shows its
# error in a message window titled Tablora, not only on stderr. The window is photographed (SHOT), closed
# with a real Return key, and the game then exits with status 1 having made no folder.
set -eu
game=$1
shot=$2
command -v xdotool >/dev/null || { echo "xdotool is not installed (apt-get install xdotool)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
HOME= XDG_DATA_HOME= "$game" >"$work/out.txt" 2>&1 &
pid=$!
# SDL names its message window in UTF-8 only, which xdotool's name search does not read: ask xwininfo.
win=
for _ in $(seq 100); do
    win=$(xwininfo -name Tablora 2>/dev/null | awk '/Window id/ {print $4}') && [ -n "$win" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
done
[ -n "$win" ] || { echo "no message window"; cat "$work/out.txt"; kill "$pid" 2>/dev/null; exit 1; }
sleep 0.5 # let it draw
import -window "$win" "$shot"
xdotool mousemove --window "$win" 10 10 # no window manager: the keyboard follows the pointer
xdotool key Return
status=0
timeout 20 sh -c "while kill -0 $pid 2>/dev/null; do sleep 0.1; done" || { echo "still running"; kill "$pid"; exit 1; }
wait "$pid" || status=$?
cat "$work/out.txt"
[ "$status" -eq 1 ] || { echo "exit status $status, expected 1"; exit 1; }
grep -q "no data folder (HOME is" "$work/out.txt" || { echo "no log line"; exit 1; }
[ -z "$(ls -A "$work" | grep -v out.txt)" ] || { echo "a folder was made"; ls -A "$work"; exit 1; }
[ ! -e /.local/share/Tablora ] || [ -n "${TABLORA_ROOT_HAD_ONE:-}" ] || { echo "a folder at the root"; exit 1; }
