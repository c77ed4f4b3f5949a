#!/usr/bin/env bash
# Black-box tests of the built program on bad input and broken standard streams: each run
# must end by itself with status 0, write nothing to standard error and, where its output
# can be read, hold a whole dialogue with nothing typed written back. Where standard input
# fails, the results are written as for the answer 0. Memory stays flat in the number of
# questions and within 2.5 times the longest answer.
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
CASES

# 2. A 50 MB answer: read whole, judged by its leading number, in memory linear in its size.
token_bytes=50000000
{ head -c "$token_bytes" /dev/zero | tr '\0' '0'; printf '3 0\n'; } >"$work/token.in"
run_file token "$work/token.in"
dialogue token 2 1

# 3. Broken streams. Standard input closed or unreadable ends the quiz as the answer 0 does.
from stdin-closed <&-
dialogue stdin-closed 1 0
from stdin-directory <"$work"
dialogue stdin-directory 1 0

# Output that cannot be written is not the quiz's to report: it still reads to the end.
if [ -w /dev/full ]; then
  printf '1 2 3\n0\n' | timeout 60 "${program[@]}" >/dev/full 2>"$work/stdout-full.err"
  status=$?
  check stdout-full && pass
fi
printf '1 2 3\n0\n' | timeout 60 "${program[@]}" >&- 2>"$work/stdout-closed.err"
status=$?
check stdout-closed && pass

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

  token=$(peak "$work/token.in")
  echo "peak memory: $token KiB for a $token_bytes-byte answer"
  if [ $((token * 1024 * 10)) -lt $((token_bytes * 25)) ]; then
    pass
  else
    fail "memory above 2.5 times the answer"
  fi
else
  echo "SKIP: memory (needs the plain native program and GNU time in /usr/bin/time)"
fi

finish
