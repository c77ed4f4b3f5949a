#!/usr/bin/env bash
# Black-box tests of the built program: driven through pipes as a user or a script would,
# checking its exact bytes where they are fixed, its exit status and its standard error.
# Usage: cli_test.sh lf|crlf PROGRAM [EMULATOR...]
#   lf|crlf   the line ends the platform writes: LF, or CR LF on Windows
#   EMULATOR  what runs PROGRAM, such as wine for a Windows build
set -u

line_ends=$1
program=("${@:3}" "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passed=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# run NAME INPUT [ARGS...]: runs the program with INPUT on standard input, bounded in time;
# leaves its output in $work/NAME.out, with the line ends checked and turned into LF, and
# its standard error in $work/NAME.err.
run() {
  local name=$1 input=$2
  shift 2
  printf '%s' "$input" | timeout 60 "${program[@]}" "$@" >"$work/$name.raw" 2>"$work/$name.err"
  status=$?
  if [ "$line_ends" = crlf ]; then
    grep -Pzq '(?<!\r)\n' "$work/$name.raw" && fail "$name: a line ends without CR"
    sed 's/\r$//' "$work/$name.raw" >"$work/$name.out"
  else
    grep -q $'\r' "$work/$name.raw" && fail "$name: a CR in the output"
    cp "$work/$name.raw" "$work/$name.out"
  fi
}

# check NAME: the run ended by itself with status 0 and wrote nothing to standard error.
check() {
  local name=$1 ok=0
  [ "$status" -eq 0 ] || { fail "$name: exit status $status"; ok=1; }
  if [ -s "$work/$name.err" ]; then
    fail "$name: standard error: $(head -c 200 "$work/$name.err")"
    ok=1
  fi
  return $ok
}

# shape NAME: every line is one of the program's own, in the order of the dialogue.
shape() {
  local name=$1
  local text='[ -~]+(\t[ -~]+)?'  # a code, or a meaning with its tab
  local block="Otazka> $text\\n([1-5]\\. $text\\n){5}>"
  local feedback="(Spravne !|ZLE !, Spravne je: $text)\\n"
  local scoreline='OK: [0-9]+  ZLE: [0-9]+\n\n\n'
  local pattern='\APROGRAM Velkorin\nOdpovedaj cislom 1-5 alebo ukonci 0 \n\n'
  pattern+="($block$feedback$scoreline)*$block"
  pattern+='Vysledky:\nOK  [0-9]+\nZLE [0-9]+\n\z'
  if ! grep -Pzq "$pattern" "$work/$name.out"; then
    fail "$name: transcript out of shape:"
    head -c 2000 "$work/$name.out"
    return 1
  fi
}

# tally NAME FIELD: from the results, the count after "OK  " or "ZLE ".
tally() { grep -a "^$2 " "$work/$1.out" | tail -n 1 | tr -dc '0-9'; }

# questions NAME: the question and option lines of a run, in order.
questions() { grep -a -A5 '^Otazka> ' "$work/$1.out"; }

# 1. Ending at the first prompt: the answer 0, non-numbers, and standard input at its end.
for case in zero:'0\n' empty:'' abc:'abc\n' minus-zero:'-0\n' blank-lines:'\n  \n' \
  crlf-zero:'\r\n0\r\n'; do
  name=${case%%:*}
  run "$name" "$(printf -- "${case#*:}")"
  if check "$name" && shape "$name" &&
    [ "$(grep -ac '^Otazka> ' "$work/$name.out")" -eq 1 ] &&
    [ "$(tally "$name" OK)" = 0 ] && [ "$(tally "$name" ZLE)" = 0 ]; then
    passed=$((passed + 1))
  else
    fail "$name: not a quiz ended at its first question"
  fi
done

# 2. Answers, on LF or CR LF lines, then the end of input: the quiz ends as on 0, by itself.
for case in eof-after-answers:'1 2\n3' crlf-answers:'1\r\n2\r\n3\r\n'; do
  name=${case%%:*}
  run "$name" "$(printf -- "${case#*:}")"
  if check "$name" && shape "$name"; then
    asked=$(grep -ac '^Otazka> ' "$work/$name.out")
    judged=$(($(tally "$name" OK) + $(tally "$name" ZLE)))
    if [ "$asked" -eq 4 ] && [ "$judged" -eq 3 ]; then
      passed=$((passed + 1))
    else
      fail "$name: $asked questions, $judged judged"
    fi
  fi
done

# 3. A long run through a pipe: every answer counted, the results equal the last score line.
answers=$(for i in $(seq 1 500); do printf '%d ' $((i % 6 + 1)); done; echo 0)
run long "$answers"
if check long && shape long; then
  last=$(grep -a '^OK: ' "$work/long.out" | tail -n 1)
  expected="OK: $(tally long OK)  ZLE: $(tally long ZLE)"
  if [ "$last" = "$expected" ] && [ $(($(tally long OK) + $(tally long ZLE))) -eq 500 ]; then
    passed=$((passed + 1))
  else
    fail "long: last score '$last', results '$expected'"
  fi
fi

# 4. The opening, the question and the prompt are on the screen before any input is sent.
coproc QUIZ { timeout 60 "${program[@]}" 2>"$work/prompt.err"; }
quiz_pid=$QUIZ_PID
exec {from_quiz}<&"${QUIZ[0]}" {to_quiz}>&"${QUIZ[1]}"  # kept even if the program ends early
seen=
for _ in 1 2 3 4 5 6 7 8 9; do
  IFS= read -r -t 30 line <&"$from_quiz" && seen+="${line%$'\r'}"$'\n'
done
prompt=
IFS= read -r -N 1 -t 30 prompt <&"$from_quiz"
if [ "$prompt" = '>' ] && [ "$(printf '%s' "$seen" | sed -n 4p | cut -c1-8)" = 'Otazka> ' ]; then
  printf '0\n' >&"$to_quiz"
  exec {to_quiz}>&-
  rest=$(tr -d '\r' <&"$from_quiz")
  wait "$quiz_pid"
  status=$?
  if check prompt && [ "$rest" = $'Vysledky:\nOK  0\nZLE 0' ]; then
    passed=$((passed + 1))
  else
    fail "prompt: after the answer 0: $(printf '%s' "$rest" | head -c 200)"
  fi
else
  fail "prompt: no question and prompt before input; saw: $(printf '%s' "$seen" | head -c 300)"
  kill "$quiz_pid" 2>/dev/null
fi

# 5. Runs started in the same second ask the same questions, whatever the answers and the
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
if [ -n "$same" ] && [ "$(grep -ac '^Otazka> ' "$work/same-a.out")" -eq 6 ]; then
  passed=$((passed + 1))
else
  fail "same-second: runs started together asked different questions"
fi

echo "cli: $passed passed, $failures failed"
[ "$failures" -eq 0 ]
