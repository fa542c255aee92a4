#!/bin/sh
# rounds.sh GAME COUNT [WRAPPER...]: writes a headless script of COUNT rounds on fixed shoes (a win, a loss,
# a won double, a blackjack, a push, a split with both hands won, insurance bought against a dealer
# blackjack, in turn), each ending idle on its expected credit, and runs GAME on it under WRAPPER (for
# example valgrind) with a fresh data folder. Exit status: the game's (or the wrapper's).
set -eu
game=$1
count=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
credit=100000
deal="click gameButton/deal"
round() { # name delta lines...
    name=$1
    delta=$2
    shift 2
    credit=$((credit + delta))
    echo "# $name"
    for l in "$@"; do
        [ "$l" = DEAL ] && l=$deal
        echo "$l"
    done
    echo "expect state GS_IDLE"
    echo "expect credit $credit"
    deal="click gameButton/dealregame"
}
{
    printf 'tick 2\nclick /TermCanvas/term/checkTerm\nclick /TermCanvas/term/checkCondition\n'
    printf 'click /TermCanvas/term/ok_btn\ntick 2\nexpect active /TermCanvas false\nset credit %s\n' "$credit"
    i=0
    while [ $i -lt "$count" ]; do
        case $((i % 7)) in
        0) round win 125 "shoe SK D9 S9 D8" "click betting/bet1/bet3" "click betting/bet1/bet2" DEAL "wait 6" \
            "click gameButton/stand" "wait 12" ;;
        1) round loss -100 "shoe SK D9 S7 DK" "click betting/bet1/bet3" DEAL "wait 6" "click gameButton/stand" \
            "wait 12" ;;
        2) round double 200 "shoe S6 D9 S5 D7 S8 DK" "click betting/bet1/bet3" DEAL "wait 6" \
            "click gameButton/doubledown" "wait 14" ;;
        3) round blackjack 187 "shoe SA D9 SK D7" "click betting/bet1/bet3" "click betting/bet1/bet2" DEAL \
            "wait 14" ;;
        4) round push 0 "shoe SK D9 S9 HK" "click betting/bet1/bet3" DEAL "wait 6" "click gameButton/stand" \
            "wait 12" ;;
        5) round split 200 "shoe S8 D9 H8 D7 SK C10 D10" "click betting/bet1/bet3" DEAL "wait 6" \
            "click gameButton/split" "wait 3" "click gameButton/stand" "wait 3" "click gameButton/stand" "wait 14" ;;
        6) round insurance 0 "shoe SK DA S9 DK" "click betting/bet1/bet3" DEAL "wait 7" \
            "expect state GS_INSURANCE" "click popups/insurance/yes_btn" "wait 14" ;;
        esac
        i=$((i + 1))
    done
} >"$work/rounds.txt"
"$@" "$game" --headless --data-dir "$work/data" --script "$work/rounds.txt"
echo "$count rounds held, final credit $credit"
