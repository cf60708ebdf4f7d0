#!/usr/bin/env bash
# JEVO in X terminals as they come, under Xvfb, typed at as a user types
# (XTEST through xdotool).
#
# xterm: Alt-D deletes the marked files in File Utilities and Alt-X quits,
# in a UTF-8 locale and in the C locale, and in tmux and in GNU screen
# inside that xterm, with their default settings. xterm sends Alt as an
# 8-bit byte (in UTF-8, as a character) unless the program asks for
# Esc-prefixed Alt, a request that a multiplexer may keep from it.
#
# st: Delete deletes in a text field. st sends it as ESC [ P unless its
# keypad is in the mode its description's keys are written for.
#
# xterm-resize: xterm resized with xdotool while File Utilities asks its
# question: the box goes where the placement rule puts it at 120 x 40, and
# back at 80 x 25; and tmux in an xterm of 80 x 24 leaves a pane of 80 x 23
# under its status line, where JEVO shows its menu.
#
# The screen is read from a log of what was written to the terminal (after
# a resize, what was written since, through VT_SCREEN).
# Usage: x11_terminals_test.sh xterm|st|xterm-resize JEVO SETUP BUILD_DIR VT_SCREEN
set -euo pipefail
emulator=$1 jevo=$2 setup=$3 build=$4 vt_screen=$5

work=$(mktemp -d)
xvfb="" term=""
# xterm first (JEVO in it gets its hangup), then the display, whatever the
# script ended by; wait gives the status a signal ended each with, which is
# no failure here.
cleanup() {
  for pid in $term $xvfb; do
    if kill "$pid" 2>/dev/null; then wait "$pid" 2>/dev/null || true; fi
  done
  TMUX_TMPDIR="$work" tmux -L xterm-test kill-server 2>/dev/null || true
  SCREENDIR="$work/screens" screen -S xterm-test -X quit >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*" >&2
  [ -f "$log" ] && tr -c '[:print:]\n' ' ' <"$log" | tail -c 2000 >&2
  exit 1
}

