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

# 7. Ctrl+C with a line begun at the console and no Enter yet: the results at once, the begun
#    line judged not, then the wait for Enter. Wine's console does not end that read at
#    Ctrl+C, as Windows' does: the Enter typed after the results ends it, and the wait.
start "2>$work/begun-line.err"
if typable; then
  send '1'
  sleep 1
  send '\003'
  if ! shows 'Vysledky:OK0ZLE0Stlac Enter pre ukoncenie'; then
    fail "a begun line: no results and wait after Ctrl+C: $(flat | tail -c 200)"
  else
    send '\r'
    if ! ended_within 30; then
      fail "a begun line: still running after Enter"
    elif [ "$status" -ne $interrupt_status ] || [ -s "$work/begun-line.err" ]; then
      fail "a begun line: status $status, standard error: $(head -c 200 "$work/begun-line.err")"
    else
      pass
    fi
  fi
else
  fail "a begun line: no prompt: $(head -c 300 "$work/screen.raw")"
fi
stop

# 8. Ctrl+Z then Enter at the console ends the input, as its end does: at the first prompt,
#    after an answer, and after a number on the same line, which it ends, as the end of input
#    ends a word; then the results, the wait for Enter, and status 0. The terminal's own
#    suspend key is turned off, as a Windows console has none: it would stop Wine at Ctrl+Z.
# ctrl_z NAME ANSWER BEFORE JUDGED: answers ANSWER first, unless it is empty, then types BEFORE,
# Ctrl+Z and Enter; the results count JUDGED answers.
ctrl_z() {
  local name=$1 answer=$2 before=$3 judged=$4
  start "2>$work/$name.err"
  if ! typable; then
    fail "$name: no prompt: $(head -c 300 "$work/screen.raw")"
    stop
    return
  fi
  stty -F "$(terminal)" susp undef
  if [ -n "$answer" ]; then
    send "$answer\r"
    shows 'ZLE:' && prompted || fail "$name: no score line and prompt after the answer"
  fi
  send "$before\032\r"
  local results ok zle
  shows 'Stlac Enter pre ukoncenie'
  results=$(flat | grep -Eo 'Vysledky:OK[0-9]+ZLE[0-9]+Stlac' | tail -n 1)
  ok=${results#*OK} zle=${results#*ZLE}
  if [ -z "$results" ]; then
    fail "$name: no results and wait after Ctrl+Z: $(flat | tail -c 200)"
  elif [ $((${ok%%ZLE*} + ${zle%Stlac})) -ne "$judged" ]; then
    fail "$name: not the results of $judged answers: $(flat | tail -c 200)"
  else
    send '\r'
    if ended_within 30 && [ "$status" -eq 0 ] && [ ! -s "$work/$name.err" ]; then
      pass
    else
      fail "$name: status ${status:-none} after Enter, standard error: $(head -c 200 "$work/$name.err")"
    fi
  fi
  stop
}
ctrl_z ctrl-z-first '' '' 0
ctrl_z ctrl-z-after-an-answer 1 '' 1
ctrl_z ctrl-z-after-a-number '' 2 1

# Ctrl+C at the wait for Enter after the results ends the program at once, with the
# interrupt's status, though Wine's console does not end its read at Ctrl+C.
start "2>$work/ctrl-c-at-wait.err"
if typable; then
  send '0\r'
  if shows 'Stlac Enter pre ukoncenie'; then
    sleep 1
    send '\003'
    if ! ended_within 20; then
      fail "Ctrl+C at the wait: still running"
    elif [ "$status" -ne $interrupt_status ] || [ -s "$work/ctrl-c-at-wait.err" ]; then
      fail "Ctrl+C at the wait: status $status, standard error: $(head -c 200 "$work/ctrl-c-at-wait.err")"
    else
      pass
    fi
  else
    fail "Ctrl+C at the wait: no results and wait line: $(flat | tail -c 200)"
  fi
else
  fail "Ctrl+C at the wait: no prompt: $(head -c 300 "$work/screen.raw")"
fi
stop

# 9. Ctrl+C while the quiz waits on a pipe that has given "1 2" and stays open, as from a slow
#    program or a script that keeps it: the results at once, counting both answers (the
#    interrupt ends the input, and with it the word 2, as the input's end would; or the 1
#    alone, should the interrupt come before the 2 is read), and the interrupt's status. Under Wine no cancel ends that read. 20 runs, each timed; a run
#    fails when the program is still running 20 s on, long before the pipe would end.
mkfifo "$work/idle.fifo"
slowest=0
for run in $(seq 1 20); do
  name=idle-pipe-$run
  exec {idle}<>"$work/idle.fifo"
  printf '1 2' >&$idle
  start "<$work/idle.fifo >$work/$name.raw 2>$work/$name.err"
  for _ in $(seq 1 1200); do
    [ "$(grep -ac '^Otazka> ' "$work/$name.raw")" -ge 2 ] && [ "$(tail -c 1 "$work/$name.raw")" = '>' ] &&
      break
    sleep 0.05
  done
  sleep 0.5 # the read of the 2, and of what would follow it
  started=$(date +%s%N)
  send '\003'
  for _ in $(seq 1 400); do
    kill -0 "$quiz_pid" 2>/dev/null || break
    sleep 0.05
  done
  took=$((($(date +%s%N) - started) / 1000000))
  if kill -0 "$quiz_pid" 2>/dev/null; then
    fail "$name: still running $took ms after Ctrl+C: $(tail -c 100 "$work/$name.raw")"
  else
    wait "$quiz_pid"
    status=$?
    [ "$took" -gt "$slowest" ] && slowest=$took
    lines "$name"
    if [ "$status" -eq $interrupt_status ] && [ ! -s "$work/$name.err" ] && shape "$name" &&
      [[ $(judged "$name") == [12] ]]; then
      pass
    else
      fail "$name: status $status, $(judged "$name") judged, standard error: $(head -c 200 "$work/$name.err")"
    fi
  fi
  exec {idle}>&-
  stop
done
echo "an idle pipe: the results within $slowest ms of Ctrl+C, the slowest of 20 runs"

# 10. Ctrl+C while the quiz's write waits, into a pipe that is not read, answers from a file.
#     The write is not cut short: the program runs on. A second Ctrl+C ends it at once, with
#     the interrupt's status (10 runs); or, once the pipe is read, the quiz ends with the
#     results, and the answers waiting in the file are not judged.
for _ in $(seq 1 100000); do printf '1 '; done >"$work/many.in"
mkfifo "$work/blocked.fifo"
# full: whether the pipe whose reading end is $blocked is full: the bytes waiting in it
# (FIONREAD) leave less room than it holds (F_GETPIPE_SZ) than a write of up to 4,096 bytes,
# which goes whole or waits, may need.
full() {
  perl -e 'open(my $h, "<&=", shift) or die; my $n = pack("L", 0);
    ioctl($h, 0x541B, $n) or die; exit(unpack("L", $n) + 4096 <= fcntl($h, 1032, 0))' "$blocked"
}
# blocked NAME: starts the program on many.in into blocked.fifo, whose reading end is left in
# $blocked, and presses Ctrl+C once the pipe is full and the write waits; fails unless it is
# still running a second later.
blocked() {
  start "<$work/many.in >$work/blocked.fifo 2>$work/$1.err"
  exec {blocked}<"$work/blocked.fifo"
  for _ in $(seq 1 1200); do
    full && break
    sleep 0.05
  done
  send '\003'
  sleep 1
  kill -0 "$quiz_pid" 2>/dev/null || { fail "$1: the first Ctrl+C ended a waiting write"; return 1; }
}
for run in $(seq 1 10); do
  name=second-ctrl-c-$run
  if blocked "$name"; then
    send '\003'
    if ! ended_within 20; then
      fail "$name: still running after the second Ctrl+C"
    elif [ "$status" -ne $interrupt_status ] || [ -s "$work/$name.err" ]; then
      fail "$name: status $status, standard error: $(head -c 200 "$work/$name.err")"
    else
      pass
    fi
  fi
  exec {blocked}<&-
  stop
done
if blocked from-a-file; then
  cat <&$blocked >"$work/from-a-file.raw"
  if ended_within 30; then
    lines from-a-file
    if [ "$status" -eq $interrupt_status ] && [ ! -s "$work/from-a-file.err" ] &&
      shape from-a-file && [ "$(judged from-a-file)" -lt 100000 ]; then
      pass
    else
      fail "from a file: status $status, $(judged from-a-file) judged, standard error: $(head -c 200 "$work/from-a-file.err")"
    fi
  else
    fail "from a file: still running once its output was read"
  fi
fi
exec {blocked}<&-
stop

# 11. The failure line in the console's own encoding. With a Slovak locale (ANSI code page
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
