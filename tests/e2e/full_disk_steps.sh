#!/bin/sh
# full_disk_steps.sh GAME PNG_CHECK SHOTS: in the real window, the disk fills during a round (the data folder
# on a small tmpfs, filled while the table waits); a hit, and an insurance answer, whose journal cannot be
# written are refused on screen ("Your chips cannot be saved"), no card shown and no stake taken in memory
# only. The game is then killed, space freed, and started again: the round resumes as storage holds it,
# before the refused step, and the credit is what the refused step leaves.
# Mounting needs root: skipped (exit 77) otherwise (full_disk_setup.sh).
set -eu
. "$(dirname "$(realpath "$0")")/full_disk_setup.sh"

wait_for() { # wait_for FILE: until the game wrote that screenshot (30 s at most)
    i=0
    while [ ! -s "$1" ] && [ $i -lt 300 ]; do sleep 0.1; i=$((i + 1)); done
    [ -s "$1" ] || { echo "the game did not reach $(basename "$1")"; cat "$work/first.log"; exit 1; }
    sleep 0.5 # the shot is written whole
}

# scenario NAME SHOE STEP CHECKS RESUME: plays to the step, fills the disk, takes the step (refused), is
# killed; then, with space again, resumes and finishes.
scenario() {
    name=$1
    rm -f "$data/settings.json" "$data/settings.json.copy" "$data/filler"
    printf '{"tac": 1}\n' >"$data/settings.json"
    ready="$shots/full_${name}_ready.png"
    refused="$shots/full_${name}_refused.png"
    rm -f "$ready" "$refused"
    cat >"$work/first.txt" <<S
wait 1.5
shoe $2
click betting/bet1/bet3
click gameButton/deal
wait 6
$4
expect credit 900
screenshot $ready
wait 3
$3
wait 1.5
expect msgbox Tablora | Your chips cannot be saved: No space left on device.
$4
expect credit 900
screenshot $refused
wait 60
S
    "$game" --data-dir "$data" --script "$work/first.txt" >"$work/first.log" 2>&1 &
    pid=$!
    wait_for "$ready"
    fill_disk
    wait_for "$refused"
    kill -9 "$pid"
    wait "$pid" 2>/dev/null || true
    pid=
    grep -q "refused: the round's journal cannot be saved" "$work/first.log" ||
        { echo "$name: no refusal logged"; cat "$work/first.log"; exit 1; }
    free_disk
    printf 'wait 5\n%s\n' "$5" >"$work/second.txt"
    "$game" --data-dir "$data" --script "$work/second.txt" >"$work/second.log" 2>&1 ||
        { echo "$name: the resumed round failed:"; cat "$work/second.log"; exit 1; }
    for shot in "$ready" "$refused"; do
        "$check" "$shot" 1366 768 >/dev/null || { echo "bad shot $shot"; exit 1; }
    done
    "$check" --differ "$ready" "$refused" >/dev/null
}

# 5 and 6 against the dealer's 9 and 8: the refused hit would have drawn the 8 (19, a win); resumed before
# it, standing on 11 loses: 1,000 -> 900.
scenario hit "S5 D9 S6 D8 S8" "click gameButton/hit" "expect state GS_PLAYER_STEP" \
    "expect state GS_PLAYER_STEP
expect credit 900
click gameButton/stand
wait 12
expect state GS_IDLE
expect credit 900"

# 19 against an ace up (a 7 in the hole): Yes to insurance refused, the offer stands again; resumed at the
# offer with nothing insured, No and stand win: 1,000 -> 1,100.
scenario insurance "SK DA S9 D7" "click popups/insurance/yes_btn" \
    "wait 2
expect state GS_INSURANCE
expect active popups/insurance true" \
    "expect state GS_INSURANCE
expect credit 900
wait 3
expect active popups/insurance true
click popups/insurance/no_btn
wait 3
click gameButton/stand
wait 12
expect state GS_IDLE
expect credit 1100"
echo "full disk during a round: hit and insurance refused on screen; resumed before them"
