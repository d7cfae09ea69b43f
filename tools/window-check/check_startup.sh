#!/usr/bin/env bash
# The windowed start-up, checked on a virtual display: the game is started with
# `bash scripts/run` under Xvfb with an empty store, the consent panel is compared with
# its reference picture, agree is clicked, and the menu scene is compared with its own.
# Pictures match when their RMSE difference stays within TOLERANCE (0..1).
#
#   bash tools/window-check/check_startup.sh            check
#   bash tools/window-check/check_startup.sh --update   write new reference pictures
set -euo pipefail
cd "$(dirname "$0")/../.."
root="$(pwd)"
here="$root/tools/window-check"
golden="$here/golden"
TOLERANCE="${TOLERANCE:-0.04}"
update=0
[ "${1:-}" = "--update" ] && update=1

name="window check"
. tools/window-check/common.sh
wc_start Xvfb xdotool import compare

# An empty store of its own: the consent panel must show. The network counts as up, so the
# no-network overlay stays down on a machine without one.
XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=dummy ZV_NETWORK=up bash scripts/run >"$work/game.log" 2>&1 &
game_pid=$!

window=""
for _ in $(seq 100); do
  window="$(xdotool search --name '^Zervane$' 2>/dev/null | head -n 1 || true)"
  [ -n "$window" ] && break
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "window check: the game window did not open" >&2
  cat "$work/game.log" >&2
  exit 1
fi

shot() { # name: waits for the frame to settle, then grabs the window
  sleep "$2"
  import -window "$window" "$work/$1.png"
}

# name: the grab against its reference
check() { wc_compare "$1" "$work/$1.png" "$golden/$1.png" "$TOLERANCE"; }

shot consent 2
check consent

# Agree sits 150 reference units below the centre of the 640 x 1136 canvas, which is
# fitted whole into the window and centred.
read -r width height < <(xdotool getwindowgeometry --shell "$window" | awk -F= '/WIDTH/{w=$2} /HEIGHT/{h=$2} END{print w, h}')
scale="$(awk -v w="$width" -v h="$height" 'BEGIN { s = w / 640; if (h / 1136 < s) s = h / 1136; print s }')"
x="$(awk -v w="$width" 'BEGIN { printf "%d", w / 2 }')"
y="$(awk -v h="$height" -v s="$scale" 'BEGIN { printf "%d", h / 2 + 150 * s }')"
xdotool mousemove --window "$window" "$x" "$y" click 1

shot menu 3
check menu
if ! grep -q "ADMgr started with" "$work/game.log"; then
  echo "window check: the configuration never reached the advert manager" >&2
  exit 1
fi
echo "window check: passed"
