#!/bin/sh
# Time from process start to the first title frame of the installed game: installs BUILD into a temporary
# root, then runs the installed executable RUNS times each way with --frames 1 (the title is drawn on
# the first frame) and prints the wall time of every run, from before exec to exit, in milliseconds:
#   window      in one shared Xvfb display (its start is not counted), the player's start
#   headless    the same without a window
# The first run of each way starts from a fresh data folder (it makes the folder and the settings); the
# others reuse it.
#
#   bench/first_frame.sh [BUILD_DIR [RUNS]]      (default build/release, 5 runs)
set -eu
build=$(cd "${1:-build/release}" && pwd)
runs=${2:-5}
work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT INT TERM
DESTDIR="$work/root" cmake --install "$build" --prefix /usr >/dev/null
game="$work/root/usr/bin/quimbel-puzzle"

display=:$((90 + $$ % 800))
Xvfb "$display" -screen 0 800x1400x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1

now_ms() { echo $(($(date +%s%N) / 1000000)); }
measure() { # LABEL ARGS...
    label=$1
    shift
    mkdir -p "$work/home-$label"
    times=""
    i=0
    while [ "$i" -lt "$runs" ]; do
        start=$(now_ms)
        env -i HOME="$work/home-$label" PATH=/usr/bin:/bin DISPLAY="$display" "$game" --frames 1 "$@" >/dev/null 2>&1
        times="$times $(($(now_ms) - start))"
        i=$((i + 1))
    done
    echo "first title frame, $label (ms):$times"
}
measure window
measure headless --headless
