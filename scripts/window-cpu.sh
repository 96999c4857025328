#!/usr/bin/env bash
# Process CPU per frame of the idle main menu and of Race in a 1280 x 720 window under Xvfb, beside
# the floor of a loop that only clears and presents the same window (bench/window_cpu.cpp).
# Usage: scripts/window-cpu.sh [BUILD_DIR] [SECONDS_PER_PHASE] [RUNS]
set -u
build=${1:-build} seconds=${2:-10} runs=${3:-3}
bin="$build/bench/bench_window_cpu"
[ -x "$bin" ] || { echo "build $bin first" >&2; exit 2; }
disp=:$((100 + RANDOM % 150))
Xvfb "$disp" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 & xpid=$!
trap 'kill $xpid 2>/dev/null' EXIT
sleep 1
for i in $(seq "$runs"); do
  echo "== run $i"
  DISPLAY=$disp SDL_AUDIODRIVER=dummy "$bin" "$seconds"
done
