#!/usr/bin/env bash
# usage: bench/editor.sh [EDITOR] [MB] [BIG_MB] [open]
# (defaults: build/bin/Quillsweep.exe, 10, 32; "open" times the opening
# alone)
# The editor as a user meets it: a work copy on a virtual display of its own
# (Xvfb and openbox), driven with real X input (xdotool), on mail made by
# gen_mail.py. Each time runs from the start (or the click) until the
# editor has drawn the result and gone quiet.
#   open:  BIG_MB from the command line until the text shows, beside Vim
#          loading and drawing the same file (one run each); the editor's
#          memory after opening and its peak.
#   each of Carriage returns, Word Wrap Apply and "All selected items" on
#   MB, five rounds with Undo between: seconds from the click, the CPU
#   seconds the operation took, the CPU the idle window used in the two
#   seconds after it, and the memory after the operation and after Undo.
# "Finished" is read from /proc (see settle): the editor paints in its own
# process, so it has drawn the result when it goes quiet.
# Installs what it lacks (xvfb, openbox, xdotool, x11-apps, vim) with apt-get.
set -euo pipefail
case "${1:-}" in -h | --help) sed -n '2,/^set /s/^# \{0,1\}//p' "$0"; exit 0 ;; esac
here=$(cd "$(dirname "$0")" && pwd)
editor=$(realpath "${1:-$here/../build/bin/Quillsweep.exe}")
mb=${2:-10}
big=${3:-32}
[ -x "$editor" ] || { echo "the editor is not at $editor (build first, or pass its path)" >&2; exit 2; }

missing=()
for pair in Xvfb:xvfb openbox:openbox xdotool:xdotool xwd:x11-apps vim:vim /usr/bin/time:time; do
  command -v "${pair%%:*}" >/dev/null || missing+=("${pair#*:}")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own, so that a desktop in use is not disturbed.
