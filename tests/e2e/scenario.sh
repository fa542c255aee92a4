#!/bin/sh
# scenario.sh GAME PNG_CHECK SUPPORT_SERVER SCENARIO SHOTS: plays one whole-game scenario (a script of
# tests/e2e/scenarios/) in the real window of the current X display, in real time, on a fresh data folder.
# Passes when the game exits 0 (every line held), every screenshot is a picture of the window's size (not
# blank), each "differ" pair shows a changed scene, and the support server got what the scenario names.
# Lines starting "#!" in the scenario direct this driver; "@SHOTS@" in its lines is the shot folder:
#   #! args ARG...            more game options (--window WxH, --store scripted, ...)
#   #! env VAR=VALUE...       the game's environment (SDL_AUDIODRIVER=alsa AUDIODEV=none: no sound card)
#   #! log TEXT               the game's output holds TEXT (a log line the scenario is about)
#   #! terms accepted         the data folder starts with the terms accepted (not a first launch)
#   #! https                  a local HTTPS support server (test certificate made here by openssl); the
#                             game posts the support form to it and trusts only that certificate
#   #! request FIELD VALUE    the last form the server got has FIELD = VALUE (VALUE: the rest of the line)
#   #! key SECONDS KEY        xdotool presses KEY in the game's window SECONDS after it is shown
#   #! tap SECONDS X Y        xdotool clicks the window at pixel X Y, SECONDS after it is shown (each tap
#                             line counts from that moment, after any key lines)
#   #! differ A B [PERCENT]   shots A.png and B.png differ at PERCENT % of the picture or more (0.5 by
#                             default): the scene changed between them
set -eu
game=$(realpath "$1")
check=$(realpath "$2")
server=$(realpath "$3")
scenario=$(realpath "$4")
mkdir -p "$5"
shots=$(realpath "$5")
name=$(basename "$scenario" .txt)
work=$(mktemp -d)
server_pid=
game_pid=
cleanup() {
    for p in $game_pid $server_pid; do
        kill "$p" 2>/dev/null || true
        wait "$p" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT
directive() { sed -n "s/^#! $1 //p" "$scenario"; }
has() { grep -q "^#! $1\$" "$scenario"; }

args=$(directive args)
size=$(printf '%s\n' "$args" | sed -n 's/.*--window \([0-9]*x[0-9]*\).*/\1/p')
[ -n "$size" ] || size=1366x768
mkdir -p "$work/data"
if has "terms accepted"; then printf '{"tac": 1}\n' >"$work/data/settings.json"; fi
net=
if has https; then
    "$(dirname "$server")/make_test_certs.sh" "$work"
    printf '200\n{"result":"success"}' >"$work/reply"
    python3 "$server" "$work/server.pem" "$work/server.key" "$work/port" "$work/requests.jsonl" "$work/reply" &
    server_pid=$!
    i=0
    while [ ! -f "$work/port" ] && [ $i -lt 500 ]; do sleep 0.02; i=$((i + 1)); done
    net="--support-endpoint 127.0.0.1:$(cat "$work/port") --ca-file $work/ca.pem"
fi

sed "s|@SHOTS@|$shots|g" "$scenario" >"$work/script.txt"
for shot in $(sed -n 's|^screenshot @SHOTS@/||p' "$scenario"); do rm -f "$shots/$shot"; done

start=$(date +%s.%N)
# shellcheck disable=SC2086 # args and net are option lists
env $(directive env) "$game" --data-dir "$work/data" $args $net --script "$work/script.txt" >"$work/out" 2>&1 &
game_pid=$!
directive key | while read -r at key; do
    win=$(xdotool search --sync --onlyvisible --name '^Tablora$' | head -n 1)
    sleep "$at"
    xdotool key --window "$win" "$key"
done
if [ -n "$(directive tap)" ]; then
    win=$(xdotool search --sync --onlyvisible --name '^Tablora$' | head -n 1)
    shown=$(date +%s.%N)
    directive tap | while read -r at x y; do
        left=$(echo "$shown + $at - $(date +%s.%N)" | bc)
        case $left in -* | 0) ;; *) sleep "$left" ;; esac
        xdotool mousemove --window "$win" "$x" "$y" click 1
    done
fi
status=0
wait "$game_pid" || status=$?
game_pid=
cat "$work/out"
echo "$name: game exited with $status after $(echo "$(date +%s.%N) - $start" | bc | cut -c1-5) s"
[ "$status" -eq 0 ] || exit 1
directive log | while read -r text; do
    grep -qF -- "$text" "$work/out" || { echo "$name: the log lacks \"$text\""; exit 1; }
done

for shot in $(sed -n 's|^screenshot @SHOTS@/||p' "$scenario"); do
    "$check" "$shots/$shot" "${size%x*}" "${size#*x}"
done
directive differ | while read -r a b pct; do
    "$check" --differ "$shots/$a.png" "$shots/$b.png" ${pct:-0.5}
done
if has https || [ -n "$(directive request)" ]; then
    directive request | python3 -c '
import json, sys
got = [json.loads(l) for l in open(sys.argv[1], encoding="utf-8")]
assert got, "the support server got no request"
last = dict(got[-1]["fields"])
assert got[-1]["path"] == "/sm", got[-1]
for line in sys.stdin.read().splitlines():
    field, _, value = line.partition(" ")
    assert last.get(field) == value, f"{field}: {last.get(field)!r}, expected {value!r}"
print(f"support server: {len(got)} request(s), the last as expected")
' "$work/requests.jsonl"
fi
echo "$name: passed"
