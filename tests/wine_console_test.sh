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
emulator=("${program[@]:0:${#program[@]}-1}")

# terminal: the terminal that script(1) made for the program started last, as the standard
# input of the processes it started.
terminal() {
  local pids=$quiz_pid pid
  while [ -n "$pids" ]; do
    for pid in $pids; do
      readlink "/proc/$pid/fd/0" 2>/dev/null | grep -m1 '^/dev/pts/' && return 0
    done
    pids=$(for pid in $pids; do pgrep -P "$pid"; done)
  done
  return 1
}

# takes_keys: waits up to 60 s until the terminal takes keys as the program's console reads
# them, unchanged. Wine switches the terminal from lines to keys (-icanon -icrnl -echo) only
# at the program's first read of its console, from a thread of its own, so after the first
# prompt is written. Until then the terminal turns a typed Enter's CR into an LF, which the
# console takes for Ctrl+J, which ends no line.
takes_keys() {
  local pty=
  for _ in $(seq 1 1200); do
    pty=${pty:-$(terminal)}
    [ -n "$pty" ] && stty -F "$pty" -a 2>/dev/null | grep -qw -- -icanon && return 0
    sleep 0.05
  done
  return 1
}

# typable [FILE]: the program waits for its first answer (see prompted) and the terminal
# takes keys (see takes_keys).
typable() { prompted "${1:-}" && takes_keys; }

# 1. Alone on its console: the results stay on screen until Enter.
start
if shows 'Odpovedaj cislom 1-5 alebo ukonci 0' && typable; then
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
if typable "$work/file.raw"; then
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
start_command "$(printf '%q ' "${emulator[@]}") cmd /c $(printf '%q' "$("${emulator[@]}" winepath -w "${program[-1]}")")"
if typable; then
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

# 5. Ctrl+C. The status of a program that Ctrl+C ended is STATUS_CONTROL_C_EXIT, 0xC000013A,
#    of which Wine hands on the low byte.
interrupt_status=$((0xC000013A & 0xff))

# ctrl_c NAME SECOND [ANSWERS]: at a console of its own, answers 1 (or pastes ANSWERS and
# presses Ctrl+C while the quiz writes the questions they answer); after Ctrl+C the results and the
# wait for Enter, as after 0, then SECOND (enter, or ctrl-c, which ends the wait at once):
# the interrupt's status, nothing on standard error.
ctrl_c() {
  local name=$1 second=$2 answers=${3:-}
  start "2>$work/$name.err"
  if ! shows 'Odpovedaj cislom 1-5 alebo ukonci 0' || ! typable; then
    fail "$name: no opening and prompt: $(head -c 300 "$work/screen.raw")"
    stop
    return
  fi
  if [ -n "$answers" ]; then
    # Ctrl+C once three of them are judged: the quiz is writing the rest.
    send "$answers\r"
    for _ in $(seq 1 600); do
      [ "$(flat | grep -o 'ZLE:' | wc -l)" -ge 3 ] && break
      sleep 0.05
    done
  else
    send '1\r'
    shows 'ZLE:' && prompted || fail "$name: no score line and prompt after the answer"
  fi
  send '\003'
  if ! shows 'Vysledky:' || ! shows 'Stlac Enter pre ukoncenie'; then
    fail "$name: no results and wait after Ctrl+C: $(flat | tail -c 200)"
  else
    sleep 1
    if ! kill -0 "$quiz_pid" 2>/dev/null; then
      fail "$name: did not wait after the results"
    fi
    if [ "$second" = enter ]; then send '\r'; else send '\003'; fi
    if ! ended_within 30; then
      fail "$name: still running after $second"
    elif [ "$status" -ne $interrupt_status ] || [ -s "$work/$name.err" ]; then
      fail "$name: status $status, standard error: $(head -c 200 "$work/$name.err")"
    elif ! flat | grep -Eq 'Vysledky:OK[0-9]+ZLE[0-9]+Stlac'; then
      fail "$name: not the results: $(flat | tail -c 200)"
    else
      pass
    fi
  fi
  stop
}
ctrl_c ctrl-c-then-enter enter
ctrl_c ctrl-c-twice ctrl-c
# While it writes: Ctrl+C must not cut a write short, or the results would be lost.
pasted=$(printf '1 %.0s' $(seq 1 300))
for run in 1 2 3 4 5; do
  ctrl_c "ctrl-c-while-writing-$run" enter "$pasted"
done

# 6. Ctrl+C with standard output to a file: no wait, the dialogue and its results whole.
start ">$work/interrupted-file.raw 2>$work/interrupted-file.err"
if typable "$work/interrupted-file.raw"; then
  send '\003'
  if ! ended_within 30; then
    fail "Ctrl+C, output to a file: still running"
  else
    lines interrupted-file
    if [ "$status" -eq $interrupt_status ] && [ ! -s "$work/interrupted-file.err" ] &&
      shape interrupted-file; then
      pass
    else
      fail "Ctrl+C, output to a file: status $status, standard error: $(head -c 200 "$work/interrupted-file.err")"
    fi
  fi
else
  fail "Ctrl+C, output to a file: no prompt in it: $(head -c 300 "$work/interrupted-file.raw")"
fi
stop

# 7. The failure line in the console's own encoding. With a Slovak locale (ANSI code page
#    1250, OEM code page 852), the reason for a read error, "Nespravna funkcia" with an a
#    acute, reaches a pipe in 852 (0xA0; 1250 would give 0xE1, which 852 shows as a sharp
#    s) and shows on the console as the letter it is.
if locale -a 2>/dev/null | grep -qix 'sk_SK.utf-\?8'; then
  mkdir -p "$work/folder"
  LC_ALL=sk_SK.UTF-8 LANG=sk_SK.UTF-8 "${program[@]}" <"$work/folder" >/dev/null 2>"$work/slovak.err"
  if [ "$(od -An -tx1 "$work/slovak.err" | tr -d ' \n')" = \
    "$(printf 'velkorin: read error: Nespr\240vna funkcia\r\n' | od -An -tx1 | tr -d ' \n')" ]; then
    pass
  else
    fail "Slovak, to a pipe: $(od -c "$work/slovak.err" | head -n 4)"
  fi
  start_command "LC_ALL=sk_SK.UTF-8 LANG=sk_SK.UTF-8 $(printf '%q ' "${program[@]}") <$work/folder"
  if ended_within 30 && shows 'velkorin: read error: Nesprávna funkcia'; then
    pass
  else
    fail "Slovak, on the console: $(flat | tail -c 100)"
  fi
  stop
else
  echo "SKIP: the failure line in a Slovak locale (needs the locale sk_SK.UTF-8: locales-all)"
fi
finish
