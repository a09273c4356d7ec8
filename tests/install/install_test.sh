#!/bin/sh
# The game as a player gets it. Installs a build into a temporary root (DESTDIR, prefix /usr) and checks
# the layout and that the executable names no folder of the source or build tree; runs the installed game
# from another working directory with a fresh HOME and a bare environment, reads a stage's stored
# solution from the database the game made and plays it headless to a perfect clear; checks the errors
# for a missing --assets folder, a game without its package and an unwritable data folder. Then makes the
# .deb and .tar.gz with CPack, lists and checks the .deb (dpkg-deb), and installs, plays and removes it
# with dpkg (as root, and only when no quimbel-puzzle package is installed already).
#
#   tests/install/install_test.sh BUILD_DIR        (a configured and built tree, e.g. build/release)
set -eu

build=$(cd "${1:?usage: install_test.sh BUILD_DIR}" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
installed=0
cleanup() {
    [ "$installed" = 0 ] || dpkg -P quimbel-puzzle >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

say() { echo "install test: $*"; }
fail() { echo "install test: FAIL: $*" >&2; exit 1; }
need_file() { [ -f "$1" ] || fail "missing $1"; }

# The installed game, run as a player would: elsewhere, with a fresh HOME and nothing of this shell.
mkdir -p "$work/home" "$work/elsewhere"
play() { # GAME ARGS...
    game=$1
    shift
    (cd "$work/elsewhere" && env -i HOME="$work/home" PATH=/usr/bin:/bin "$game" "$@")
}
# The stored solution of stage 3 of area 1, read from the database the installed game made, as U,R,D,L.
solution() { # DB
    sqlite3 "$1" "select h.direction from stage_hint h join area_stage a on a.stage_id = h.stage_id
                  where a.area_id = 1 and a.stage_no = 3 order by h.move_no" |
        sed 's/^0$/U/; s/^1$/D/; s/^2$/R/; s/^3$/L/' | paste -sd, -
}
play_stored_solution() { # GAME
    rm -rf "$work/home"
    mkdir -p "$work/home"
    play "$1" --headless --play-stage 1:3 --frames 2 >/dev/null
    db="$work/home/.local/share/quimbel-puzzle/quimbel_puzzle.db"
    need_file "$db"
    moves=$(solution "$db")
    [ -n "$moves" ] || fail "no stored solution for stage 1:3 in $db"
    summary=$(play "$1" --headless --play-stage 1:3 --moves "$moves")
    echo "$summary" | grep -q '"result": "perfect"' || fail "$1 played $moves to: $summary"
    say "$1 played the stored solution $moves: $summary"
}
# Runs GAME ARGS expecting exit STATUS and a message containing TEXT.
expect_error() { # STATUS TEXT GAME ARGS...
    status=$1 text=$2
    shift 2
    set +e
    message=$(play "$@" --headless --frames 1 2>&1 >/dev/null)
    got=$?
    set -e
    [ "$got" = "$status" ] || fail "$* ended with status $got, not $status: $message"
    echo "$message" | grep -qF "$text" || fail "$* said '$message', not naming '$text'"
    say "refused as it should: $message"
}

# --- cmake --install into a temporary root ---------------------------------------------------------
dest="$work/root"
DESTDIR="$dest" cmake --install "$build" --prefix /usr >/dev/null
game="$dest/usr/bin/quimbel-puzzle"
[ -x "$game" ] || fail "no executable at $game"
for f in share/quimbel-puzzle/init/version.txt share/quimbel-puzzle/init/1.0.1/ddl_0.sql \
    share/quimbel-puzzle/init/1.0.1/dml_0.sql share/quimbel-puzzle/shader/glayscale.frag \
    share/quimbel-puzzle/fonts/uzura.ttf share/quimbel-puzzle/image/title/title_bg01.png \
    share/applications/quimbel-puzzle.desktop share/icons/hicolor/scalable/apps/quimbel-puzzle.svg \
    share/icons/hicolor/48x48/apps/quimbel-puzzle.png share/icons/hicolor/256x256/apps/quimbel-puzzle.png \
    share/doc/quimbel-puzzle/copyright share/doc/quimbel-puzzle/uzura_LICENSE.txt; do
    need_file "$dest/usr/$f"
done
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$dest/usr/share/applications/quimbel-puzzle.desktop" || fail "the .desktop file is invalid"
fi
if strings "$game" | grep -F -e "$root" -e "$build"; then
    fail "$game names a folder of the source or build tree (above)"
fi
say "installed layout checked; the executable names no folder of $root"

play_stored_solution "$game"

# --- bad folders at start --------------------------------------------------------------------------
expect_error 2 "$work/no-such-folder" "$game" --assets "$work/no-such-folder"
mkdir -p "$work/lone/bin"
cp "$game" "$work/lone/bin/"
expect_error 1 "$work/lone/share/quimbel-puzzle/" "$work/lone/bin/quimbel-puzzle"
touch "$work/a-file"
expect_error 1 "$work/a-file/data" "$game" --data-dir "$work/a-file/data"
if [ "$(id -u)" != 0 ]; then  # root writes through permission bits
    mkdir -p "$work/read-only"
    chmod 0555 "$work/read-only"
    expect_error 1 "$work/read-only" "$game" --data-dir "$work/read-only"
fi

# --- the packages ----------------------------------------------------------------------------------
cpack --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null
deb=$(ls "$work/package"/quimbel-puzzle_*.deb)
tgz=$(ls "$work/package"/quimbel-puzzle-*.tar.gz)
dpkg-deb --contents "$deb" >"$work/deb-contents"
for f in ./usr/bin/quimbel-puzzle ./usr/share/quimbel-puzzle/init/version.txt \
    ./usr/share/applications/quimbel-puzzle.desktop ./usr/share/doc/quimbel-puzzle/copyright \
    ./usr/share/icons/hicolor/48x48/apps/quimbel-puzzle.png; do
    grep -q " $f\$" "$work/deb-contents" || fail "$deb lacks $f"
done
if grep -v -e ' \./usr/' -e ' \./$' "$work/deb-contents"; then fail "$deb installs outside /usr (above)"; fi
grep -q 'staging' "$work/deb-contents" && fail "$deb carries a staging folder"
dpkg-deb --field "$deb" Package Version Depends | sed 's/^/install test: /'
mkdir -p "$work/unpacked"
tar -xzf "$tgz" -C "$work/unpacked"
play_stored_solution "$(ls -d "$work/unpacked"/quimbel-puzzle-*)/bin/quimbel-puzzle"

# --- dpkg: install, play, remove ---------------------------------------------------------------------
if [ "$(id -u)" != 0 ]; then
    say "skipped the dpkg install: it needs root"
    exit 0
fi
# One dpkg round trip at a time on this machine; never touch a package a user installed.
exec 9>/tmp/quimbel-puzzle-dpkg-test.lock
flock 9
if dpkg-query -W -f='${Status}' quimbel-puzzle 2>/dev/null | grep -q "ok installed"; then
    say "skipped the dpkg install: a quimbel-puzzle package is installed on this machine already"
    exit 0
fi
installed=1
dpkg -i "$deb" >/dev/null || fail "dpkg -i $deb failed"
play_stored_solution /usr/bin/quimbel-puzzle
dpkg -P quimbel-puzzle >/dev/null || fail "dpkg -P quimbel-puzzle failed"
installed=0
for f in /usr/bin/quimbel-puzzle /usr/share/quimbel-puzzle /usr/share/doc/quimbel-puzzle \
    /usr/share/applications/quimbel-puzzle.desktop; do
    [ ! -e "$f" ] || fail "$f is left after removing the package"
done
say "the .deb installed, played and was removed cleanly"
say "passed"
