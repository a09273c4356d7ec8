#!/bin/sh
# The screenshot tour: drives the real desktop game under xvfb-run through the screens a player meets and
# writes each as a PNG in OUT (default docs/screens/tour/, not committed), then a contact sheet of them
# all, docs/screens/tour-contact-sheet.png.
#
#   tools/screens/tour.sh [GAME [OUT]]
#
# GAME is a quimbel-puzzle binary whose build has made the pictures and the content (default: the release
# build of ./dev). The first part plays a first start from a fresh data folder with the input script
# tools/screens/tour/first-run.txt (taps on the pictures the game draws, drags, pinches); the progress it
# makes is the game's own. The second part opens shipped stages of widths 5 to 7 with --play-stage, the
# guide page of a new kind, the hint pages and the pause menu.
set -eu

root=$(cd "$(dirname "$0")/../.." && pwd)
game=${1:-$root/build/release/quimbel-puzzle}
out=${2:-$root/docs/screens/tour}
[ -x "$game" ] || { echo "tour.sh: no game binary at $game (build it first, or pass its path)" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "tour.sh: xvfb-run is missing (Debian package xvfb)" >&2; exit 2; }
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

run() {  # run DATA_DIR ARGS...: the game in a virtual display of a portrait screen
    data=$1
    shift
    # (An AddressSanitizer build: the GL driver's own allocations are not the game's leaks.)
    ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} xvfb-run -a -s "-screen 0 800x1400x24" "$game" --data-dir "$data" --ads=reward "$@" 2>"$work/log" >/dev/null ||
        { cat "$work/log" >&2; echo "tour.sh: the game failed (see above)" >&2; exit 1; }
}

# A first start, then the map.
sed "s#OUT#$out#g" "$root/tools/screens/tour/first-run.txt" >"$work/first-run.txt"
run "$work/first" --script "$work/first-run.txt"
echo "tour.sh: first start and map: done"

# Boards of the shipped areas, each from a fresh data folder: a stage whose kinds were met in the tutorial
# shows its board at once; one with a new kind opens on that kind's guide page.
shoot() {  # shoot NAME AREA:STAGE MOVES FRAMES
    mkdir -p "$work/play-$1"
    run "$work/play-$1" --play-stage "$2" --moves "$3" --frames "$4" --screenshot "$out/$1.png"
    echo "tour.sh: $out/$1.png"
}
shoot puzzle-board-5-wide 1:3 U 300
shoot puzzle-board-6-wide 1:8 U 300
shoot puzzle-board-7-wide 1:29 U 300
shoot puzzle-guide-new-kind 2:30 U 300
shoot puzzle-hint-pages 1:8 H 700
shoot puzzle-menu 1:8 M 500

# The contact sheet: every screen, in the order shot.
/usr/bin/python3 "$root/tools/screens/contact_sheet.py" "$root/docs/screens/tour-contact-sheet.png" \
    --columns 8 --width 96 $(ls -tr "$out"/*.png)
