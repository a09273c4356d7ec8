#!/usr/bin/env bash
# The game executable started as a player starts it: a mistyped option stops it before it touches any
# data folder (status 2), a second game (or quimbel-data bootstrap) on a folder in use says which process
# holds it (status 1), and a database that cannot be written stops a --play-stage before a heart is spent
# (status 1).
# Usage: command_line.sh GAME_EXECUTABLE [QUIMBEL_DATA_EXECUTABLE]
set -u
game=$1
data_tool=${2:-}
work=$(mktemp -d)
holder=
cleanup() {
  [ -n "$holder" ] && kill "$holder" 2>/dev/null && wait "$holder" 2>/dev/null
  [ -f "$work/data/quimbel_puzzle.db" ] && chattr -i "$work/data/quimbel_puzzle.db" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# expect STATUS TEXT ARGS...: the game ends with STATUS and says TEXT on stderr.
expect() {
  local status=$1 text=$2
  shift 2
  "$game" "$@" >"$work/out" 2>"$work/err"
  local got=$?
  [ "$got" -eq "$status" ] || fail "$* ended with $got, not $status: $(head -c 300 "$work/err")"
  grep -qF -- "$text" "$work/err" || fail "$* did not say '$text': $(head -c 300 "$work/err")"
}

mkdir -p "$work/data"
for typo in --frames5 --data-dirx --assetsX --headlessly; do
  expect 2 "unknown option '$typo'" --headless "$typo" --data-dir "$work/typo"
done
[ -e "$work/typo" ] && fail "a mistyped command line made its data folder"
expect 2 "--screenshot" --headless --frames 1 --screenshot "$work/shot.png" --data-dir "$work/data"

# A game holding the folder; the second is told its process id.
"$game" --headless --frames 100000000 --data-dir "$work/data" >/dev/null 2>&1 &
holder=$!
for _ in $(seq 100); do [ -s "$work/data/quimbel.lock" ] && break; sleep 0.1; done
expect 1 "in use by another game process (process $holder)" --headless --frames 1 --data-dir "$work/data"
if [ -n "$data_tool" ]; then
  "$data_tool" bootstrap --data-dir "$work/data" >"$work/out" 2>"$work/err"
  got=$?
  [ "$got" -eq 1 ] || fail "quimbel-data bootstrap on a folder in use ended with $got, not 1"
  grep -qF "in use by another game process (process $holder)" "$work/err" ||
    fail "quimbel-data bootstrap did not name the holder: $(head -c 300 "$work/err")"
fi
kill "$holder"
wait "$holder" 2>/dev/null
holder=

# A database that cannot be written (immutable: root is not stopped by permissions).
"$game" --headless --data-dir "$work/data" --play-stage 1:1 --moves U >/dev/null 2>&1 ||
  fail "the first play did not run"
if chattr +i "$work/data/quimbel_puzzle.db" 2>/dev/null || { [ "$(id -u)" -ne 0 ] && chmod a-w "$work/data/quimbel_puzzle.db"; }; then
  cp "$work/data/UserDefault.txt" "$work/settings-before"
  expect 1 "quimbel_puzzle.db cannot be written" --headless --data-dir "$work/data" --play-stage 1:1 --moves U
  cmp -s "$work/data/UserDefault.txt" "$work/settings-before" || fail "the refused play changed the settings"
  chattr -i "$work/data/quimbel_puzzle.db" 2>/dev/null
else
  echo "note: this system can make no file unwritable; that case was not tried"
fi

[ "$failures" -eq 0 ] && echo "command line: all cases passed"
exit $((failures > 0))
