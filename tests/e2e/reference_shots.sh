#!/bin/sh
# reference_shots.sh GAME PNG_CHECK REFERENCE_DIR SHOT_DIR WIDTHxHEIGHT: plays the main scenes in the real
# window of the current X display (betting, a dealt round, a split, a settled round, each popup, the table
# screen, the terms of a first launch), screenshots each once it stands still, and compares every still
# shot with its reference image REFERENCE_DIR/WIDTHxHEIGHT/NAME.png (png_check --compare: at most 0.3 % of
# the pixels differ). A failing shot leaves NAME.diff.png beside it in SHOT_DIR. A layout change therefore
# fails here until a person has looked at the new shots and accepts them: TABLORA_ACCEPT_SHOTS=1 copies
# them over the references (then commit the images).
set -eu
game=$1
check=$2
refs=$3/$5
shots=$4/$5
size=$5
mkdir -p "$shots"
data=$(mktemp -d)
script=$(mktemp)
trap 'rm -rf "$data" "$script"' EXIT

run() { # run NAME: the game on a fresh data folder, the script in $script
    "$game" --window "$size" --data-dir "$data/$1" --script "$script" >"$shots/$1.log" 2>&1 || {
        cat "$shots/$1.log"
        echo "the $1 run failed"
        exit 1
    }
}

# The table, its rounds and its popups, from a returning player's table (terms accepted).
mkdir -p "$data/table"
printf '{"tac": 1, "snd": 0}\n' >"$data/table/settings.json"
cat >"$script" <<SCRIPT
set credit 5000
wait 1.5
click betting/bet1/bet3
wait 1.2
screenshot $shots/betting.png
shoe S10 D9 H7 C8 D4
click gameButton/deal
wait 6.5
expect state GS_PLAYER_STEP
screenshot $shots/dealt.png
click gameButton/stand
wait 2.1
screenshot $shots/settlement.png
wait 8
expect state GS_IDLE
click gameButton/clearregame
click betting/bet1/bet3
shoe S8 D7 H8 C9 D2 S3 H10 C10
click gameButton/dealregame
wait 6.5
click gameButton/split
wait 4
screenshot $shots/split.png
click gameButton/stand
wait 2
click gameButton/stand
wait 12
expect state GS_IDLE
wait 1
click top/menu_btn
wait 0.5
screenshot $shots/setting.png
click popups/setting/rulesbtn
wait 0.5
screenshot $shots/rules.png
key back
key back
click top/buy_btn
wait 0.5
screenshot $shots/shop.png
key back
click top/menu_btn
click popups/setting/supportbtn
type popups/support/InputFieldEmail ana@tablora.com
wait 0.5
screenshot $shots/support.png
key back
key back
wait 0.5
screenshot $shots/quit.png
key back
click tableplaque
click popups/tables/table1
wait 0.5
screenshot $shots/tables.png
key back
click gameButton/clearregame
click betting/bet1/bet3
shoe S9 DA H7 C9
click gameButton/dealregame
wait 7
expect active popups/insurance true
screenshot $shots/insurance.png
SCRIPT
run table

# The accessibility settings: the four-colour deck with the 200 % corners, texts at 200 %, a dealt round
# holding every suit and the settings' accessibility page.
mkdir -p "$data/access"
printf '{"tac": 1, "snd": 0, "deck4": 1, "text_scale": 200}\n' >"$data/access/settings.json"
cat >"$script" <<SCRIPT
wait 1.5
click betting/bet1/bet3
shoe SK D9 H2 C8 C3
click gameButton/deal
wait 6.5
expect state GS_PLAYER_STEP
screenshot $shots/access-dealt.png
click gameButton/hit
wait 2
screenshot $shots/access-hit.png
click gameButton/stand
wait 12
expect state GS_IDLE
click top/menu_btn
click popups/setting/accessbtn
wait 0.5
screenshot $shots/access-settings.png
SCRIPT
run access

# The decision drill: a verdict on 11 against a 6 stood on, then three cards to decide on.
mkdir -p "$data/drill"
printf '{"tac": 1, "snd": 0}\n' >"$data/drill/settings.json"
cat >"$script" <<SCRIPT
wait 1.5
click top/menu_btn
click popups/setting/drillbtn
drill C5 H6 D6
key s
wait 0.1
drill S2 H3 C4 D6
wait 0.5
expect text popups/setting/drill/tally Right 0 of 1: hard 0 of 1, soft 0 of 0, pairs 0 of 0
screenshot $shots/drill.png
SCRIPT
run drill

# A first launch: the terms dialog.
mkdir -p "$data/terms"
printf '{"snd": 0}\n' >"$data/terms/settings.json"
cat >"$script" <<SCRIPT
wait 1.5
screenshot $shots/terms.png
SCRIPT
run terms

status=0
for shot in "$shots"/*.png; do
    name=$(basename "$shot" .png)
    # The settled round is a moment of a moving scene (chips in flight, both counters running): it is
    # shot for looking at, not compared.
    case $name in *.diff | settlement) continue ;; esac
    if [ "${TABLORA_ACCEPT_SHOTS:-0}" = 1 ]; then
        mkdir -p "$refs"
        cp "$shot" "$refs/$name.png"
        echo "accepted $refs/$name.png"
        continue
    fi
    rm -f "$shots/$name.diff.png"
    if [ ! -f "$refs/$name.png" ]; then
        echo "no reference for $name at $size: look at $shot, then TABLORA_ACCEPT_SHOTS=1"
        status=1
        continue
    fi
    "$check" --compare "$refs/$name.png" "$shot" "$shots/$name.diff.png" || status=1
done
exit $status
