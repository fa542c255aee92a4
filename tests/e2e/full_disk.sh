#!/bin/sh
# full_disk.sh GAME PNG_CHECK SHOTS: the data folder on a small tmpfs that is full. In the real window: the
# deal is refused with the reason on screen and nothing is staked; a pack bought on the desktop store
# (whose record lives outside the full disk, as a phone's store does) is not confirmed and stays pending;
# after space is freed the next start delivers it once; no chip is gained or lost across the restarts.
# Mounting needs root: skipped (exit 77) otherwise (full_disk_setup.sh).
set -eu
. "$(dirname "$(realpath "$0")")/full_disk_setup.sh"

run() { # run NAME: plays $work/NAME.txt in the window; fails on a script failure
    "$game" --data-dir "$data" --store-file "$work/purchases.json" --script "$work/$1.txt" >"$work/$1.log" 2>&1 ||
        { echo "run $1 failed:"; cat "$work/$1.log"; exit 1; }
}

# 1. Saving works: a won round, 1,000 -> 1,100.
printf '{"tac": 1}\n' >"$data/settings.json"
cat >"$work/won.txt" <<'S'
wait 1
shoe SK D9 S9 D8
click betting/bet1/bet3
click gameButton/deal
wait 6
click gameButton/stand
wait 12
expect state GS_IDLE
expect credit 1100
S
run won

# 2. The disk is full: no stake is taken, and the pack is neither confirmed nor lost. (The won round left
# its bet kept, so the table opens on the REBET layout: DEAL is dealregame.)
fill_disk
cat >"$work/full.txt" <<S
wait 1
click betting/bet1/bet3
click gameButton/dealregame
wait 2
expect state GS_IDLE
expect credit 1100
expect msgbox Tablora | Your chips cannot be saved: No space left on device.
screenshot $shots/full_disk_refused.png
click popups/msgbox/okbtn
click top/buy_btn
wait 0.3
click popups/shop/item2/buybtn
wait 0.3
click /StoreSheet/buy
wait 0.3
expect msgbox Shop | Your purchase cannot be saved: No space left on device.\nThe store keeps it and delivers it at the next start.
expect credit 1100
screenshot $shots/full_disk_purchase_pending.png
click popups/msgbox/okbtn
S
run full
grep -q '"receipt"' "$work/purchases.json" || { echo "the purchase is not pending with the store"; exit 1; }

# 3. Space freed: the pending pack is delivered at start, once; the table plays again.
free_disk
cat >"$work/freed.txt" <<S
wait 1.5
expect msgbox Shop | A purchase from before has been added: 6,000 chips.\nThank you.
expect credit 7100
screenshot $shots/full_disk_delivered.png
click popups/msgbox/okbtn
shoe SK D9 S7 DK
click betting/bet1/bet3
click gameButton/dealregame
wait 6
expect credit 7000
click gameButton/stand
wait 12
expect credit 7000
S
run freed

# 4. Nothing more across another restart: the pack was consumed and the lost round stays lost.
cat >"$work/again.txt" <<'S'
wait 1.5
expect active popups/msgbox false
expect credit 7000
S
run again
grep -q '"receipt"' "$work/purchases.json" && { echo "the delivered purchase is still pending"; exit 1; }
for shot in full_disk_refused full_disk_purchase_pending full_disk_delivered; do
    "$check" "$shots/$shot.png" 1366 768 >/dev/null || { echo "bad shot $shot"; exit 1; }
done
echo "full disk: refused, pending, delivered once, 7000 kept"
