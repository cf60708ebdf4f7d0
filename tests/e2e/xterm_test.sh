#!/usr/bin/env bash
# JEVO in xterm with xterm's default resources, under Xvfb, typed at as a
# user types (XTEST through xdotool): Alt-D deletes the marked files in File
# Utilities and Alt-X quits, in a UTF-8 locale and in the C locale, and in
# tmux and in GNU screen inside that xterm, with their default settings.
# xterm sends Alt as an 8-bit byte (in UTF-8, as a character) unless the
# program asks for Esc-prefixed Alt, a request that a multiplexer may keep
# from it. The screen is read from xterm's log of what was written to it.
# Usage: xterm_test.sh JEVO SETUP BUILD_DIR
set -euo pipefail
jevo=$1 setup=$2 build=$3

work=$(mktemp -d)
xvfb="" term=""
# xterm first (JEVO in it gets its hangup), then the display; whatever the
# script ended by.
cleanup() {
  for pid in $term $xvfb; do
    kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  TMUX_TMPDIR="$work" tmux -L xterm-test kill-server 2>/dev/null || true
  SCREENDIR="$work/screens" screen -S xterm-test -X quit >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*" >&2
  [ -f "$work/xterm.log" ] && tr -c '[:print:]\n' ' ' <"$work/xterm.log" | tail -c 2000 >&2
  exit 1
}

# Waits for a condition (a command), up to a limit that only a failure meets.
wait_for() {
  local what=$1
  shift
  for _ in $(seq 300); do
    "$@" && return 0
    sleep 0.1
  done
  fail "$what"
}
# Whether the program wrote the text since the log had `mark` bytes.
mark=0
shown() { tail -c "+$((mark + 1))" "$work/xterm.log" | grep -qaF -- "$1"; }
next_step() { mark=$(stat -c %s "$work/xterm.log"); }

JEVO_HOME="$work/home" JEVO_BUILD_DIR="$build" "$setup" --no-install --no-start >/dev/null
mkdir "$work/run"
mkdir -m 700 "$work/screens"
echo "startup_message off" >"$work/screenrc"
export TMUX_TMPDIR="$work" SCREENDIR="$work/screens"
unset TMUX STY

# -noreset: by default the server resets when its last client leaves, and
# the next session's xterm, started meanwhile, finds no display.
exec 3>"$work/display"
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
wait_for "Xvfb started" test -s "$work/display"
export DISPLAY=":$(cat "$work/display")"

# The multiplexer a session runs JEVO in, as words before the command.
inside() {
  case $1 in
  tmux) echo tmux -L xterm-test -f /dev/null new-session ;;
  screen) echo screen -q -c "$work/screenrc" -S xterm-test ;;
  esac
}

# One session in the locale given, inside the multiplexer given (or none):
# the file deleted, then JEVO quit.
session() {
  export LC_ALL=$1
  echo "to be deleted" >"$work/run/victim.txt"
  cp "$work/home/JVCFG.dta" "$work/run/"
  rm -f "$work/status" "$work/xterm.log"
  mark=0
  # No -xrm, no resource file: xterm as it comes.
  # shellcheck disable=SC2046 # the multiplexer's words
  XENVIRONMENT=/dev/null xterm -geometry 80x25 -l -lf "$work/xterm.log" \
    -e $(inside "${2:-}") sh -c 'cd "$1" && "$2"; echo $? >"$3"' sh "$work/run" "$jevo" "$work/status" &
  term=$!
  # The focus can go only to a window on the screen: wait until it is mapped.
  wait_for "xterm window" xdotool search --onlyvisible --pid "$term" >/dev/null
  window=$(xdotool search --onlyvisible --pid "$term" | head -n 1)
  xdotool windowfocus --sync "$window" mousemove --window "$window" 20 20
  wait_for "JEVO's main menu" shown "Archive File Menu and More"

  next_step
  xdotool type --delay 50 "au"
  wait_for "File Utilities" shown "Directory Utilities"
  next_step
  xdotool key F3 alt+d
  wait_for "the delete question" shown "Deleting File(s), Continue?"
  xdotool type "y"
  xdotool key Return
  wait_for "victim.txt deleted" test ! -e "$work/run/victim.txt"

  next_step
  xdotool key Escape
  wait_for "the menu again" shown "Copy Move Delete Files"
  xdotool key alt+x
  wait_for "JEVO ended" test -s "$work/status"
  [ "$(cat "$work/status")" = 0 ] || fail "JEVO ($1 ${2:-}) ended with status $(cat "$work/status")"
  wait "$term" || true
  term=""
}

session C.UTF-8
session C
session C.UTF-8 tmux
session C.UTF-8 screen
echo "4 passed, 0 failed"
