#!/usr/bin/env bash
# Black-box tests of the built program: driven through pipes as a user or a script would,
# checking its exact bytes where they are fixed, its exit status and its standard error.
# Usage: cli_test.sh PROGRAM [EMULATOR...]
set -u

program=("${@:2}" "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passed=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# run NAME INPUT [ARGS...]: runs the program with INPUT on standard input, bounded in time;
# leaves its output in $work/NAME.out and its standard error in $work/NAME.err.
run() {
  local name=$1 input=$2
  shift 2
  printf '%s' "$input" | timeout 20 "${program[@]}" "$@" >"$work/$name.out" 2>"$work/$name.err"
  status=$?
}

# check NAME: the run ended by itself with status 0 and wrote nothing to standard error.
check() {
  local name=$1 ok=1
  [ "$status" -eq 0 ] || { fail "$name: exit status $status"; ok=0; }
  [ -s "$work/$name.err" ] && { fail "$name: standard error: $(head -c 200 "$work/$name.err")"; ok=0; }
  return $((1 - ok))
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

# 1. Ending at the first prompt: the answer 0, non-numbers, and standard input at its end.
for case in zero:'0\n' empty:'' abc:'abc\n' minus-zero:'-0\n' blank-lines:'\n  \n'; do
  name=${case%%:*}
  run "$name" "$(printf -- "${case#*:}")"
  check "$name" && shape "$name" &&
    [ "$(grep -ac '^Otazka> ' "$work/$name.out")" -eq 1 ] &&
    [ "$(tally "$name" OK)" = 0 ] && [ "$(tally "$name" ZLE)" = 0 ] &&
    passed=$((passed + 1)) || fail "$name: not a quiz ended at its first question"
done

# 2. End of input after answers ends the quiz as 0 does, without hanging.
run eof-after-answers $'1 2\n3'
if check eof-after-answers && shape eof-after-answers; then
  questions=$(grep -ac '^Otazka> ' "$work/eof-after-answers.out")
  judged=$(($(tally eof-after-answers OK) + $(tally eof-after-answers ZLE)))
  if [ "$questions" -eq 4 ] && [ "$judged" -eq 3 ]; then
    passed=$((passed + 1))
  else
    fail "eof-after-answers: $questions questions, $judged judged"
  fi
fi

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

# 4. The prompt is on the screen before any input is sent.
coproc QUIZ { timeout 20 "${program[@]}" 2>"$work/prompt.err"; }
# Nine lines, opening and question, then the prompt: all before the program gets input.
seen=
for _ in 1 2 3 4 5 6 7 8 9; do
  IFS= read -r -t 10 line <&"${QUIZ[0]}" && seen+="$line"$'\n'
done
IFS= read -r -N 1 -t 10 prompt <&"${QUIZ[0]}"
if [ "${prompt:-}" = '>' ] && printf '%s' "$seen" | grep -q '^Otazka> '; then
  printf '0\n' >&"${QUIZ[1]}"
  rest=$(cat <&"${QUIZ[0]}")
  wait "$QUIZ_PID"
  status=$?
  if check prompt && [ "$rest" = $'Vysledky:\nOK  0\nZLE 0' ]; then
    passed=$((passed + 1))
  else
    fail "prompt: after the answer 0: $(printf '%s' "$rest" | head -c 200)"
  fi
else
  fail "prompt: no question and prompt before input; saw: $(printf '%s' "$seen" | head -c 300)"
  kill "$QUIZ_PID" 2>/dev/null
fi

# 5. Two runs started in the same second ask the same questions whatever the answers and
#    whatever the arguments (which are ignored).
compared=
for attempt in 1 2 3 4 5; do
  before=$(date +%s)
  run same-a $'1 1 1 1 1 0\n'
  run same-b $'5 9 -2 3 1 0\n' --help -x extra
  after=$(date +%s)
  if [ "$before" = "$after" ]; then
    compared=1
    if [ "$(grep -a -A5 '^Otazka> ' "$work/same-a.out")" = "$(grep -a -A5 '^Otazka> ' "$work/same-b.out")" ]; then
      passed=$((passed + 1))
    else
      fail "same-second: the questions differ"
    fi
    break
  fi
done
[ -n "$compared" ] || fail "same-second: no two runs fell in one second"

echo "cli: $passed passed, $failures failed"
[ "$failures" -eq 0 ]
