#!/usr/bin/env bash
# A revive in the windowed game on a virtual display (Xvfb), as a player goes through it:
# from the consent panel on an empty store the player script starts a run, and its
# character runs into the monsters of the first wave, never standing to fire, until it dies
# (--die-once). The revive offer comes up; the script presses Yes with the pointer; the
# simulated rewarded advert counts down on its overlay, the script closes it once it offers
# to close, and the character stands again in the arena while the wave goes on to its end.
# The pictures of the offer, of the advert mid-countdown and of the revived character are
# compared with their reference pictures (RMSE within TOLERANCE, 0..1). The script's
# windowed frames are each a sixtieth of a second of game time, so two runs take the same
# pictures; the bound only leaves room for a renderer's rounding on another machine: the
# offer over a black arena differs by 0.04, the revived character in a black arena by 0.26,
# and without the HUD by 0.02 (the offer) and 0.06 (the revived character).
#
#   bash tools/window-check/check_revive.sh            check
#   bash tools/window-check/check_revive.sh --update   write new reference pictures
set -euo pipefail
cd "$(dirname "$0")/../.."
root="$(pwd)"
golden="$root/tools/window-check/golden"
TOLERANCE="${TOLERANCE:-0.01}"
SEED="${SEED:-7}"
update=0
[ "${1:-}" = "--update" ] && update=1

name="revive check"
. tools/window-check/common.sh
wc_start Xvfb xdotool compare

# The first wave with its death and revive takes about a minute.
wc_play 300 --play "$SEED" --waves 1 --die-once

# The run: one death and one revive in the first wave, and that wave played to its end
# (the script stops as it ends) rather than the run ending.
events="$(sed -n 's/^{"event":"\([a-z_]*\)".*/\1/p' "$work/report.jsonl" | grep -E '^(died|revived|stopped|finish)$' | tr '\n' ' ' || true)"
if [ "$events" != "died revived stopped " ]; then
  echo "revive check: the run went \"$events\", not \"died revived stopped\"; its report:" >&2
  cat "$work/report.jsonl" >&2
  exit 1
fi
if ! grep -q '"event":"stopped","wave":1,' "$work/report.jsonl"; then
  echo "revive check: the script did not stop as the first wave ended" >&2
  cat "$work/report.jsonl" >&2
  exit 1
fi
echo "revive check: the character died in the first wave, stood again and the wave went on to its end"
grep "Player script: \(died\|revived\) in wave\|Player script: closes the advert\|taps Panel/Yes" "$work/game.log" || true

failed=0
# name tolerance: the script's picture against its reference
check() { wc_compare "$1" "$work/shots/$1.png" "$golden/revive-$1.png" "$2" || failed=1; }
check offer "$TOLERANCE"
check advert "$TOLERANCE"
check revived "$TOLERANCE"
[ "$failed" = 0 ] || exit 1
echo "revive check: passed"
