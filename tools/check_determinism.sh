#!/usr/bin/env bash
# Runs every asset generator twice into two fresh folders and compares the outputs byte for byte.
# Usage: check_determinism.sh <gen_cards> <gen_chips> <gen_ui> <gen_sounds> <contact_sheet> <font dir>
set -euo pipefail
if [ $# -ne 6 ]; then
  echo "usage: $0 <gen_cards> <gen_chips> <gen_ui> <gen_sounds> <contact_sheet> <font dir>" >&2
  exit 2
fi
cards=$1 chips=$2 ui=$3 sounds=$4 sheet=$5 fonts=$6
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

generate() { # <folder>: the generators run in parallel, as the build runs them
  local out=$1
  mkdir -p "$out/assets"
  "$cards" "$out/assets" "$fonts" &
  local p1=$!
  "$chips" "$out/assets" "$fonts" &
  local p2=$!
  "$ui" "$out/assets" "$fonts" &
  local p3=$!
  "$sounds" "$out/assets" &
  local p4=$!
  wait $p1 && wait $p2 && wait $p3 && wait $p4
  "$sheet" "$out/assets" "$out/contact_sheet.png" "$fonts"
}

start=$(date +%s.%N)
generate "$work/a"
end=$(date +%s.%N)
generate "$work/b"
seconds=$(echo "$end - $start" | bc -l 2>/dev/null || awk "BEGIN{print $end - $start}")
count=$(find "$work/a" -type f | wc -l)
echo "generated $count files in ${seconds}s"

if ! diff -r -q "$work/a" "$work/b"; then
  echo "FAIL: two generations differ" >&2
  exit 1
fi
if [ "$count" -lt 150 ]; then
  echo "FAIL: only $count files generated" >&2
  exit 1
fi
echo "OK: both generations are byte-identical"
