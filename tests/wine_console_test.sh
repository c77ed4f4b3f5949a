#!/usr/bin/env bash
# The Windows program at a console of its own, as after a double click in Explorer: run in a
# terminal, Wine gives the program a console that no other process shares, so after the
# results it must write "Stlac Enter pre ukoncenie" and wait for Enter, then end with status 0.
# With standard output sent to a file, or to a full disk, the learner would never see that
# line: the program must end at once, and the file must hold the dialogue alone.
# Usage: wine_console_test.sh PROGRAM EMULATOR...
set -u

line_ends=crlf
program=("${@:2}" "$1")
source "$(dirname "$0")/cli_lib.sh"
quiz_pid=

# stop: ends the program started last, with everything it started.
stop() {
  local pids=$quiz_pid children
  while [ -n "$pids" ]; do
    children=$(for pid in $pids; do pgrep -P "$pid"; done)
    kill $pids 2>/dev/null
    pids=$children
  done
}
trap 'stop; rm -rf "$work"' EXIT

# start [REDIRECTION]: starts the program in a terminal, a pty that script(1) makes, with
# standard output redirected as REDIRECTION says; what it draws there lands in screen.raw.
start() {
  local command
  command="$(printf '%q ' "${program[@]}") $*"
  coproc QUIZ { script -qfec "$command" /dev/null; }
  quiz_pid=$QUIZ_PID
  exec {from_quiz}<&"${QUIZ[0]}" {to_quiz}>&"${QUIZ[1]}"  # kept for the reader below
  : >"$work/screen.raw"
  cat <&"$from_quiz" >"$work/screen.raw" &
}

# shows TEXT [FILE]: waits up to 60 s until the screen (or FILE) shows TEXT. Wine draws a
# blank as a cursor move, so the screen is compared with its escape sequences, blanks and
# line ends taken out.
shows() {
  local want=${1// /} file=${2:-$work/screen.raw}
  for _ in $(seq 1 120); do
    sed "s/\x1b\[[0-9;?]*[A-Za-z]//g" "$file" 2>/dev/null | tr -d ' \r\n' | grep -qF -- "$want" && return 0
    sleep 0.5
  done
  return 1
}

# ended_within SECONDS: whether the program ended by itself within SECONDS; leaves its status
# in $status.
ended_within() {
  for _ in $(seq 1 $(($1 * 2))); do
    if ! kill -0 "$quiz_pid" 2>/dev/null; then
      wait "$quiz_pid"
      status=$?
      return 0
    fi
    sleep 0.5
  done
  return 1
}

# 1. Alone on its console: the results stay on screen until Enter.
start
if shows 'Odpovedaj cislom 1-5 alebo ukonci 0' && shows '>'; then
  printf '0\r' >&"$to_quiz"
  if shows 'Vysledky:OK 0ZLE 0Stlac Enter pre ukoncenie'; then
    sleep 2
    if kill -0 "$quiz_pid" 2>/dev/null; then pass; else fail "it did not wait"; fi
    printf '\r' >&"$to_quiz"
    if ! ended_within 30; then
      fail "still waiting after Enter"
    elif [ "$status" -eq 0 ]; then
      pass
    else
      fail "exit status $status"
    fi
  else
    fail "no results and wait line: $(sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' "$work/screen.raw" | tail -c 300)"
  fi
else
  fail "no opening and prompt: $(head -c 300 "$work/screen.raw")"
fi
stop

# 2. Standard output to a file, standard input the console: no wait, the dialogue alone.
start ">$work/file.raw"
if shows '>' "$work/file.raw"; then
  printf '0\r' >&"$to_quiz"
  if ! ended_within 30; then
    fail "to a file: waited after the results"
  else
    lines file
    if [ "$status" -eq 0 ] && shape file; then pass; else fail "to a file: status $status"; fi
  fi
else
  fail "to a file: no prompt in it: $(head -c 300 "$work/file.raw")"
fi
stop

# 3. Standard output to a full disk: the failed write is reported and the program ends.
if [ -w /dev/full ]; then
  start ">/dev/full 2>$work/full.err"
  if ! ended_within 60; then
    fail "to a full disk: did not end by itself"
  elif [ "$status" -eq 1 ] && grep -q '^velkorin: write error: ' "$work/full.err"; then
    pass
  else
    fail "to a full disk: status $status, standard error: $(head -c 200 "$work/full.err")"
  fi
fi
finish
