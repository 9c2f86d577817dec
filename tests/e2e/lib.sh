# SPDX-License-Identifier: GPL-3.0-or-later
# Shared helpers of the end-to-end tests: a private X server (1280x1024x24 unless asked) at 96 DPI, a temporary
# HOME, and a few xdotool wrappers.
set -euo pipefail

BIN="$1"
OUT="$2"
mkdir -p "$OUT"
WORK=$(mktemp -d)
export HOME="$WORK/home"
export XDG_RUNTIME_DIR="$WORK/run"
export XDG_CONFIG_HOME="$WORK/home/.config"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER

PIDS=()
cleanup() {
  # The game first, while its X server still answers: it ends by closing its window.
  for p in "${PIDS[@]:-}"; do
    [ -n "$p" ] || continue
    kill "$p" 2>/dev/null || continue
    for _ in $(seq 30); do kill -0 "$p" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$p" 2>/dev/null || true
  done
  [ -n "${WM_PID:-}" ] && kill "$WM_PID" 2>/dev/null || true
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# start_x [WxHxDEPTH [ARGUMENT...]]: the screen, 1280x1024x24 unless given; the server's further
# arguments after it.
start_x() {
  local screen="${1:-1280x1024x24}"
  shift || true
  # The server takes the first free display itself and names it once it accepts clients, so
  # scripts running side by side never race for one. -noreset: the server would otherwise reset
  # when its first client disconnects, and a game started at that moment finds no display.
  rm -f "$WORK/display"
  Xvfb -displayfd 3 -screen 0 "$screen" -dpi 96 -nolisten tcp -noreset "$@" 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do
    if [ -s "$WORK/display" ]; then
      export DISPLAY=":$(head -1 "$WORK/display")"
      xdpyinfo >/dev/null 2>&1 && return 0
    fi
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  cat "$WORK/xvfb.log" >&2
  fail "Xvfb did not start"
}

# A real window manager (openbox) on the private X server, waiting until it manages the screen.
start_wm() {
  openbox --sm-disable >"$WORK/wm.log" 2>&1 &
  WM_PID=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  fail "the window manager did not start"
}

# The game's window id, waiting up to 20 s for it (a loaded machine starts it slowly).
game_window() {
  local id=""
  for _ in $(seq 200); do
    id=$(xdotool search --onlyvisible --name '^Tarvo Solitaire$' 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# wait_playing WIN [W H]: waits (up to 20 s, for a loaded machine) until the splash has given way
# to the playing window, W x H pixels (1024 x 768 unless given).
wait_playing() {
  for _ in $(seq 200); do
    [ "$(geometry "$1" | cut -d' ' -f1-2)" = "${2:-1024} ${3:-768}" ] && return 0
    sleep 0.1
  done
  return 1
}

# Waits (up to 15 s) until a file exists and is not empty.
wait_file() {
  for _ in $(seq 150); do [ -s "$1" ] && return 0; sleep 0.1; done
  return 1
}

# "W H X Y" of a window.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width:/{w=$NF} /Height:/{h=$NF} END{print w, h, x, y}'
}

shot() { import -window root "$OUT/$1.png"; }

# drag_pointer X0 Y0 X1 Y1: the left button pressed at (X0, Y0), carried there to (X1, Y1) in ten
# steps, and let go.
drag_pointer() {
  xdotool mousemove "$1" "$2"; sleep 0.2
  xdotool mousedown 1; sleep 0.2
  for i in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove $(( $1 + ($3 - $1) * i / 10 )) $(( $2 + ($4 - $2) * i / 10 )); sleep 0.05
  done
  xdotool mouseup 1
}

# Screen pixels of a rectangle "x y w h" as a checksum, to compare two moments.
region_sum() {
  import -window root -crop "${3}x${4}+${1}+${2}" rgb:- | md5sum | cut -d' ' -f1
}

# Waits (up to 20 s, for a loaded machine) until the table below the title bar stops changing:
# a deal and the auto-play after it have ended. SCALE: the screen pixels per point (1 unless set).
wait_table_still() {
  local last="" now s="${SCALE:-1}"
  for _ in $(seq 60); do
    now=$(region_sum "$WX" $(( WY + s * 70 )) $(( s * 1024 )) $(( s * 698 )))
    [ "$now" = "$last" ] && return 0
    last=$now
    sleep 0.3
  done
  return 1
}

# What a game that never showed its window said, and where its threads stand (once seen under
# load in CI: the game alive but windowless for 20 s).
show_stuck_game() {
  echo "the game's output:" >&2
  tail -20 "$WORK/game.log" >&2 || true
  if kill -0 "$GAME" 2>/dev/null && command -v gdb >/dev/null; then
    echo "its threads:" >&2
    timeout 30 gdb -batch -p "$GAME" -ex "thread apply all bt 12" 2>/dev/null | grep -E '^(Thread|#)' | head -80 >&2 || true
  fi
  if [ -n "${WM_PID:-}" ]; then
    echo "the window manager's output:" >&2
    tail -20 "$WORK/wm.log" >&2 || true
  fi
  echo "the server's windows:" >&2
  xwininfo -root -tree 2>/dev/null | head -40 >&2 || true
}

# Starts the game in the background: GAME (its pid) and win (its window id).
launch_game() {
  "$BIN" >"$WORK/game.log" 2>&1 &
  GAME=$!
  PIDS+=("$GAME")
  win=$(game_window) || { show_stuck_game; fail "no window titled Tarvo Solitaire"; }
}

# Starts the game and waits past the splash: GAME, win, the window's place WX WY, the deal file
# DEAL, and REST_X REST_Y, a bare spot of the table where the pointer highlights nothing.
launch_playing() {
  launch_game
  wait_playing "$win" || fail "no playing window after the splash"
  read -r w h WX WY < <(geometry "$win")
  DEAL="$HOME/Documents/Quennel/Solitaire/solr.dat"
  REST_X=$((WX + 500)) REST_Y=$((WY + 70 + 650))
}

# Reads the stored deal: prints "kind source target" for the first legal move among the column
# tops (col: onto another column, ace: onto a foundation), or nothing.
find_move() {
  python3 - "$DEAL" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
card = lambda n: data[(n - 1) * 6:(n - 1) * 6 + 6]          # card number 1..52
tops = [card(24 + k * (k + 1) // 2) for k in range(1, 8)]     # columns are dealt whole, in order
for s in range(7):
    for t in range(7):
        a, b = tops[s], tops[t]
        if s != t and b[1] == a[1] + 1 and (a[2] + b[2]) % 2 == 1:
            print("col", s, t); sys.exit()
for s in range(7):
    if tops[s][1] == 1:
        print("ace", s, 0); sys.exit()
PY
}

# Enter with the pointer at rest: a new deal, waited for until the table is still and stored.
deal() {
  xdotool mousemove "$REST_X" "$REST_Y"
  xdotool key --window "$win" Return
  sleep 1
  wait_table_still || fail "the table never came to rest after Enter"
  [ -s "$DEAL" ] || fail "no deal file after Enter"
}

# Stores a known deal as the current deal. The arguments are "N=FACE" pairs: card number N (1..24
# the stock, 25..52 the columns dealt whole in turn, so column k's top, k = 1..7, is
# 24 + k (k + 1) / 2) gets FACE (suit * 13 + rank; suits 0 D, 1 C, 2 H, 3 S). The other cards
# follow in the order of their faces.
store_deal() {
  python3 - "$DEAL" "$@" <<'PY'
import sys
fixed = {int(n): int(f) for n, f in (a.split("=") for a in sys.argv[2:])}
rest = iter(x for x in range(1, 53) if x not in fixed.values())
faces = [fixed[n] if n in fixed else next(rest) for n in range(1, 53)]
open(sys.argv[1], "wb").write(b"".join(bytes([x, (x - 1) % 13 + 1, (x - 1) // 13, 0, x - 1, 0]) for x in faces))
PY
}

# Stores a known deal (as store_deal) and replays it with Y, waiting until the table is still.
replay_deal() {
  store_deal "$@"
  xdotool mousemove "$REST_X" "$REST_Y"
  xdotool key --window "$win" y
  sleep 1
  wait_table_still || fail "the table never came to rest after Replay"
}
