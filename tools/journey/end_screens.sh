#!/usr/bin/env bash
# Screenshots of a finished journey's end state from the real game in a virtual display: the map after a
# click on the title, and the collection after a further click on its button. The clicks are made with
# xdotool at fixed times, as a person would click; the game's frame count fixes when each picture is taken.
# usage: end_screens.sh GAME DATA_DIR OUT_DIR
set -euo pipefail
game=$1 data=$2 out=$3
mkdir -p "$out"
shot() {  # shot NAME FRAMES CLICK...: clicks at x,y (window pixels), one every 2.5 s after the start
  local name=$1 frames=$2
  shift 2
  xvfb-run -a -s "-screen 0 1280x1400x24" bash -c '
    "$0" --data-dir "$1" --frames "$2" --screenshot "$3" >/dev/null 2>&1 &
    pid=$!
    shift 4
    for point in "$@"; do
      sleep 2.5
      wid=$(xdotool search --onlyvisible --name . | head -1)
      xdotool mousemove --window "$wid" "${point%,*}" "${point#*,}" click 1
    done
    wait $pid' "$game" "$data" "$frames" "$out/$name.png" -- "$@"
}
shot end-map 420 300,500
shot end-collection 700 300,500 185,1095
echo "journey: end-state screenshots in $out/ (end-map.png, end-collection.png)"
