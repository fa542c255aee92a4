#!/usr/bin/env bash
# tests/bench/session_memory.sh [BINARY...]: the peak memory of a long headless session, as a player's
# release build runs it (default build-release/tablora). The game plays ROUNDS (default 400) rounds of 10
# chips on the keyboard (deal, decline insurance, one hit now and then, stand), the coach advising every
# decision as it always does; the figure is the maximum resident set size that /usr/bin/time -v reports
# for the whole process, with the rounds the statistics counted. With several binaries the runs take turns
# (RUNS of each, default 3), so a change in the machine's load falls on all of them. A fresh data folder
# each run with the terms accepted and a credit of 1,000,000 (enciphered by the openssl command line
# with the build's key text, as an earlier version's unsealed save: no session runs out of chips); the
# assets are the build's (ASSETS, default the first binary's assets/ folder). On demand; not part of CI.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
(($#)) || set -- "$repo/build-release/tablora"
rounds=${ROUNDS:-400}
runs=${RUNS:-3}
assets=${ASSETS:-$(dirname "$1")/assets}
for game in "$@"; do
    [ -x "$game" ] || { echo "session_memory: no game binary $game" >&2; exit 1; }
done
[ -d "$assets" ] || { echo "session_memory: no assets folder $assets (set ASSETS)" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
key=$(awk 'NR == 1 { printf "%s", $1 }' "$assets/kinfo.txt" | od -An -tx1 | tr -d ' \n') # its first word
credit=$(printf 1000000 | openssl enc -aes-256-cbc -K "$key" -iv 00000000000000000000000000000000 -base64 -A)
{
    echo "wait 1.5"
    echo "key 1"
    for i in $(seq "$rounds"); do
        # Space deals (the first round); later it puts the last bet back, and again, once the stack is on
        # the spot, deals.
        ((i == 1)) && echo "key space" || printf '%s\n' "key space" "wait 1" "key space"
        printf '%s\n' "wait 9" "key n" "wait 3"
        ((i % 3 == 0)) && printf '%s\n' "key h" "wait 2"
        printf '%s\n' "key s" "wait 20"
    done
} >"$tmp/session.txt"

# session BINARY: prints "<peak kB> <rounds counted>" of one session.
session() {
    local data
    data=$(mktemp -d "$tmp/data.XXXXXX")
    printf '{"tac": 1, "uc": "%s"}\n' "$credit" >"$data/settings.json"
    /usr/bin/time -v -o "$tmp/time.txt" "$1" --headless --assets "$assets" --data-dir "$data" \
        --script "$tmp/session.txt" >"$tmp/game.log" 2>&1 || { echo "session_memory: $1 failed" >&2; tail "$tmp/game.log" >&2; exit 1; }
    local kb played
    kb=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$tmp/time.txt")
    played=$("$1" --assets "$assets" --data-dir "$data" --stats | sed -n 's/.*"rounds":\([0-9]*\).*/\1/p')
    echo "$kb ${played:-?}"
    rm -rf "$data"
}

declare -A peaks=() counted=()
for _ in $(seq "$runs"); do
    for game in "$@"; do
        read -r kb played < <(session "$game")
        peaks[$game]="${peaks[$game]:-} $kb"
        counted[$game]="${counted[$game]:-} $played"
    done
done

echo "session memory: $rounds rounds headless, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
for game in "$@"; do
    median=$(echo "${peaks[$game]}" | tr ' ' '\n' | grep . | sort -n |
        awk '{ v[NR] = $1 } END { if (NR) printf "%.1f", v[int((NR + 1) / 2)] / 1024 }')
    mbs=$(echo "${peaks[$game]}" | tr ' ' '\n' | grep . | awk '{ printf "%s%.1f", (NR > 1 ? " " : ""), $1 / 1024 }')
    echo "  $game: $median MB median peak (runs: $mbs; rounds counted:${counted[$game]})"
done
