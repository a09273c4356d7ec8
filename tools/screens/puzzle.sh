#!/bin/sh
# Renders the puzzle's main screens in a virtual display (xvfb-run): the board in play, a hint page, the
# pause menu and the perfect-clear screen, each a PNG in OUT. With --readme it also writes the small copies
# the README shows (docs/screens/puzzle-*.png).
#
#   tools/screens/puzzle.sh [--readme] [GAME [OUT]]
#
# GAME is a quimbel-puzzle binary whose build has made the pictures (default: the release build of ./dev);
# OUT defaults to build/screens. The screens play stage 3 of area 1 of the puzzle tests' world
# (tests/fixtures/play/world.sql: ground, a crack, a jump pad and a rock on a 6 x 4 board) through
# --play-stage and --moves, each from a fresh data directory, so the guides a new player sees are paged
# through first.
set -eu

readme=0
if [ "${1:-}" = "--readme" ]; then
    readme=1
    shift
fi
root=$(cd "$(dirname "$0")/../.." && pwd)
game=${1:-$root/build/release/quimbel-puzzle}
out=${2:-$root/build/screens}
[ -x "$game" ] || { echo "puzzle.sh: no game binary at $game (build it first, or pass its path)" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "puzzle.sh: xvfb-run is missing (Debian package xvfb)" >&2; exit 2; }
mkdir -p "$out"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
# The world's data scripts: the shipped schema and the fixture rows.
mkdir -p "$work/world/init/1.0.1"
cp "$root/assets/init/version.txt" "$work/world/init/"
cp "$root/assets/init/1.0.1/ddl_0.sql" "$work/world/init/1.0.1/"
cp "$root/tests/fixtures/play/world.sql" "$work/world/init/1.0.1/dml_0.sql"

# name, moves, frames: enough frames for the fade, the guides and the moves, then a moment of the screen.
shoot() {
    mkdir -p "$work/data-$1"
    xvfb-run -a -s "-screen 0 800x1400x24" "$game" --data-dir "$work/data-$1" --assets "$work/world" \
        --ads=reward --play-stage 1:3 --moves "$2" --frames "$3" --screenshot "$out/puzzle-$1.png" >/dev/null
    echo "puzzle.sh: $out/puzzle-$1.png"
}
shoot board R,U 400
shoot hint R,H 700
shoot menu M 500
shoot clear R,U,R,D 800

if [ "$readme" = 1 ]; then
    mkdir -p "$root/docs/screens"
    # Small copies, 240 pixels wide, drawn with cairo (the asset builders' Python has it).
    /usr/bin/python3 - "$out" "$root/docs/screens" <<'PY'
import sys
import cairo
src, dst = sys.argv[1], sys.argv[2]
for name in ("board", "hint", "menu", "clear"):
    image = cairo.ImageSurface.create_from_png(f"{src}/puzzle-{name}.png")
    scale = 240 / image.get_width()
    small = cairo.ImageSurface(cairo.FORMAT_RGB24, 240, round(image.get_height() * scale))
    ctx = cairo.Context(small)
    ctx.scale(scale, scale)
    ctx.set_source_surface(image)
    ctx.get_source().set_filter(cairo.FILTER_BEST)
    ctx.paint()
    small.write_to_png(f"{dst}/puzzle-{name}.png")
    print(f"puzzle.sh: {dst}/puzzle-{name}.png")
PY
fi
