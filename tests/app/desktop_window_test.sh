#!/usr/bin/env bash
# The game in a real X window, played with a real mouse and keyboard: a virtual X server (Xvfb)
# and xdotool, which sends the same X events a person's devices do. Checks, from the game's trace
# and its closing summary, that a click captures the mouse, the mouse turns the view, W walks (onto
# a shotgun), the left button fires, R reloads, Q switches weapon, G held throws a grenade, the
# right button aims while held, Tab releases the mouse, Esc pauses and F11 fills the screen.
# Then shorter runs: Resume on the pause panel captures the mouse again, so the view turns at once;
# after dying with the mouse captured the pointer is free and Restart can be clicked, and the
# restarted level has the mouse captured again. Last, the touch controls hide once a key is
# pressed and show again after a touch: Xvfb has no touch screen, so SDL makes the touches from the
# mouse (SDL_MOUSE_TOUCH_EVENTS), and a run without that shows a released mouse's click alone does
# not bring them back.
# Usage: desktop_window_test.sh VAULTMIRE SCENE_FILE (the death scene, desktop_death.json, lies
# beside it). Exits 77 (skipped) without Xvfb or xdotool.
set -uo pipefail

app=$1
scene=$2
fail() {
  echo "FAIL: $*"
  echo "--- game output"; cat "$work/out.txt" 2>/dev/null
  exit 1
}

source "$(dirname "${BASH_SOURCE[0]}")/xvfb_session.sh"

# Starts the game on SCENE for SECONDS with a fresh data folder and trace, and waits for its first
# frames; sets window, X, Y, WIDTH, HEIGHT.
launch() {
  rm -rf "$work/data" "$work/trace.jsonl"
  mkdir -p "$work/data"
  env ${launch_env:-} "$app" --scene "$1" --seconds "$2" --trace "$work/trace.jsonl" --data-dir "$work/data" >"$work/out.txt" 2>&1 &
  game_pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Vaultmire$' | head -n 1)
  [ -n "$window" ] || fail "no window appeared"
  eval "$(xdotool getwindowgeometry --shell "$window")"  # X Y WIDTH HEIGHT
  # The scene's load is traced just before the loop starts; a loaded machine may take seconds.
  for _ in $(seq 200); do grep -q '"event":"scene"' "$work/trace.jsonl" 2>/dev/null && break; sleep 0.1; done
  sleep 0.8  # the first frames, and SDL taking the window's focus
}
# Waits for the game to end by itself; fails unless it exited cleanly.
finish() {
  wait "$game_pid"
  local status=$?
  game_pid=""
  [ "$status" -eq 0 ] || fail "the game exited with $status"
}
# Waits up to 15 s for a trace line matching PATTERN.
await() {
  for _ in $(seq 150); do grep -q "$1" "$work/trace.jsonl" 2>/dev/null && return 0; sleep 0.1; done
  fail "$2"
}
# A point of the window given in the interface's reference pixels from its centre (y up), for a
# window whose interface is scaled to its height.
click_at_centre_offset() {
  xdotool mousemove $((X + WIDTH / 2 + $1 * HEIGHT / 720)) $((Y + HEIGHT / 2 - $2 * HEIGHT / 720))
  sleep 0.2
  xdotool click 1
}
turn_right() {
  for _ in $(seq 25); do xdotool mousemove_relative -- 12 0; sleep 0.02; done
}
camera_yaw() { sed -n 's/.*camera: .*yaw \(-\{0,1\}[0-9.]*\).*/\1/p' "$work/out.txt"; }
turned() { awk -v y="$1" 'BEGIN { a = y < 0 ? -y : y; exit !(a > 10 && a < 350) }'; }

launch "$scene" 20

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
finish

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
yaw=$(camera_yaw)
[ -n "$yaw" ] || fail "no camera line in the summary"
turned "$yaw" || fail "the mouse did not turn the view (yaw $yaw)"
echo "window run: yaw $yaw, every mapped control answered"

# Pause with the mouse captured, Resume with the pointer: the mouse then turns the view at once.
launch "$scene" 8
xdotool mousemove $((X + WIDTH * 35 / 100)) $((Y + HEIGHT * 30 / 100)) click 1; sleep 0.4
xdotool key Escape
await '"event":"pause"' "Esc did not pause"
sleep 0.4
click_at_centre_offset 0 80   # Resume
await '"event":"resume"' "the pointer did not click Resume"
sleep 0.4
turn_right
finish
yaw=$(camera_yaw)
turned "$yaw" || fail "after Resume the mouse did not turn the view without another click (yaw $yaw)"
echo "resume run: yaw $yaw without a second click"

# Die with the mouse captured; the game-over panel's Restart takes the pointer's click, and the
# restarted level has the mouse captured again.
launch "$(dirname "$scene")/desktop_death.json" 12
xdotool mousemove $((X + WIDTH * 35 / 100)) $((Y + HEIGHT * 30 / 100)) click 1; sleep 0.3
await '"event":"gameOverPanel","shown":true' "the player did not die"
sleep 0.5
click_at_centre_offset 150 -200 # Restart
for _ in $(seq 100); do [ "$(grep -c '"event":"scene"' "$work/trace.jsonl")" -ge 2 ] && break; sleep 0.1; done
[ "$(grep -c '"event":"scene"' "$work/trace.jsonl")" -ge 2 ] || fail "Restart could not be clicked after dying"
sleep 0.5
turn_right
finish
yaw=$(camera_yaw)
turned "$yaw" || fail "the restarted level did not capture the mouse again (yaw $yaw)"
echo "restart run: Restart clicked after dying, then yaw $yaw"

# Keys hide the touch controls; a touch (SDL's, made from the mouse here) shows them again; a
# released mouse's click on a control works it and leaves them as they are.
controls_after_key_and_click() {
  launch "$scene" 5
  xdotool key r; sleep 0.5
  await '"event":"touchControls","shown":false' "a key did not hide the touch controls"
  # The reload button: 90 and 280 reference pixels in from the bottom-right corner.
  xdotool mousemove $((X + WIDTH - 90 * HEIGHT / 720)) $((Y + HEIGHT - 280 * HEIGHT / 720)) click 1
  sleep 0.6
  finish
}
launch_env="SDL_MOUSE_TOUCH_EVENTS=1" controls_after_key_and_click
sed -n '/"shown":false/,$p' "$work/trace.jsonl" | grep -q '"event":"touchControls","shown":true' ||
  fail "a touch did not show the touch controls again"
controls_after_key_and_click
sed -n '/"shown":false/,$p' "$work/trace.jsonl" | grep -q '"event":"touchControls","shown":true' &&
  fail "a released mouse's click showed the touch controls"
echo "touch controls: hidden after a key, shown again after a touch"
