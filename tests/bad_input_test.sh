#!/usr/bin/env bash
# Black-box tests of the built program on bad input and broken standard streams. Bad input
# ends by itself with status 0, nothing on standard error and a whole dialogue with nothing
# typed written back. A failed read still writes the results; a failed write stops the quiz
# at once; either ends with status 1 and one line on standard error. Memory stays flat in
# the number of questions and in the length of a word.
# Usage: bad_input_test.sh lf|crlf PROGRAM [EMULATOR...]
set -u

line_ends=$1
program=("${@:3}" "$2")
source "$(dirname "$0")/cli_lib.sh"

# 1. Bad bytes and odd separators on standard input: NAME, INPUT (printf format),
#    questions asked, answers judged. Input ends after the last byte.
cases <<'CASES'
nul-inside-a-token|1\0002 4\0009|3|2
nul-before-a-token|\0003 1|1|0
nul-as-whole-input|\0\0\0|1|0
high-bytes-as-a-token|\200\377\n|1|0
high-bytes-after-a-number|2\377\300 5\201|3|2
utf-8-after-a-number|1\303\241\n|2|1
vertical-tab-form-feed-cr|\v\f\r1\v2\f3\r4|5|4
cr-lf-lines|1\r\n2\r\n\r\n|3|2
answer-without-newline|7|2|1
ctrl-z-inside-words|1 2\032 3 4\0325 0\n|5|4
CASES

# 2. A 50 MB answer: judged by its leading number, and so is every answer after it.
token_bytes=50000000
{ printf '1 2 '; head -c "$token_bytes" /dev/zero | tr '\0' '0'; printf '3 1 2 4 0\n'; } >"$work/token.in"
run_file token "$work/token.in"
dialogue token 7 6

# 3. Broken streams. Standard input at its end is a normal end; standard input that cannot
#    be read still ends with the results, then the failure is reported. Output that cannot
#    be written stops the quiz at once, however much input there is.
from stdin-null </dev/null
dialogue stdin-null 1 0

# reported NAME WHAT: the run ended with status 1 and one line on standard error,
# "velkorin: WHAT" with the system's reason.
reported() {
  local name=$1 what=$2
  if [ "$status" -eq 1 ] && [ "$(wc -l <"$work/$name.err")" -eq 1 ] &&
    grep -Eq "^velkorin: $what: [^ ].*"$'\r?$' "$work/$name.err"; then
    pass
  else
    fail "$name: status $status, standard error: $(head -c 200 "$work/$name.err")"
  fi
}

for name in stdin-closed stdin-directory; do
  if [ $name = stdin-closed ]; then from $name <&-; else from $name <"$work"; fi
  shape $name && [ "$(asked $name)" -eq 1 ] || fail "$name: not the results of the first question"
  reported $name 'read error'
done

# writing NAME OUTPUT INPUT...: runs the program with standard output OUTPUT (a path, or - for
# closed) on the output of the command INPUT, and times it in $elapsed_ms.
writing() {
  local name=$1 output=$2
  shift 2
  local start=$(date +%s%N)
  if [ "$output" = - ]; then
    "$@" 2>/dev/null | timeout 60 "${program[@]}" >&- 2>"$work/$name.err"
  else
    "$@" 2>/dev/null | timeout 60 "${program[@]}" >"$output" 2>"$work/$name.err"
  fi
  status=${PIPESTATUS[1]}
  elapsed_ms=$((($(date +%s%N) - start) / 1000000))
}
finite() { printf '1 2 3\n0\n'; }
endless() { yes 1; }
outputs=(-)
[ -w /dev/full ] && outputs+=(/dev/full)
for output in "${outputs[@]}"; do
  for input in finite endless; do
    name="stdout-${output##*/}-$input"
    [ "$output" = - ] && name="stdout-closed-$input"
    writing "$name" "$output" $input
    echo "$name: status $status in $elapsed_ms ms: $(head -n 1 "$work/$name.err")"
    reported "$name" 'write error'
    if [ ${#program[@]} -eq 1 ] && [ "$elapsed_ms" -ge 1000 ]; then
      fail "$name: took $elapsed_ms ms to stop"
    fi
  done
done

# A pipe whose reader has gone: on Linux the default SIGPIPE ends the program, as for any
# Unix filter; with SIGPIPE ignored, and on Windows, the failed write ends it.
# gone NAME SIGNAL: runs the program, with SIGPIPE default or ignore, on endless answers into
# a pipe whose reader leaves at once; $status is the program's.
gone() {
  yes 1 2>/dev/null | timeout 60 env --"$2"-signal=PIPE "${program[@]}" 2>"$work/$1.err" |
    head -c 1 >/dev/null
  status=${PIPESTATUS[1]}
}
gone reader-gone-sigpipe-ignored ignore
reported reader-gone-sigpipe-ignored 'write error'
gone reader-gone default
if [ "$line_ends" = crlf ]; then
  reported reader-gone 'write error'
elif [ "$status" -eq $((128 + 13)) ] && [ ! -s "$work/reader-gone.err" ]; then
  pass
else
  fail "reader-gone: status $status, not SIGPIPE; standard error: $(head -c 200 "$work/reader-gone.err")"
fi

# 4. Memory, for the plain native program only (not under an emulator or sanitizers), as
#    the build says with VELKORIN_MEASURE_MEMORY=1.
# peak INPUTFILE: the program's peak resident memory in KiB, the median of three runs.
peak() {
  for _ in 1 2 3; do
    /usr/bin/time -f '%M' "${program[@]}" <"$1" 2>&1 >/dev/null | tail -n 1
  done | sort -n | sed -n 2p
}
if [ "${VELKORIN_MEASURE_MEMORY:-0}" = 1 ] && [ ${#program[@]} -eq 1 ] && [ -x /usr/bin/time ]; then
  answers() { for i in $(seq 1 "$1"); do printf '%d ' $((i % 6 + 1)); done; echo 0; }
  answers 10 >"$work/few.in"
  answers 200000 >"$work/many.in"
  few=$(peak "$work/few.in")
  many=$(peak "$work/many.in")
  echo "peak memory: $few KiB after 10 answers, $many KiB after 200000"
  if [ $((many * 100)) -le $((few * 105)) ]; then pass; else fail "memory grows with questions"; fi

  # A word is read past, not kept: a 256 MiB one costs less than 1 MiB more than 10 answers.
  { head -c $((256 << 20)) /dev/zero | tr '\0' '7'; echo ' 0'; } >"$work/huge.in"
  huge=$(peak "$work/huge.in")
  rm -f "$work/huge.in"
  echo "peak memory: $huge KiB for a 256 MiB answer"
  if [ $((huge - few)) -lt 1024 ]; then pass; else fail "a long word costs memory"; fi

  # With the address space held to 64 MiB, the 50 MB word and every answer after it count.
  (ulimit -v 65536 && exec timeout 120 "${program[@]}") <"$work/token.in" \
    >"$work/token-64mib.raw" 2>"$work/token-64mib.err"
  status=$?
  lines token-64mib
  dialogue token-64mib 7 6
else
  echo "SKIP: memory (needs the plain native program and GNU time in /usr/bin/time)"
fi

finish
