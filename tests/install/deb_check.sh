#!/usr/bin/env bash
# tests/install/deb_check.sh DEB [TARBALL]
#
# Installs the Debian package into a fresh minimal Debian 12 (debootstrap --variant=minbase bookworm) with
# `apt-get install ./tablora_*.deb`, so apt pulls exactly the package's Depends, then runs
#   1. `tablora --headless --frames 60` and a short script as a user whose home is new;
#   2. the menu entry's Exec command (read from the installed .desktop file) in a window on an Xvfb of the
#      host, whose socket is bound in, checking that it stays up and draws, with a screenshot.
# Needs root. TARBALL is a tarball of such a system (default: the cache of scripts/fresh-check,
# /var/cache/tablora-fresh/bookworm-minbase-amd64.tar.gz, read only); without one, debootstrap makes it.
# On demand, not part of ctest.
set -euo pipefail
deb=$(realpath "$1")
tarball=${2:-/var/cache/tablora-fresh/bookworm-minbase-$(dpkg --print-architecture).tar.gz}
mirror=${FRESH_MIRROR:-http://deb.debian.org/debian}
[ "$(id -u)" -eq 0 ] || { echo "deb_check: needs root (mount, chroot)" >&2; exit 1; }
[ -s "$deb" ] || { echo "deb_check: no package $deb" >&2; exit 1; }

work=$(mktemp -d /var/tmp/tablora-debcheck.XXXXXX)
root=$work/root
mkdir "$root"
mounted=()
xvfb=
cleanup() {
    local status=$?
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    local p
    for p in /proc/[0-9]*; do
        [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ] && kill -KILL "${p#/proc/}" 2>/dev/null
    done
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" || true
    done
    if grep -qF " $root/" /proc/self/mountinfo; then
        echo "deb_check: mounts remain under $root; not removing it" >&2
    else
        rm -rf --one-file-system "$work"
    fi
    exit "$status"
}
trap cleanup EXIT

if [ -s "$tarball" ]; then
    tar -C "$root" --numeric-owner -xzf "$tarball"
else
    command -v debootstrap >/dev/null || apt-get install -y -qq debootstrap
    debootstrap --variant=minbase bookworm "$root" "$mirror" >"$work/debootstrap.log"
fi
# A system unpacked into a mktemp folder has a root only its owner may enter.
chmod 755 "$root"
for d in dev dev/pts proc sys; do
    mount --bind "/$d" "$root/$d"
    mounted+=("$root/$d")
done
cp /etc/resolv.conf "$root/etc/resolv.conf"
printf '127.0.0.1\tlocalhost\n' >"$root/etc/hosts"
cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb ${mirror%/debian}/debian-security bookworm-security main
EOF
cp "$deb" "$root/tmp/"
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }

echo "=== apt-get install ./$(basename "$deb")"
in_root sh -c 'apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends ./tmp/'"$(basename "$deb")" >"$work/apt.log" 2>&1 ||
    { tail -n 30 "$work/apt.log"; exit 1; }
grep -E "^(Setting up|Unpacking) tablora" "$work/apt.log" | head -n 2
echo "packages installed in the minimal system: $(in_root dpkg-query -W -f='.\n' | wc -l)"

echo "=== headless run as a new user"
in_root useradd -m player
fail() {
    echo "deb_check: FAIL: $*" >&2
    exit 1
}
in_root su player -c 'cd /tmp && tablora --headless --frames 60' || fail "tablora --headless --frames 60"
echo "tablora --headless --frames 60: exit 0"
in_root su player -c 'printf "wait 1.5\nexpect text top/coin/Text 1,000\nexpect credit 1000\n" >/tmp/s.txt &&
    tablora --headless --script /tmp/s.txt' || fail "scripted headless run"
echo "scripted headless run: exit 0"
in_root su player -c 'test -d ~/.local/share/Tablora/Tablora' || fail "no data folder"
echo "data folder: ~player/.local/share/Tablora/Tablora"

echo "=== the menu entry's command in a window"
desktop=$root/usr/share/applications/tablora.desktop
exec_cmd=$(sed -n 's/^Exec=//p' "$desktop")
icon_name=$(sed -n 's/^Icon=//p' "$desktop")
[ -s "$root/usr/share/icons/hicolor/48x48/apps/$icon_name.png" ] || fail "no icon $icon_name"
echo "Icon=$icon_name found in hicolor"
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
mounted+=("$root/tmp/.X11-unix")
in_root su player -c "DISPLAY=$display $exec_cmd >/tmp/window.log 2>&1 & echo \$! >/tmp/window.pid"
sleep 4
pid=$(cat "$root/tmp/window.pid")
if kill -0 "$pid" 2>/dev/null; then
    echo "Exec=$exec_cmd: running after 4 s"
else
    echo "Exec=$exec_cmd exited:"
    cat "$root/tmp/window.log"
    exit 1
fi
shot=${DEB_CHECK_SHOT:-${TMPDIR:-/tmp}/tablora_deb_check.png}
if command -v import >/dev/null; then
    DISPLAY=$display import -window root "$shot"
    colours=$(convert "$shot" -format '%k' info:)
    echo "screenshot $shot: $colours colours"
    [ "$colours" -gt 100 ] || { echo "the window looks blank"; exit 1; }
fi
kill "$pid" 2>/dev/null || true
echo "log of the windowed run:"
sed 's/^/  /' "$root/tmp/window.log"
echo "deb_check: passed"
