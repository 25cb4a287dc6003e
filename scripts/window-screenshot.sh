#!/usr/bin/env bash
# A picture of the game's real window at a given size, as a player sees it on the desktop: the game
# runs on a 1280 × 1024 virtual X screen, its window is resized, and after SECONDS the window is
# captured to OUT (PNG). Needs xvfb-run, xdotool, xwd and netpbm (scripts/install-deps.sh).
#   scripts/window-screenshot.sh OUT.png WIDTHxHEIGHT SECONDS [game flags...]
set -euo pipefail
[ $# -ge 3 ] || { echo "usage: $0 OUT.png WIDTHxHEIGHT SECONDS [game flags...]" >&2; exit 2; }
out=$(realpath -m "$1") size=$2 seconds=$3
shift 3
game=${MATCHFALL:-"$(dirname "$0")/../build/release/app/matchfall"}
[ -x "$game" ] || game="$(dirname "$0")/../build/dev/app/matchfall"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  "$1" --data-dir "$2" "${@:6}" >"$2/game.log" 2>&1 &
  pid=$!
  wid=$(xdotool search --sync --onlyvisible --name "^Matchfall" | head -1)
  xdotool windowmove "$wid" 0 0
  xdotool windowsize "$wid" "${3%x*}" "${3#*x}"
  sleep "$4"
  # The root window reads back in its true colours; the game window sits at its top-left corner.
  xwd -silent -root | xwdtopnm 2>/dev/null | pnmcut -left 0 -top 0 -width "${3%x*}" -height "${3#*x}" | pnmtopng >"$5"
  kill -TERM "$pid"
  wait "$pid"
' window-screenshot "$game" "$data" "$size" "$seconds" "$out" "$@"
echo "wrote $out"
