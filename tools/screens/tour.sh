#!/bin/sh
# The screenshot tour: drives the real desktop game under xvfb-run through the screens a player meets and
# writes each as a PNG in OUT (default docs/screens/tour/, not committed), then a contact sheet of them
# all, docs/screens/tour-contact-sheet.png, and a row of five for the README, docs/screens/tour-highlights.png.
#
#   tools/screens/tour.sh [GAME [OUT]]
#
# GAME is a quimbel-puzzle binary whose build has made the pictures and the content, with the journey
# (quimbel-journey) built beside it in tools/journey/ (default: the release build of ./dev). Every
# progress the screens need is the game's own: a first start played by an input script of taps on the
# pictures the game draws (tools/screens/tour/*.txt, run with --script); players part-way and at the end
# of the game, played there by the journey; hearts spent by plays of --play-stage. The journey's clock is
# set a month back, so the hearts and the daily draw it stores lie in the past for the real game.
set -eu

root=$(cd "$(dirname "$0")/../.." && pwd)
game=${1:-$root/build/release/quimbel-puzzle}
out=${2:-$root/docs/screens/tour}
journey=$(dirname "$game")/tools/journey/quimbel-journey
data_tool=$(dirname "$game")/tools/quimbel-data/quimbel-data
[ -x "$game" ] || { echo "tour.sh: no game binary at $game (build it first, or pass its path)" >&2; exit 2; }
[ -x "$journey" ] || { echo "tour.sh: no journey at $journey (build the quimbel-journey target)" >&2; exit 2; }
[ -x "$data_tool" ] || { echo "tour.sh: no quimbel-data at $data_tool (build its target)" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "tour.sh: xvfb-run is missing (Debian package xvfb)" >&2; exit 2; }
mkdir -p "$out"
out=$(cd "$out" && pwd)
rm -f "$out"/*.png
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
started=$(date +%s)

fail() {  # fail LOG WHAT
    cat "$1" >&2
    echo "tour.sh: $2 failed (see above)" >&2
    exit 1
}

run() {  # run DATA_DIR ARGS...: the game in a virtual display of a portrait screen
    data=$1
    shift
    # (An AddressSanitizer build: the GL driver's own allocations are not the game's leaks.)
    ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} xvfb-run -a -s "-screen 0 800x1400x24" "$game" --data-dir "$data" \
        "$@" 2>"$work/log" >/dev/null || fail "$work/log" "the game"
}

script() {  # script NAME DATA_DIR ADS [ARGS...]: plays tools/screens/tour/NAME.txt, its shots going to OUT
    name=$1 data=$2 ads=$3
    shift 3
    sed "s#OUT#$out#g" "$root/tools/screens/tour/$name.txt" >"$work/$name.txt"
    run "$data" --ads="$ads" "$@" --script "$work/$name.txt"
    echo "tour.sh: $name: done"
}

walk() {  # walk DATA_DIR ARGS...: the journey, headless, into a fresh data folder
    data=$1
    shift
    "$journey" --data-dir "$data" --days-ago 30 "$@" >"$data.log" 2>&1 || fail "$data.log" "the journey"
}

# The whole game played by the journey, meanwhile (it takes no display and under a minute).
walk "$work/end" &
end_walk=$!

# A first start, then the map, its dialogs and the area selector. The database is made first, as the
# title makes it on the first tap: the script counts frames, and the title's making it on a worker
# thread would take a varying number of them on a busy machine.
"$data_tool" bootstrap --data-dir "$work/first" >"$work/log" 2>&1 || fail "$work/log" "making the database"
script first-run "$work/first" reward

# Boards of the shipped areas, each from a fresh data folder: a stage whose kinds were met in the tutorial
# shows its board at once; one with a new kind opens on that kind's guide page, which the first move
# pages through and closes (so the 8-wide board is shot later). Then a clear with a spare move, a
# failure (the step count spent off the plate), and the hint's dialogs.
shoot() {  # shoot NAME AREA:STAGE MOVES FRAMES
    data=$work/play-$1
    mkdir -p "$data"
    run "$data" --ads=reward --play-stage "$2" --moves "$3" --frames "$4" --screenshot "$out/$1.png"
    echo "tour.sh: $out/$1.png"
}
shoot puzzle-board-5-wide 1:3 U 300
shoot puzzle-board-6-wide 1:8 U 300
shoot puzzle-board-7-wide 1:29 U 300
shoot puzzle-board-8-wide 3:20 U 700
shoot puzzle-guide-new-kind 2:30 U 300
shoot puzzle-hint-pages 1:8 H 700
shoot puzzle-menu 1:8 M 500
shoot puzzle-clear 1:3 R,L,D,R,U 700
shoot puzzle-failure 1:3 L,R,L,R,L,R,L,R,L 1000
mkdir -p "$work/puzzle-dialogs"
script puzzle-dialogs "$work/puzzle-dialogs" reward --play-stage 1:3

# A player who has just cleared stage 3 of area 1: a talk's notice, the first lock opened, a capsule drawn.
walk "$work/part" --stop-after 1:3
cp -r "$work/part" "$work/no-hearts"
cp -r "$work/part" "$work/video-error"
script lock-and-capsule "$work/part" reward

# The same player out of hearts: five plays that end without a clear, each taking its heart.
for data in "$work/no-hearts" "$work/video-error"; do
    for i in 1 2 3 4 5; do
        "$game" --headless --data-dir "$data" --play-stage 1:3 --moves D >/dev/null 2>"$work/log" ||
            fail "$work/log" "spending a heart"
    done
done
script no-hearts "$work/no-hearts" reward
script video-error "$work/video-error" noload

# The end of the game: the map, the selector, the collection and talks replayed from it.
wait "$end_walk" || exit 1
script end "$work/end" reward

# The contact sheet: every screen, in the order shot; and a row of a few for the README.
sheet="/usr/bin/python3 $root/tools/screens/contact_sheet.py"
$sheet "$root/docs/screens/tour-contact-sheet.png" --columns 8 --width 110 $(ls -tr "$out"/*.png)
$sheet "$root/docs/screens/tour-highlights.png" --columns 5 --width 180 "$out/map-lock-opening.png" \
    "$out/map-dialog-thanks.png" "$out/gacha-capsule-out.png" "$out/talk-frame-2-shout.png" \
    "$out/collection-detail.png"
echo "tour.sh: $(ls "$out"/*.png | wc -l) screens in $(($(date +%s) - started)) s"
