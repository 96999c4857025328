#!/usr/bin/env bash
# Plays menu -> quick game -> pause -> home loops in a real window under Xvfb for a while and
# prints the game's resident size once a minute, then whether it stayed flat after the warm-up
# (every later minute within 10 % of the size at the end of the warm-up).
# Usage: scripts/memory-soak.sh [MINUTES=20] [FROLIX=build/app/frolix] [WARMUP_MINUTES=3]
# Needs: Xvfb and xdotool (apt-get install xvfb xdotool).
set -u
minutes=${1:-20}
frolix=${2:-build/app/frolix}
warmup=${3:-3}
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "memory-soak: $tool is missing" >&2; exit 1; }
done
[ -x "$frolix" ] || { echo "memory-soak: no executable at $frolix" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/frolix-soak-XXXXXX")
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xpid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -1 "$work/display")
# SOAK_WRAP runs the game under a tool (e.g. "heaptrack -o /tmp/soak"); the sizes are then the tool's.
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ${SOAK_WRAP:-} "$frolix" --data-dir "$work/data" >"$work/game.log" 2>&1 &
gpid=$!
cleanup() {
  kill -TERM "$gpid" 2>/dev/null && wait "$gpid" 2>/dev/null
  kill "$xpid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

win=$(xdotool search --sync --onlyvisible --name Frolix 2>/dev/null | head -1)
eval "$(xdotool getwindowgeometry --shell "$win")"
ox=$X oy=$Y
# Window pixels of a 1280 x 720 window.
click() { xdotool mousemove $(($1 + ox)) $(($2 + oy)) click 1; sleep "${3:-0.5}"; }
rss_mb() { awk '/VmRSS/ { printf "%.0f", $2 / 1024 }' "/proc/$gpid/status" 2>/dev/null; }

sleep 6
click 640 524 3    # the privacy popup's confirm
click 640 580 3    # the daily reward's collect
click 1196 271 3   # quick game
click 110 485 2    # the first face takes the Blue seat; it stays seated for later loops
click 80 66 3      # back home

start=$(date +%s)
next_minute=1
loops=0
declare -a sizes
echo "minute 0: $(rss_mb) MB"
while [ $(( $(date +%s) - start )) -lt $((minutes * 60)) ]; do
  kill -0 "$gpid" 2>/dev/null || { echo "memory-soak: the game ended early" >&2; exit 1; }
  click 1196 271 3                 # quick game
  click 1125 632 3                 # next
  if [ $((loops % 2)) -eq 0 ]; then click 1010 490 5; else click 270 260 5; fi  # Race, Memory
  click 640 600 3                  # tap to start
  for _ in $(seq 12); do click 1110 505 0.25; done  # Blue's button
  click 640 63 2                   # pause
  click 440 387 4                  # home
  loops=$((loops + 1))
  # SOAK_SHOTS=DIR keeps a picture of the menu after each loop, to see that the walk stays on track.
  if [ -n "${SOAK_SHOTS:-}" ] && command -v import >/dev/null; then
    mkdir -p "$SOAK_SHOTS" && import -window root -crop 1280x720+$ox+$oy "$SOAK_SHOTS/loop-$loops.png"
  fi
  while [ $(( $(date +%s) - start )) -ge $((next_minute * 60)) ]; do
    sizes[$next_minute]=$(rss_mb)
    echo "minute $next_minute: ${sizes[$next_minute]} MB (loops $loops)"
    next_minute=$((next_minute + 1))
  done
done

base=${sizes[$warmup]:-}
[ -n "$base" ] || { echo "memory-soak: shorter than the warm-up" >&2; exit 1; }
worst=$base
for m in "${!sizes[@]}"; do [ "$m" -ge "$warmup" ] && [ "${sizes[$m]}" -gt "$worst" ] && worst=${sizes[$m]}; done
growth=$(( (worst - base) * 100 / base ))
echo "after minute $warmup: $base MB, highest later: $worst MB (+$growth %), $loops loops"
[ "$growth" -le 10 ] && echo "flat" || { echo "growing"; exit 1; }
