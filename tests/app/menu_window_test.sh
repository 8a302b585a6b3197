#!/usr/bin/env bash
# The menu in a real X window (Xvfb), worked as a person would with xdotool: once with the mouse
# and once with the keyboard, each run from the splash into the practice arena, from its pause panel
# back to the menu, and out through Exit. The trace must show MAIN, practice, MAIN, and the game
# must close by itself with status 0.
# Usage: menu_window_test.sh VAULTMIRE. Exits 77 (skipped) without Xvfb or xdotool.
set -uo pipefail

app=$1
fail() {
  echo "FAIL: $*"
  echo "--- game output"; cat "$work/out.txt" 2>/dev/null
  echo "--- scenes"; grep '"event":"scene"' "$work/trace.jsonl" 2>/dev/null
  exit 1
}

source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.sh"

# How many trace lines hold $1 (0 before the trace exists).
count_trace() { local n; n=$(grep -c "$1" "$work/trace.jsonl" 2>/dev/null); echo "${n:-0}"; }
scenes_seen() { count_trace '"event":"scene"'; }
# Waits until the trace holds N scene loads.
wait_scenes() {
  for _ in $(seq 200); do [ "$(scenes_seen)" -ge "$1" ] && return 0; sleep 0.1; done
  fail "$2"
}

start_game() {
  rm -rf "$work/data" "$work/trace.jsonl"; mkdir -p "$work/data"
  # No --scene: the window opens the menu.
  "$app" --seconds 60 --trace "$work/trace.jsonl" --data-dir "$work/data" >"$work/out.txt" 2>&1 &
  game_pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Vaultmire$' | head -n 1)
  [ -n "$window" ] || fail "no window appeared"
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X Y WIDTH HEIGHT
  wait_scenes 1 "the menu did not load"
  wait_trace '"event":"splash"' 1 "the splash did not close"  # 3 s and its 1 s fade
  sleep 0.3
}
# Waits until the trace holds COUNT lines with NEEDLE: a loaded machine may lag far behind.
wait_trace() {
  for _ in $(seq 300); do [ "$(count_trace "$1")" -ge "$2" ] && return 0; sleep 0.1; done
  fail "$3"
}

# A point of the 1280x720 layout's canvas, centre-relative with y up, in the window.
click_at() {
  local scale_num scale_den
  if [ "$WIDTH" -lt "$HEIGHT" ]; then scale_num=$WIDTH; else scale_num=$HEIGHT; fi
  scale_den=720
  xdotool mousemove $((X + WIDTH / 2 + $1 * scale_num / scale_den)) $((Y + HEIGHT / 2 - $2 * scale_num / scale_den)) click 1
}
# The same from the top-left corner, y down.
click_top_left() {
  local s; if [ "$WIDTH" -lt "$HEIGHT" ]; then s=$WIDTH; else s=$HEIGHT; fi
  xdotool mousemove $((X + $1 * s / 720)) $((Y + $2 * s / 720)) click 1
}

finish_game() {
  for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$game_pid" 2>/dev/null && fail "$1: Exit did not close the game"
  wait "$game_pid"; local status=$?
  game_pid=""
  [ "$status" -eq 0 ] || fail "$1: the game exited with $status"
  local names
  names=$(grep '"event":"scene"' "$work/trace.jsonl" | sed 's/.*"name":"\([^"]*\)".*/\1/' | tr '\n' ' ')
  [ "$names" = "MAIN practice MAIN " ] || fail "$1: scenes were '$names'"
  echo "$1: MAIN, practice, MAIN, closed by Exit"
}

# The mouse: Practice; the pause control; the pause panel's Menu; Exit.
start_game
click_at 0 -40;          wait_scenes 2 "a click on Practice did not open the arena"
sleep 1.5
click_top_left 65 65
wait_trace '"event":"pause"' 1 "a click on the pause control did not pause"
click_at 0 -10;          wait_scenes 3 "a click on Menu did not go back to the menu"
wait_trace mainButtonsShown 2 "the main buttons did not come back"; sleep 0.3
click_at 0 -240
finish_game mouse

# The keyboard: the arrows move the focus, Enter clicks, Esc pauses in the arena.
start_game
xdotool key Down; sleep 0.2; xdotool key Down; sleep 0.2; xdotool key Return
wait_scenes 2 "Down, Down, Enter did not open the arena"
sleep 1.5
xdotool key Escape
wait_trace '"event":"pause"' 1 "Esc did not pause"
xdotool key Down; sleep 0.2; xdotool key Return
wait_scenes 3 "Down, Enter on the pause panel did not go back to the menu"
wait_trace mainButtonsShown 2 "the main buttons did not come back"; sleep 0.3
for _ in 1 2 3 4; do xdotool key Down; sleep 0.2; done
xdotool key Return
finish_game keyboard
