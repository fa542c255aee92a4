#!/bin/sh
# validate_desktop_files.sh PACKAGING_DIR: the menu entry passes desktop-file-validate (no message at all)
# and the AppStream file has no error (appstreamcli's only warning is that the id is not reverse-DNS).
# Exits 77 (skipped) when desktop-file-validate is not installed.
set -eu
dir=$1
command -v desktop-file-validate >/dev/null || { echo "desktop-file-validate missing (desktop-file-utils)"; exit 77; }
out=$(desktop-file-validate "$dir/tablora.desktop" 2>&1) || { echo "$out"; exit 1; }
[ -z "$out" ] || { echo "$out"; exit 1; }
if command -v appstreamcli >/dev/null; then
    out=$(appstreamcli validate --no-net --no-color "$dir/tablora.metainfo.xml" 2>&1 || true)
    echo "$out"
    if echo "$out" | grep -q '^E:'; then exit 1; fi
fi
echo "desktop files valid"
