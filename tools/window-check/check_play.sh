#!/usr/bin/env bash
# The windowed game played by the player script on a virtual display (Xvfb): from the
# consent panel on an empty store through the set-up page, the first two waves and the
# first rest phase, at 60 frames a second. The script's pictures of the set-up page, of the
# second wave and of the rest-phase hub (the shop keeper's offers open) are compared with
# their reference pictures; they match when their RMSE difference stays within TOLERANCE
# (0..1). The arena's pictures are never the same twice in a window (its frames take the
# time they take), hence the wider bound.
#
#   bash tools/window-check/check_play.sh            check
#   bash tools/window-check/check_play.sh --update   write new reference pictures
set -euo pipefail
cd "$(dirname "$0")/../.."
root="$(pwd)"
golden="$root/tools/window-check/golden"
MENU_TOLERANCE="${MENU_TOLERANCE:-0.04}"
ARENA_TOLERANCE="${ARENA_TOLERANCE:-0.15}"
SEED="${SEED:-7}"
update=0
[ "${1:-}" = "--update" ] && update=1

for tool in Xvfb xdotool compare; do
  command -v "$tool" >/dev/null || { echo "play check: $tool is missing (bash scripts/setup installs it)" >&2; exit 2; }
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

# An empty store of its own; two waves and the rest phase between them take about two minutes.
code=0
XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=dummy timeout 600 \
  ./build/release/game/main/zervane --play "$SEED" --waves 2 --shots "$work/shots" \
  --report "$work/report.jsonl" >"$work/game.log" 2>&1 || code=$?
if [ "$code" != 0 ]; then
  echo "play check: the player script ended with $code" >&2
  tail -n 40 "$work/game.log" >&2
  exit 1
fi
if grep -q "\] \[error\] " "$work/game.log"; then
  echo "play check: the game logged errors:" >&2
  grep "\] \[error\] " "$work/game.log" >&2
  exit 1
fi

failed=0
# name tolerance: compares the script's picture with its reference (or replaces it)
check() {
  local shot="$work/shots/$1.png" ref="$golden/play-$1.png"
  if [ ! -f "$shot" ]; then
    echo "play check: the script took no picture $1" >&2
    failed=1
    return
  fi
  if [ "$update" = 1 ]; then
    mkdir -p "$golden"
    cp "$shot" "$ref"
    echo "play check: wrote $ref"
    return
  fi
  local out diff
  out="$(compare -metric RMSE "$shot" "$ref" null: 2>&1 || true)"
  diff="$(sed -n 's/.*(\([0-9.e+-]*\)).*/\1/p' <<<"$out")"
  if [ -z "$diff" ]; then
    echo "play check: $1 cannot be compared: $out" >&2
    failed=1
  elif awk -v d="$diff" -v t="$2" 'BEGIN { exit !(d <= t) }'; then
    echo "play check: $1 matches (difference $diff)"
  else
    cp "$shot" "$root/build/play-check-$1.png" 2>/dev/null || true
    echo "play check: $1 differs by $diff (tolerance $2); the picture is build/play-check-$1.png" >&2
    failed=1
  fi
}
check menu "$MENU_TOLERANCE"
check wave "$ARENA_TOLERANCE"
check rest "$ARENA_TOLERANCE"
[ "$failed" = 0 ] || exit 1
waves="$(grep -c '"event":"wave"' "$work/report.jsonl" || true)"
rests="$(grep -c '"event":"rest"' "$work/report.jsonl" || true)"
if [ "$waves" != 2 ] || [ "$rests" != 1 ]; then
  echo "play check: the script saw $waves waves and $rests rest phases, not 2 and 1" >&2
  exit 1
fi
echo "play check: passed"
