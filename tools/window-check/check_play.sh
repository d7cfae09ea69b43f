#!/usr/bin/env bash
# The windowed game played by the player script on a virtual display (Xvfb): from the
# consent panel on an empty store through the set-up page, the first two waves and the
# first rest phase, at 60 frames a second. The script's pictures of the set-up page, of the
# second wave and of the rest-phase hub (the shop keeper's offers open) are compared with
# their reference pictures; they match when their RMSE difference stays within TOLERANCE
# (0..1). Under the script every windowed frame is a sixtieth of a second of game time,
# however long it took, so one seed plays one game and two runs take the same pictures
# (difference 0). The bound leaves room for a renderer's rounding on another machine, no
# more: the arena without its HUD differs by 0.08 and more, a black arena by 0.2, another
# screen by 0.13 and more, a black window by 0.26 and more.
#
#   bash tools/window-check/check_play.sh            check
#   bash tools/window-check/check_play.sh --update   write new reference pictures
set -euo pipefail
cd "$(dirname "$0")/../.."
root="$(pwd)"
golden="$root/tools/window-check/golden"
TOLERANCE="${TOLERANCE:-0.01}"
SEED="${SEED:-7}"
update=0
[ "${1:-}" = "--update" ] && update=1

name="play check"
. tools/window-check/common.sh
wc_start Xvfb xdotool compare

# Two waves and the rest phase between them take about two minutes.
wc_play 600 --play "$SEED" --waves 2

failed=0
# name tolerance: the script's picture against its reference
check() { wc_compare "$1" "$work/shots/$1.png" "$golden/play-$1.png" "$2" || failed=1; }
check menu "$TOLERANCE"
check wave "$TOLERANCE"
check rest "$TOLERANCE"
[ "$failed" = 0 ] || exit 1
waves="$(grep -c '"event":"wave"' "$work/report.jsonl" || true)"
rests="$(grep -c '"event":"rest"' "$work/report.jsonl" || true)"
if [ "$waves" != 2 ] || [ "$rests" != 1 ]; then
  echo "play check: the script saw $waves waves and $rests rest phases, not 2 and 1" >&2
  exit 1
fi
echo "play check: passed"
