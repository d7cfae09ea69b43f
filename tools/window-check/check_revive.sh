#!/usr/bin/env bash
# A revive in the windowed game on a virtual display (Xvfb), as a player goes through it:
# from the consent panel on an empty store the player script starts a run, and its
# character runs into the monsters of the first wave, never standing to fire, until it dies
# (--die-once). The revive offer comes up; the script presses Yes with the pointer; the
# simulated rewarded advert counts down on its overlay, the script closes it once it offers
# to close, and the character stands again in the arena while the wave goes on to its end.
# The pictures of the offer, of the advert mid-countdown and of the revived character are
# compared with their reference pictures (RMSE within a tolerance, 0..1): the offer and the
# advert are panels over a dimmed screen, hence the tight bound; the revived character
# stands in the arena, whose pictures are never the same twice in a window.
#
#   bash tools/window-check/check_revive.sh            check
#   bash tools/window-check/check_revive.sh --update   write new reference pictures
set -euo pipefail
cd "$(dirname "$0")/../.."
root="$(pwd)"
golden="$root/tools/window-check/golden"
PANEL_TOLERANCE="${PANEL_TOLERANCE:-0.04}"
ARENA_TOLERANCE="${ARENA_TOLERANCE:-0.15}"
SEED="${SEED:-7}"
update=0
[ "${1:-}" = "--update" ] && update=1

for tool in Xvfb xdotool compare; do
  command -v "$tool" >/dev/null || { echo "revive check: $tool is missing (bash scripts/setup installs it)" >&2; exit 2; }
done

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

bash scripts/setup
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target zervane >/dev/null

display=":$(( 90 + RANDOM % 100 ))"
Xvfb "$display" -screen 0 900x1400x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY="$display"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

# An empty store of its own; the first wave with its death and revive takes about a minute.
code=0
XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=dummy timeout 300 \
  ./build/release/game/main/zervane --play "$SEED" --waves 1 --die-once --shots "$work/shots" \
  --report "$work/report.jsonl" >"$work/game.log" 2>&1 || code=$?
if [ "$code" != 0 ]; then
  echo "revive check: the player script ended with $code" >&2
  tail -n 40 "$work/game.log" >&2
  exit 1
fi
if grep -q "\] \[error\] " "$work/game.log"; then
  echo "revive check: the game logged errors:" >&2
  grep "\] \[error\] " "$work/game.log" >&2
  exit 1
fi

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
# name tolerance: compares the script's picture with its reference (or replaces it)
check() {
  local shot="$work/shots/$1.png" ref="$golden/revive-$1.png"
  if [ ! -f "$shot" ]; then
    echo "revive check: the script took no picture $1" >&2
    failed=1
    return
  fi
  if [ "$update" = 1 ]; then
    mkdir -p "$golden"
    cp "$shot" "$ref"
    echo "revive check: wrote $ref"
    return
  fi
  local out diff
  out="$(compare -metric RMSE "$shot" "$ref" null: 2>&1 || true)"
  diff="$(sed -n 's/.*(\([0-9.e+-]*\)).*/\1/p' <<<"$out")"
  if [ -z "$diff" ]; then
    echo "revive check: $1 cannot be compared: $out" >&2
    failed=1
  elif awk -v d="$diff" -v t="$2" 'BEGIN { exit !(d <= t) }'; then
    echo "revive check: $1 matches (difference $diff)"
  else
    cp "$shot" "$root/build/revive-check-$1.png" 2>/dev/null || true
    echo "revive check: $1 differs by $diff (tolerance $2); the picture is build/revive-check-$1.png" >&2
    failed=1
  fi
}
check offer "$PANEL_TOLERANCE"
check advert "$PANEL_TOLERANCE"
check revived "$ARENA_TOLERANCE"
[ "$failed" = 0 ] || exit 1
echo "revive check: passed"
