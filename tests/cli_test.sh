#!/usr/bin/env bash
# Black-box tests of the built program: driven through pipes as a user or a script would,
# checking its exact bytes where they are fixed, its exit status and its standard error.
# Usage: cli_test.sh lf|crlf PROGRAM [EMULATOR...]
#   lf|crlf   the line ends the platform writes: LF, or CR LF on Windows
#   EMULATOR  what runs PROGRAM, such as wine for a Windows build
set -u

line_ends=$1
program=("${@:3}" "$2")
source "$(dirname "$0")/cli_lib.sh"

# questions NAME: the question and option lines of a run, in order.
questions() { grep -a -A5 '^Otazka> ' "$work/$1.out"; }

# 1. Ending at the first prompt: the answer 0, non-numbers, and standard input at its end;
#    then answers, on LF or CR LF lines, and the end of input, which ends the quiz as 0 does.
#    NAME|INPUT|questions asked|answers judged.
cases <<'CASES'
zero|0\n|1|0
empty||1|0
abc|abc\n|1|0
minus-zero|-0\n|1|0
blank-lines|\n  \n|1|0
crlf-zero|\r\n0\r\n|1|0
eof-after-answers|1 2\n3|4|3
crlf-answers|1\r\n2\r\n3\r\n|4|3
CASES

# 2. A long run through a pipe: every answer counted, the results equal the last score line.
answers=$(for i in $(seq 1 500); do printf '%d ' $((i % 6 + 1)); done; echo 0)
run long "$answers"
last=$(grep -a '^OK: ' "$work/long.out" | tail -n 1)
expected="OK: $(tally long OK)  ZLE: $(tally long ZLE)"
[ "$last" = "$expected" ] || fail "long: last score '$last', results '$expected'"
dialogue long 501 500

# 3. The opening, the question and the prompt are on the screen before any input is sent.
coproc QUIZ { timeout $run_limit "${program[@]}" 2>"$work/prompt.err"; }
quiz_pid=$QUIZ_PID
exec {from_quiz}<&"${QUIZ[0]}" {to_quiz}>&"${QUIZ[1]}"  # kept even if the program ends early
seen=
for _ in 1 2 3 4 5 6 7 8 9; do
  IFS= read -r -t $run_limit line <&"$from_quiz" || break
  seen+="${line%$'\r'}"$'\n'
done
prompt=
IFS= read -r -N 1 -t $run_limit prompt <&"$from_quiz"
if [ "$prompt" = '>' ] && [ "$(printf '%s' "$seen" | sed -n 4p | cut -c1-8)" = 'Otazka> ' ]; then
  send '0\n'
  exec {to_quiz}>&-
  rest=$(tr -d '\r' <&"$from_quiz")
  wait "$quiz_pid"
  status=$?
  if check prompt && [ "$rest" = $'Vysledky:\nOK  0\nZLE 0' ]; then
    pass
  else
    fail "prompt: after the answer 0: $(printf '%s' "$rest" | head -c 200)"
  fi
else
  fail "prompt: no question and prompt before input; saw: $(printf '%s' "$seen" | head -c 300)"
  kill "$quiz_pid" 2>/dev/null
fi

# 4. Runs started in the same second ask the same questions, whatever the answers and the
#    arguments (which are ignored). Two runs started together nearly always share a second;
#    a few tries make that sure, while a seed other than the clock's seconds fails them all.
same=
for _ in 1 2 3 4 5 6 7 8; do
  run same-a $'1 1 1 1 1 0\n' &
  run same-b $'5 9 -2 3 1 0\n' --help -x extra &
  wait
  if [ -s "$work/same-a.out" ] && [ "$(questions same-a)" = "$(questions same-b)" ]; then
    same=1
    break
  fi
done
if [ -n "$same" ] && [ "$(asked same-a)" -eq 6 ]; then
  pass
else
  fail "same-second: runs started together asked different questions"
fi

# 5. Runs started in different seconds ask different questions: the clock seeds them. Three
#    runs a second and more apart; with any seed of its own the first question of two runs
#    would be the same about once in 10^7.
for run in 1 2 3; do
  [ $run -gt 1 ] && sleep 1.1
  run "seconds-$run" $'0\n'
done
if [ "$(questions seconds-1)" != "$(questions seconds-2)" ] ||
  [ "$(questions seconds-2)" != "$(questions seconds-3)" ]; then
  pass
else
  fail "different seconds: three runs a second apart asked the same first question"
fi

# 6. In a terminal. Ctrl+C ends the quiz with the results on a line of their own, and then
#    the program ends by SIGINT itself, so that the shell sees the interrupt: a shell loop
#    of quizzes stops at the first Ctrl+C. A terminal that another program left
#    non-blocking is waited on. (The Windows build has its Ctrl+C under Wine in
#    wine_console_test.sh, where it has a console.)
if [ ${#program[@]} -gt 1 ]; then
  # Not a check left out: the Windows build's are in wine_console_test.sh, and under
  # valgrind the plain program's are run by the test beside this one.
  for word in "${program[@]}"; do
    case $word in env | *=*) ;; *) break ;; esac
  done
  echo "not here: the program in a terminal, under ${word##*/}"
elif command -v script >/dev/null; then
  interrupted ctrl-c
  if sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' "$work/screen.raw" | tr -d '\r' | grep -qx 'Vysledky:'; then
    pass
  else
    fail "ctrl-c: the results do not begin a line: $(tail -c 100 "$work/screen.raw" | od -c | head -n 4)"
  fi

  start_command "while true; do $(printf '%q ' "${program[@]}"); done"
  if prompted; then
    sleep 0.5
    send '\003'
    if ended_within 60 && [ "$(grep -ac '^PROGRAM Velkorin' "$work/screen.raw")" -eq 1 ]; then
      pass
    else
      fail "a loop of quizzes went on after Ctrl+C: $(flat | tail -c 200)"
    fi
  else
    fail "loop: no prompt: $(head -c 300 "$work/screen.raw")"
  fi
  stop

  start_command "$(printf '%q ' perl -e "$nonblocking_script" 0,1 "${program[@]}") 2>$work/nonblocking-tty.err"
  if prompted; then
    send '1\r'
    shows 'ZLE:' && send '0\r'
    if ended_within 60 && [ "$status" -eq 0 ] && [ ! -s "$work/nonblocking-tty.err" ] &&
      flat | grep -Eq 'Vysledky:OK(1ZLE0|0ZLE1)$'; then
      pass
    else
      fail "a non-blocking terminal: status ${status:-none}, standard error: $(head -c 200 "$work/nonblocking-tty.err")"
    fi
  else
    fail "a non-blocking terminal: no prompt: $(head -c 300 "$work/screen.raw")"
  fi
  stop
else
  skip "the program in a terminal (needs script, from util-linux)"
fi

finish
