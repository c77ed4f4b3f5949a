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
# 1. Alone on its console: the results stay on screen until Enter.
start
if shows 'Odpovedaj cislom 1-5 alebo ukonci 0' && shows '>'; then
  send '0\r'
  if shows 'Vysledky:OK 0ZLE 0Stlac Enter pre ukoncenie'; then
    sleep 2
    if kill -0 "$quiz_pid" 2>/dev/null; then pass; else fail "it did not wait"; fi
    send '\r'
    if ! ended_within 30; then
      fail "still waiting after Enter"
    elif [ "$status" -eq 0 ]; then
      pass
    else
      fail "exit status $status"
    fi
  else
    fail "no results and wait line: $(flat | tail -c 300)"
  fi
else
  fail "no opening and prompt: $(head -c 300 "$work/screen.raw")"
fi
stop

# 2. Standard output to a file, standard input the console: no wait, the dialogue alone.
start ">$work/file.raw"
if shows '>' "$work/file.raw"; then
  send '0\r'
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
# 4. Started from a Command Prompt, which shares the console and keeps it open: no wait.
start_command "$(printf '%q ' "${program[@]:0:${#program[@]}-1}") cmd /c $(printf '%q' "$(winepath -w "${program[-1]}" 2>/dev/null)")"
if shows '>'; then
  send '0\r'
  if ended_within 30 && [ "$status" -eq 0 ] && shows 'Vysledky:OK0ZLE0'; then
    pass
  else
    fail "from cmd /c: waited after the results, or status ${status:-none}: $(flat | tail -c 200)"
  fi
else
  fail "from cmd /c: no prompt: $(head -c 300 "$work/screen.raw")"
fi
stop

# 5. Ctrl+C: the results, then status 130.
interrupted ctrl-c
finish
