#!/bin/sh
# installed_game.sh CMAKE BUILD_DIR: installs the build into a temporary prefix, checks the layout (binary,
# assets with the generated art and sound, fonts, key resource, menu entry, icons at their sizes), moves
# the prefix elsewhere and runs the installed game headless from an unrelated working directory: a fixed
# number of frames, then a short script. Without its installed assets the game must refuse to start, which
# shows that the run above used them.
set -eu
cmake=$1
build=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

"$cmake" --install "$build" --prefix "$tmp/first" >"$tmp/install.log" || { cat "$tmp/install.log"; fail "install"; }
# The prefix is relocatable: the binary finds its assets from its own place.
mv "$tmp/first" "$tmp/prefix"
p=$tmp/prefix
a=$p/share/tablora/assets

[ -x "$p/bin/tablora" ] || fail "no executable bin/tablora"
for f in kinfo.txt fonts/DejaVuSans.ttf fonts/DejaVuSans-Bold.ttf fonts/fallback.ttf store/products.json scenes/table.json Blackjack/cardclip.json \
    Blackjack/gamesprite/card/SA.png Blackjack/gamesprite/card/back.png Blackjack/uisprite/betting/chip10.png \
    Blackjack/sound/bg.wav share/applications/tablora.desktop share/metainfo/tablora.metainfo.xml; do
    case $f in
    share/*) path=$p/$f ;;
    *) path=$a/$f ;;
    esac
    [ -s "$path" ] || fail "missing $path"
done
cmp "$build/assets/kinfo.txt" "$a/kinfo.txt" || fail "installed key resource differs from the build's"
# Every icon is a PNG of its folder's size (width and height are the big-endian words at bytes 16 and 20).
for n in 16 24 32 48 64 128 256 512; do
    icon=$p/share/icons/hicolor/${n}x${n}/apps/tablora.png
    [ -s "$icon" ] || fail "missing $icon"
    dims=$(od -An -tu1 -j16 -N8 "$icon" | awk '{ print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8 }')
    [ "$dims" = "${n}x${n}" ] || fail "$icon is $dims"
done

mkdir "$tmp/elsewhere" "$tmp/home"
cd "$tmp/elsewhere"
# The default data folder is SDL's preference path under the user's home.
env -u XDG_DATA_HOME HOME="$tmp/home" "$p/bin/tablora" --headless --frames 120 --log "$tmp/frames.log" ||
    { cat "$tmp/frames.log"; fail "installed game did not run 120 frames"; }
[ -d "$tmp/home/.local/share/Tablora/Tablora" ] || fail "no data folder under the home's .local/share"
if grep -i "error\|not found" "$tmp/frames.log"; then fail "errors in the installed game's log"; fi

printf 'wait 1.5\nexpect text top/coin/Text 1,000\nexpect credit 1000\n' >"$tmp/script.txt"
"$p/bin/tablora" --headless --data-dir "$tmp/data" --script "$tmp/script.txt" --log "$tmp/script.log" ||
    { cat "$tmp/script.log"; fail "script in the installed game"; }

mv "$a" "$tmp/assets-away"
if "$p/bin/tablora" --headless --frames 10 --data-dir "$tmp/data" >"$tmp/noassets.log" 2>&1; then
    fail "the installed game started without its assets"
fi
echo "installed game runs from $p"
