# shellcheck shell=sh disable=SC2034 # its variables are for the scripts that source it
# Sourced by full_disk.sh and full_disk_steps.sh with their arguments GAME PNG_CHECK SHOTS: sets game,
# check and shots, and work (a scratch folder) with data (the game's data folder, a 64 KiB tmpfs mounted
# on $work/data); on exit the game left running ($pid, when set) is killed and all of it unmounted and
# removed. fill_disk fills the data folder to its last block, free_disk frees it again.
# Mounting needs root: the test is skipped (exit 77) otherwise.
game=$(realpath "$1")
check=$(realpath "$2")
mkdir -p "$3"
shots=$(realpath "$3")
[ "$(id -u)" -eq 0 ] || { echo "SKIP: mounting a tmpfs needs root"; exit 77; }
work=$(mktemp -d)
data="$work/data"
mkdir -p "$data"
pid=
cleanup() {
    [ -z "$pid" ] || kill -9 "$pid" 2>/dev/null || true
    umount "$data" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
mount -t tmpfs -o size=64k tmpfs "$data" 2>/dev/null || { echo "SKIP: cannot mount a tmpfs here"; exit 77; }

fill_disk() {
    dd if=/dev/zero of="$data/filler" bs=4k 2>/dev/null || true # fails with the disk full, as meant
}
free_disk() {
    rm -f "$data/filler"
}
