#!/usr/bin/env bash
# The window game loses its display while it runs: the X server is killed, or the window is
# killed as a window manager does. The game must leave by itself with exit 1 and one log line,
# never by a signal, and every saved file must still read as whole JSON.
# Usage: display-loss.sh FROLIX server|window
set -u
frolix=$1 way=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/frolix-display-loss-XXXXXX")
xpid= gpid=
cleanup() {
  [ -n "$gpid" ] && kill -KILL "$gpid" 2>/dev/null
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "display-loss ($way): $*" >&2; [ -f "$work/game.log" ] && tail -20 "$work/game.log" >&2; exit 1; }

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xpid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=:$(head -1 "$work/display")
# The real video driver: test runs set the dummy one for everything else.
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$frolix" --data-dir "$work/data" >"$work/game.log" 2>&1 &
gpid=$!
win=$(timeout 30 xdotool search --sync --onlyvisible --name Frolix | head -1)
[ -n "$win" ] || fail "no window came up"
sleep 4
# A tap on the privacy popup: the main menu runs when the display goes.
eval "$(xdotool getwindowgeometry --shell "$win")"
xdotool mousemove $((X + 640)) $((Y + 524)) click 1
sleep 2
case "$way" in
  server) kill -TERM "$xpid" ;;
  window) xdotool windowkill "$win" ;;
  *) fail "unknown way '$way'" ;;
esac
for _ in $(seq 200); do kill -0 "$gpid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$gpid" 2>/dev/null && fail "the game still runs 20 s after losing its display"
wait "$gpid"
code=$?
gpid=
[ "$code" -eq 1 ] || fail "exit $code, expected 1 (above 128: ended by a signal)"
[ "$(grep -c 'The display was lost' "$work/data/frolix.log")" -eq 1 ] || fail "no single log line of the loss"
for f in "$work"/data/*.json; do
  python3 -c 'import json,sys; json.load(open(sys.argv[1]))' "$f" || fail "$(basename "$f") is not whole"
done
[ -f "$work/data/settings.json" ] || fail "settings.json was not saved"
echo "display-loss ($way): exit 1, files whole"
