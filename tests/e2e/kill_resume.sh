#!/bin/sh
# kill_resume.sh GAME PNG_CHECK SHOTS: in the real window, the game is killed (SIGKILL) during the player's
# turn, after a hit; started again, it resumes the round where it stood (the same cards, the player's turn
# again), the player stands, and the round settles on the credit it would have reached unkilled.
set -eu
game=$(realpath "$1")
check=$(realpath "$2")
mkdir -p "$3"
shots=$(realpath "$3")
work=$(mktemp -d)
pid=
cleanup() {
    [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/data"
printf '{"tac": 1}\n' >"$work/data/settings.json"
rm -f "$shots/kill_before.png" "$shots/kill_resumed.png" "$shots/kill_settled.png"

# 5 and 6 against the dealer's 9, a hit of 8 makes 19; the dealer stands on 17 (9 and 8): 1,000 -> 1,100.
cat >"$work/first.txt" <<S
wait 1.5
shoe S5 D9 S6 D8 S8
click betting/bet1/bet3
click gameButton/deal
wait 6
expect state GS_PLAYER_STEP
expect credit 900
click gameButton/hit
wait 3
expect state GS_PLAYER_STEP
screenshot $shots/kill_before.png
wait 60
S
"$game" --data-dir "$work/data" --script "$work/first.txt" >"$work/first.log" 2>&1 &
pid=$!
i=0
while [ ! -s "$shots/kill_before.png" ] && [ $i -lt 300 ]; do sleep 0.1; i=$((i + 1)); done
[ -s "$shots/kill_before.png" ] || { echo "the round did not reach the player's turn"; cat "$work/first.log"; exit 1; }
sleep 1 # the shot is written whole; the game waits in the player's turn
kill -9 "$pid"
wait "$pid" 2>/dev/null || true
pid=

cat >"$work/second.txt" <<S
wait 12
expect state GS_PLAYER_STEP
expect credit 900
screenshot $shots/kill_resumed.png
click gameButton/stand
wait 12
expect state GS_IDLE
expect credit 1100
screenshot $shots/kill_settled.png
S
"$game" --data-dir "$work/data" --script "$work/second.txt" >"$work/second.log" 2>&1 ||
    { echo "the resumed round failed:"; cat "$work/second.log"; exit 1; }
grep -q "resuming the round in progress" "$work/second.log" || { echo "no resume logged"; cat "$work/second.log"; exit 1; }
for shot in kill_before kill_resumed kill_settled; do
    "$check" "$shots/$shot.png" 1366 768 >/dev/null || { echo "bad shot $shot"; exit 1; }
done
"$check" --differ "$shots/kill_resumed.png" "$shots/kill_settled.png" >/dev/null
echo "killed in the player's turn, resumed, settled at 1,100"