display=77
while [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
export DISPLAY=:$display
Xvfb "$DISPLAY" -screen 0 1024x768x24 >/dev/null 2>&1 &
pids+=($!)
sleep 1
openbox >/dev/null 2>&1 &
pids+=($!)
# The editor's single-instance lock lives here: one of ours, not the user's.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

[ "${4:-}" = open ] || python3 "$here/gen_mail.py" "$mb" > "$work/mail.txt"
python3 "$here/gen_mail.py" "$big" > "$work/big.txt"

now() { date +%s.%N; }
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
memory() { awk -v k="$2" '$1 == k ":" { printf "%.0f", $2 / 1024 }' "/proc/$1/status"; }
hz=$(getconf CLK_TCK)

picture() { xwd -id "$1" -silent 2>/dev/null | md5sum | cut -c1-32; }

# settle PID WINDOW BEFORE: waits until the editor has finished: its window's
# picture differs from BEFORE (a picture hash; empty: any picture) and the
# editor has gone quiet, using less than two ticks of 10 ms in 0.3 s, and
# prints when it was last busy. Polled every 20 ms from /proc. A blinking
# caret repaints every half second, which over a line of megabytes costs
# more than that: the first quiet moment after the work, before the next
# blink, is its end. The idle CPU is measured apart.
settle() {
  local pid=$1 window=$2 before=$3 busy quietFrom quietTicks t u
  busy=$(now)
  quietFrom=$busy
  quietTicks=$(ticks "$pid")
  while :; do
    sleep 0.02
    t=$(now)
    u=$(ticks "$pid")
    if [ $((u - quietTicks)) -ge 2 ]; then
      busy=$t quietFrom=$t quietTicks=$u
    elif awk -v t="$t" -v q="$quietFrom" 'BEGIN { exit !(t - q >= 0.3) }'; then
      if [ "$(picture "$window")" != "$before" ]; then
        echo "$busy"
        return
      fi
      if xdotool search --onlyvisible --name '^List Detected$' >/dev/null 2>&1; then
        echo "the editor asks whether the text is a list: this benchmark expects text that is not" >&2
        exit 1
      fi
      if awk -v t="$t" -v b="$busy" 'BEGIN { exit !(t - b >= 300) }'; then
        echo "the editor's window did not change within 300 s" >&2
        exit 1
      fi
      quietFrom=$t quietTicks=$u
    fi
  done
}

# start FILE: a fresh work copy of the editor showing FILE; sets pid, window
# and the time it took.
start() {
  rm -rf "$work/copy"
  mkdir "$work/copy"
  cp "$editor" "$work/copy/Quillsweep.exe"
  local t0
  t0=$(now)
  (cd "$work/copy" && exec ./Quillsweep.exe "$1" >/dev/null 2>&1) &
  pid=$!
  pids+=("$pid")
  # Polled every 20 ms: xdotool's own --sync waits half a second between
  # its looks, which would be most of what is measured.
  window=""
  while [ -z "$window" ]; do
    sleep 0.02
    window=$(xdotool search --onlyvisible --name '^Quillsweep$' 2>/dev/null | head -n 1 || true)
  done
  opened=$(awk -v a="$(settle "$pid" "$window" "")" -v b="$t0" 'BEGIN { printf "%.2f", a - b }')
}
stop() { kill "$pid"; wait "$pid" 2>/dev/null || true; }

# click X Y: a click at a place in the window's client area.
click() {
  xdotool mousemove --window "$window" "$1" "$2" click 1
}

echo "Opening $big MB from the command line until the text shows"
start "$work/big.txt"
printf '%-28s %8s %14s %10s\n' "" seconds "memory MB" "peak MB"
printf '%-28s %8s %14s %10s\n' Quillsweep "$opened" "$(memory "$pid" VmRSS)" "$(memory "$pid" VmHWM)"
stop
/usr/bin/time -f '%e %M' -o "$work/vim" vim -u NONE -N -n --not-a-term -c 'redraw' -c 'qa!' "$work/big.txt" \
  </dev/null >/dev/null 2>&1 || true
read -r seconds peak < "$work/vim"
printf '%-28s %8s %14s %10s\n' "Vim (load and draw)" "$seconds" "" "$((peak / 1024))"
[ "${4:-}" != open ] || exit 0

echo
echo "On $mb MB, five rounds each with Undo between"
printf '%-20s %5s %8s %8s %10s %10s %12s\n' operation round seconds "cpu s" "idle cpu%" "memory MB" "after undo MB"
# operation NAME PANEL_X PANEL_Y BUTTON_X BUTTON_Y
operation() {
  start "$work/mail.txt"
  click "$2" "$3"
  settle "$pid" "$window" "" >/dev/null
  for round in 1 2 3 4 5; do
    local before t0 t1 u0 u1 u2 done
    before=$(picture "$window")
    u0=$(ticks "$pid")
    t0=$(now)
    click "$4" "$5"
    t1=$(settle "$pid" "$window" "$before")
    u1=$(ticks "$pid")
    sleep 2
    u2=$(ticks "$pid")
    done=$(memory "$pid" VmRSS)
    before=$(picture "$window")
    xdotool key ctrl+z  # the panels' buttons give the focus back to the text
    settle "$pid" "$window" "$before" >/dev/null
    awk -v n="$1" -v r="$round" -v t0="$t0" -v t1="$t1" -v u0="$u0" -v u1="$u1" -v u2="$u2" -v hz="$hz" \
      -v m="$done" -v a="$(memory "$pid" VmRSS)" \
      'BEGIN { printf "%-20s %5d %8.2f %8.2f %10.1f %10d %12d\n", n, r, t1 - t0, (u1 - u0) / hz, (u2 - u1) / hz / 2 * 100, m, a }'
  done
  stop
}
# Places in the client area, as the panels lay them out.
operation "Carriage returns" 47 29 80 257
operation "Word Wrap Apply" 37 45 72 247
operation "All selected items" 47 29 80 283
