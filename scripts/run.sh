#!/usr/bin/env bash
# Builds Frolix and starts it: scripts/run.sh [frolix flags...]
# Without a display it runs headless instead of failing to open a window.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$ROOT/scripts/deps.sh"

BUILD="${FROLIX_BUILD_DIR:-$ROOT/build}"
configure "$BUILD" "${MAIN_FLAGS[@]}"
cmake --build "$BUILD" --target frolix -j "$JOBS"

bin="$BUILD/app/frolix"
if [[ ! -x "$bin" ]]; then
  echo "run: the build made no $bin" >&2
  exit 1
fi

args=("$@")
wants_window=1
for a in "${args[@]}"; do
  case "$a" in
    --headless|--help) wants_window=0 ;;
  esac
done
if ((wants_window)) && [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${SDL_VIDEODRIVER:-}" ]]; then
  echo "run: no display found, so running headless (start it from a desktop session to get the window)" >&2
  args=(--headless "${args[@]}")
fi

exec "$bin" "${args[@]}"
