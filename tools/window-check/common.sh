# What the window checks share, sourced by each from the repository's root after it has set
# `name` (how its messages begin) and `update` (1 with --update).

wc_cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}

# wc_start TOOL...: the tools are there, a work folder (gone on exit, with the game and the
# display), the game installed and built first (so no timing includes compiling), and a
# virtual display that answers, in DISPLAY.
wc_start() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$name: $tool is missing (bash scripts/setup installs it)" >&2; exit 2; }
  done
  work="$(mktemp -d)"
  xvfb_pid=""
  game_pid=""
  trap wc_cleanup EXIT
  bash scripts/setup
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$(nproc)" --target zervane >/dev/null
  local display=":$(( 90 + RANDOM % 100 ))"
  Xvfb "$display" -screen 0 900x1400x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  export DISPLAY="$display"
  for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
}

# wc_play SECONDS ARG...: the player script plays the windowed game on an empty store of its
# own, its pictures in $work/shots and its report in $work/report.jsonl; the check stops when
# the script fails or the game logs an error.
wc_play() {
  local seconds="$1" code=0
  shift
  XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=dummy timeout "$seconds" \
    ./build/release/game/main/zervane "$@" --shots "$work/shots" \
    --report "$work/report.jsonl" >"$work/game.log" 2>&1 || code=$?
  if [ "$code" != 0 ]; then
    echo "$name: the player script ended with $code" >&2
    tail -n 40 "$work/game.log" >&2
    exit 1
  fi
  if grep -q "\] \[error\] " "$work/game.log"; then
    echo "$name: the game logged errors:" >&2
    grep "\] \[error\] " "$work/game.log" >&2
    exit 1
  fi
}

# wc_compare LABEL PICTURE REFERENCE TOLERANCE: 0 when the picture matches its reference
# within TOLERANCE (RMSE, 0..1), or, with --update, once the reference is replaced by it. A
# picture that differs is kept as build/<check>-LABEL.png.
wc_compare() {
  local label="$1" picture="$2" ref="$3" tolerance="$4"
  if [ ! -f "$picture" ]; then
    echo "$name: no picture $label was taken" >&2
    return 1
  fi
  if [ "$update" = 1 ]; then
    mkdir -p "$(dirname "$ref")"
    cp "$picture" "$ref"
    echo "$name: wrote $ref"
    return 0
  fi
  local out diff
  out="$(compare -metric RMSE "$picture" "$ref" null: 2>&1 || true)"
  diff="$(sed -n 's/.*(\([0-9.e+-]*\)).*/\1/p' <<<"$out")"
  if [ -z "$diff" ]; then
    echo "$name: $label cannot be compared: $out" >&2
    return 1
  fi
  if awk -v d="$diff" -v t="$tolerance" 'BEGIN { exit !(d <= t) }'; then
    echo "$name: $label matches (difference $diff)"
  else
    local kept="build/${name// /-}-$label.png"
    cp "$picture" "$kept" 2>/dev/null || true
    echo "$name: $label differs by $diff (tolerance $tolerance); the picture is $kept" >&2
    return 1
  fi
}
