#!/usr/bin/env bash
# The Windows program at a console of its own, as after a double click in Explorer: run in a
# terminal, Wine gives the program a console that no other process shares, so after the
# results it must write "Stlac Enter pre ukoncenie" and wait for Enter, then end with status 0.
# Usage: wine_console_test.sh PROGRAM EMULATOR...
set -u

line_ends=crlf
program=("${@:2}" "$1")
source "$(dirname "$0")/cli_lib.sh"
trap 'kill "$quiz_pid" 2>/dev/null; rm -rf "$work"' EXIT

# The terminal is a pty that script(1) makes; what the program draws there lands in screen.raw.
command=$(printf '%q ' "${program[@]}")
coproc QUIZ { script -qfec "$command" /dev/null; }
quiz_pid=$QUIZ_PID
exec {from_quiz}<&"${QUIZ[0]}" {to_quiz}>&"${QUIZ[1]}"  # kept for the reader below
: >"$work/screen.raw"
cat <&"$from_quiz" >"$work/screen.raw" &

# shows TEXT: waits up to 60 s until the screen shows TEXT. Wine draws a blank as a cursor
# move, so the screen is compared with its escape sequences, blanks and line ends taken out.
shows() {
  local want=${1// /}
  for _ in $(seq 1 120); do
    sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' "$work/screen.raw" | tr -d ' \r\n' | grep -qF -- "$want" &&
      return 0
    sleep 0.5
  done
  return 1
}

if shows 'Odpovedaj cislom 1-5 alebo ukonci 0' && shows '>'; then
  printf '0\r' >&"$to_quiz"
  if shows 'Vysledky:OK 0ZLE 0Stlac Enter pre ukoncenie'; then
    sleep 2
    if kill -0 "$quiz_pid" 2>/dev/null; then pass; else fail "it did not wait"; fi
    printf '\r' >&"$to_quiz"
    for _ in $(seq 1 60); do kill -0 "$quiz_pid" 2>/dev/null || break; sleep 0.5; done
    if kill -0 "$quiz_pid" 2>/dev/null; then
      fail "still waiting after Enter"
    else
      wait "$quiz_pid"
      status=$?
      if [ "$status" -eq 0 ]; then pass; else fail "exit status $status"; fi
    fi
  else
    fail "no results and wait line: $(sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' "$work/screen.raw" | tail -c 300)"
  fi
else
  fail "no opening and prompt: $(head -c 300 "$work/screen.raw")"
fi
finish