# Waits for a condition (a command), up to a limit that only a failure
# meets; false then.
poll() {
  for _ in $(seq 300); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
# As poll, failing the test with what was waited for.
wait_for() {
  local what=$1
  shift
  poll "$@" || fail "$what"
}
# Whether the program wrote the text since the log had `mark` bytes.
log="$work/terminal.log"
mark=0
shown() { tail -c "+$((mark + 1))" "$log" | grep -qaF -- "$1"; }
next_step() { mark=$(stat -c %s "$log"); }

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

# Starts JEVO in the run folder in an xterm as it comes (no -xrm, no
# resource file) of the geometry given, inside the multiplexer given (or
# none), and waits for its menu.
start_xterm() {
  cp "$work/home/JVCFG.dta" "$work/run/"
  rm -f "$work/status" "$log"
  mark=0
  # shellcheck disable=SC2046 # the multiplexer's words
  XENVIRONMENT=/dev/null xterm -geometry "$1" -l -lf "$log" \
    -e $(inside "${2:-}") sh -c 'cd "$1" && "$2"; echo $? >"$3"' sh "$work/run" "$jevo" "$work/status" &
  term=$!
  focus_terminal
}

# File Utilities with every file marked, asking whether to delete them.
ask_to_delete_all() {
  next_step
  xdotool type --delay 50 "au"
  wait_for "File Utilities" shown "Directory Utilities"
  next_step
  xdotool key F3 alt+d
  wait_for "the delete question" shown "Deleting File(s), Continue?"
}

# One session in the locale given, inside the multiplexer given (or none):
# the file deleted, then JEVO quit.
session() {
  export LC_ALL=$1
  echo "to be deleted" >"$work/run/victim.txt"
  start_xterm 80x25 "${2:-}"
  ask_to_delete_all
  xdotool type "y"
  xdotool key Return
  wait_for "victim.txt deleted" test ! -e "$work/run/victim.txt"

  next_step
  xdotool key Escape
  wait_for "the menu again" shown "Copy Move Delete Files"
  quit "$1 ${2:-}"
}

# st as it comes (TERM=st-256color), its output logged by script(1) on the
# way: the first character of a command line deleted with Delete, and the
# command run.
st_session() {
  export LC_ALL=C.UTF-8
  cp "$work/home/JVCFG.dta" "$work/run/"
  rm -f "$work/status" "$log" "$work/run/out.txt"
  mark=0
  st -g 80x25 -e script -qfec "cd '$work/run' && '$jevo'; echo \$? >'$work/status'" "$log" \
    2>"$work/st.errors" &
  term=$!
  focus_terminal

  next_step
  xdotool type --delay 50 "ad"
  wait_for "the command prompt" shown "Dos Cmd:"
  xdotool type --delay 20 "Xecho deleted >out.txt"
  xdotool key Home Delete Return
  wait_for "the command run" test -s "$work/run/out.txt"
  [ "$(cat "$work/run/out.txt")" = deleted ] || fail "the command run was not the one typed"
  next_step
  xdotool key space
  wait_for "the menu again" shown "Submit Single Dos Command"
  quit st
}

# xterm resized while File Utilities asks whether to delete: the question
# follows the screen's centre and comes back to its place at 80 x 25, the
# files kept; then JEVO in tmux inside an xterm of 80 x 24.
resize_session() {
  export LC_ALL=C.UTF-8
  echo "to be kept" >"$work/run/kept.txt"
  start_xterm 80x25
  ask_to_delete_all
  resized_to 120 40 19 41 "Deleting File(s), Continue? <Y/N>:"
  resized_to 80 25 11 21 "Deleting File(s), Continue? <Y/N>:"
  xdotool key Escape
  next_step
  xdotool key Escape
  wait_for "the menu again" shown "Copy Move Delete Files"
  [ -e "$work/run/kept.txt" ] || fail "the answer Esc deleted the files"
  quit "resized"

  start_xterm 80x24 tmux
  shown "needs a terminal" && fail "JEVO in tmux's pane of 80 x 23 showed the size notice"
  quit "in tmux at 80 x 24"
}

# Resizes the terminal's window to cols x rows and waits until what JEVO
# wrote since shows the text at the row and column given.
resized_to() {
  local cols=$1 rows=$2 row=$3 col=$4 text=$5
  next_step
  xdotool windowsize --usehints "$window" "$cols" "$rows"
  local since=$mark
  redrawn() { tail -c "+$((since + 1))" "$log" | "$vt_screen" "$cols" "$rows" "$row" "$col" "$text" 2>/dev/null; }
  poll redrawn && return 0
  tail -c "+$((since + 1))" "$log" | "$vt_screen" "$cols" "$rows" "$row" "$col" "$text" || true
  fail "the box at $cols x $rows"
}

# The terminal's window takes the keys once it is on the screen, and JEVO
# has drawn its menu.
focus_terminal() {
  wait_for "the terminal's window" xdotool search --onlyvisible --pid "$term" >/dev/null
  window=$(xdotool search --onlyvisible --pid "$term" | head -n 1)
  xdotool windowfocus --sync "$window" mousemove --window "$window" 20 20
  wait_for "JEVO's main menu" shown "Archive File Menu and More"
}

# Alt-X quits, with exit status 0.
quit() {
  xdotool key alt+x
  wait_for "JEVO ended" test -s "$work/status"
  [ "$(cat "$work/status")" = 0 ] || fail "JEVO ($1) ended with status $(cat "$work/status")"
  wait "$term" || true
  term=""
}

case $emulator in
xterm)
  session C.UTF-8
  session C
  session C.UTF-8 tmux
  session C.UTF-8 screen
  echo "4 passed, 0 failed"
  ;;
st)
  st_session
  echo "1 passed, 0 failed"
  ;;
xterm-resize)
  resize_session
  echo "2 passed, 0 failed"
  ;;
esac
