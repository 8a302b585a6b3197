#!/usr/bin/env bash
# The game in a real X window, played with a real mouse and keyboard: a virtual X server (Xvfb)
# and xdotool, which sends the same X events a person's devices do. Checks, from the game's trace
# and its closing summary, that a click captures the mouse, the mouse turns the view, W walks (onto
# a shotgun), the left button fires, R reloads, Q switches weapon, G held throws a grenade, the
# right button aims while held, Tab releases the mouse, Esc pauses and F11 fills the screen.
# Usage: desktop_window_test.sh VAULTMIRE SCENE_FILE. Exits 77 (skipped) without Xvfb or xdotool.
set -uo pipefail

app=$1
scene=$2
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  echo "--- game output"; cat "$work/out.txt" 2>/dev/null
  exit 1
}

# A free display number, chosen by the server itself.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(cat "$work/display")"
export SDL_AUDIODRIVER=dummy

mkdir -p "$work/data"
"$app" --scene "$scene" --seconds 20 --trace "$work/trace.jsonl" --data-dir "$work/data" >"$work/out.txt" 2>&1 &
game_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Vaultmire$' | head -n 1)
[ -n "$window" ] || fail "no window appeared"
eval "$(xdotool getwindowgeometry --shell "$window")"  # X Y WIDTH HEIGHT
# The scene's load is traced just before the loop starts; a loaded machine may take seconds.
for _ in $(seq 200); do grep -q '"event":"scene"' "$work/trace.jsonl" 2>/dev/null && break; sleep 0.1; done
sleep 0.8  # the first frames, and SDL taking the window's focus

# Walk forward over the shotgun lying ahead.
xdotool keydown w; sleep 1.6; xdotool keyup w
# Capture the mouse with a click in the open sky (no control there), then look right.
xdotool mousemove $((X + WIDTH * 35 / 100)) $((Y + HEIGHT * 30 / 100)) click 1
sleep 0.3
for _ in $(seq 25); do xdotool mousemove_relative -- 12 0; sleep 0.02; done
sleep 0.5
xdotool click 1; sleep 0.6       # fire
xdotool key r; sleep 2.5         # reload
xdotool key q; sleep 1.2         # switch weapon
xdotool keydown g; sleep 1; xdotool keyup g; sleep 0.5   # throw a grenade
xdotool mousedown 3; sleep 0.6; xdotool mouseup 3; sleep 0.3   # aim while held
xdotool key Tab; sleep 0.3
xdotool click 1; sleep 0.3       # released: this click captures again and fires nothing
xdotool key F11; sleep 0.8
eval "$(xdotool getwindowgeometry --shell "$window")"
full_width=$WIDTH
xdotool key Escape; sleep 0.5
wait "$game_pid"
status=$?
game_pid=""
[ "$status" -eq 0 ] || fail "the game exited with $status"

trace="$work/trace.jsonl"
has() { grep -q "$1" "$trace" || fail "$2"; }
has '"event":"pickupTaken","kind":2' "W did not walk onto the shotgun"
[ "$(grep -c '"event":"shot"' "$trace")" -eq 1 ] || fail "the left button fired $(grep -c '"event":"shot"' "$trace") times, not once"
has '"clip":"reload' "R did not reload"
# Taking the shotgun switches to it once; Q switches again.
[ "$(grep -c '"param":"hide"' "$trace")" -ge 2 ] || fail "Q did not switch weapon"
has '"event":"grenade".*"flew":true' "G did not throw a grenade"
has '"event":"aim","on":true' "the right button did not aim"
has '"event":"aim","on":false' "letting go of the right button did not stop aiming"
has '"event":"pause"' "Esc did not pause"
[ "$full_width" -eq 1280 ] || fail "F11 left the window $full_width wide, not the screen's 1280"
grep -q '"window.fullScreen"' "$work/data/settings.json" || fail "full screen was not remembered"
yaw=$(sed -n 's/.*camera: .*yaw \(-\{0,1\}[0-9.]*\).*/\1/p' "$work/out.txt")
[ -n "$yaw" ] || fail "no camera line in the summary"
awk -v y="$yaw" 'BEGIN { a = y < 0 ? -y : y; exit !(a > 10 && a < 350) }' || fail "the mouse did not turn the view (yaw $yaw)"
echo "window run: yaw $yaw, every mapped control answered"
