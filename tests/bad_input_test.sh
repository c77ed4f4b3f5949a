#!/usr/bin/env bash
# Black-box tests of the built program on bad input and broken standard streams. Bad input
# ends by itself with status 0, nothing on standard error and a whole dialogue with nothing
# typed written back. A failed read still writes the results; a failed write stops the quiz
# at once; either ends with status 1 and one line on standard error, written in one call. A
# failure told only when standard output is closed, or memory running out anywhere, ends
# with status 1 and one line too, never by a signal. Memory and the number of allocations
# stay flat in the number of questions, and memory in the length of a word.
# Usage: bad_input_test.sh lf|crlf PROGRAM [EMULATOR...]
set -u

line_ends=$1
program=("${@:3}" "$2")
source "$(dirname "$0")/cli_lib.sh"

# 1. Bad bytes and odd separators on standard input: NAME, INPUT (printf format),
#    questions asked, answers judged. Input ends after the last byte. An input that begins
#    with UTF-16's little-endian byte order mark (FF FE) is read as the characters it holds,
#    one that is no character (half a surrogate pair, a last byte alone) as U+FFFD; any other
#    input, and those bytes later on, as bytes.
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
byte-order-mark-first|\357\273\277 1 2 0\n|3|2
byte-order-mark-then-a-number|\357\273\2771 2 0\n|3|2
byte-order-mark-alone|\357\273\277|1|0
byte-order-mark-cut-short|\357\2731 0\n|1|0
byte-order-mark-later|1 \357\273\2772 0\n|2|1
utf-16-answers|\377\3761\000 \0002\000\r\000\n\0000\000|3|2
utf-16-beyond-the-basic-plane|\377\3761\000=\330\000\336 \0002\000 \000|3|2
utf-16-lone-surrogate|\377\3761\000=\330 \0002\000 \000|3|2
utf-16-cut-short|\377\3761\000 \0002|2|1
utf-16-mark-alone|\377\376|1|0
utf-16-big-endian-as-bytes|\376\377\0001\000 \0002|1|0
utf-16-mark-later-as-bytes|1 \377\3762\000 0\n|2|1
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

# Descriptors that another program left non-blocking are waited on: input that comes late,
# and output into a pipe that is read late, long after it has filled.
if [ ${#program[@]} -eq 1 ]; then
  { sleep 0.5; printf '1 2 0\n'; } | nonblocking 0 "${program[@]}" >"$work/nonblocking-in.raw" \
    2>"$work/nonblocking-in.err"
  status=${PIPESTATUS[1]}
  lines nonblocking-in
  dialogue nonblocking-in 3 2
  answers=$(for i in $(seq 1 2000); do printf '%d ' $((i % 6 + 1)); done; echo 0)
  printf '%s' "$answers" | nonblocking 1 "${program[@]}" 2>"$work/nonblocking-out.err" |
    { sleep 0.5; cat; } >"$work/nonblocking-out.raw"
  status=${PIPESTATUS[1]}
  lines nonblocking-out
  dialogue nonblocking-out 2001 2000
fi

for name in stdin-closed stdin-directory; do
  if [ $name = stdin-closed ]; then from $name <&-; else from $name <"$work"; fi
  shape $name && [ "$(asked $name)" -eq 1 ] || fail "$name: not the results of the first question"
  reported $name 'read error'
done

# writing NAME OUTPUT: runs the program with standard output OUTPUT (a path, or - for closed)
# on its standard input as given.
writing() {
  if [ "$2" = - ]; then
    timeout $run_limit "${program[@]}" >&- 2>"$work/$1.err"
  else
    timeout $run_limit "${program[@]}" >"$2" 2>"$work/$1.err"
  fi
  status=$?
}
finite() { printf '1 2 3\n0\n'; }
endless() { yes 1 2>/dev/null; }
# "At once" by what the program read, not by the clock: the answers in a file, on a
# descriptor of this shell's that the program shares, so that what is left to read after
# the run tells what it took; at most one buffer's worth, 64 KiB, of the 600 KB.
stopped() {
  local name=$1 input size left
  size=$(wc -c <"$work/stop.in")
  exec {input}<"$work/stop.in"
  writing "$name" "$2" <&$input
  left=$(wc -c <&$input)
  exec {input}<&-
  echo "$name: status $status, $((size - left)) of $size bytes read: $(head -n 1 "$work/$name.err")"
  [ $((size - left)) -le 65536 ] || fail "$name: read $((size - left)) bytes before it stopped"
}
yes '1 2 3' 2>/dev/null | head -n 100000 >"$work/stop.in"
outputs=(-)
[ -w /dev/full ] && outputs+=(/dev/full)
for output in "${outputs[@]}"; do
  for input in finite endless file; do
    name="stdout-${output##*/}-$input"
    [ "$output" = - ] && name="stdout-closed-$input"
    if [ $input = file ]; then
      stopped "$name" "$output"
    else
      writing "$name" "$output" < <($input)
      echo "$name: status $status: $(head -n 1 "$work/$name.err")"
    fi
    reported "$name" 'write error'
  done
done

# On Windows the reason is the system's own text, in the language of the locale where Wine
# has its texts, never the C runtime's English: Wine's texts for a full disk and for a handle
# that is none (a closed output), in the locale's OEM code page (850 for French and German).
if [ "$line_ends" = crlf ]; then
  case ${LC_ALL:-${LC_MESSAGES:-${LANG:-}}} in
    fr*) full='Disque plein' closed='Descripteur invalide' ;;
    de*) full=$'Datentr\204ger voll' closed=$'Ung\201ltiges Handle' ;;
    '' | C | C.* | POSIX | en*) full='Disk full' closed='Invalid handle' ;;
    *) full='' closed='' ;;
  esac
  for name in stdout-closed-finite stdout-full-finite; do
    [ -f "$work/$name.err" ] || continue
    reason=$(head -n 1 "$work/$name.err" | tr -d '\r')
    reason=${reason#velkorin: write error: }
    want=$closed
    [ $name = stdout-full-finite ] && want=$full
    if [ "$reason" = 'No space left on device' ] || [ "$reason" = 'Bad file descriptor' ]; then
      fail "$name: the C runtime's reason, not the system's: $reason"
    elif [ -n "$want" ] && [ "$reason" != "$want" ]; then
      fail "$name: the reason '$reason', not the system's '$want'"
    else
      pass
    fi
  done
fi

# A pipe whose reader has gone: on Linux the default SIGPIPE ends the program, as for any
# Unix filter; with SIGPIPE ignored, and on Windows, the failed write ends it.
# gone NAME SIGNAL: runs the program, with SIGPIPE default or ignore, on endless answers into
# a pipe whose reader leaves at once; $status is the program's.
gone() {
  yes 1 2>/dev/null | timeout $run_limit env --"$2"-signal=PIPE "${program[@]}" 2>"$work/$1.err" |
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

# 4. Memory and faults injected by the system, for the plain native program only (not under
#    an emulator or sanitizers), as the build says with VELKORIN_PLAIN_NATIVE=1.
# peak INPUTFILE: the program's peak resident memory in KiB, the median of three runs.
peak() {
  for _ in 1 2 3; do
    /usr/bin/time -f '%M' "${program[@]}" <"$1" 2>&1 >/dev/null | tail -n 1
  done | sort -n | sed -n 2p
}
# answers N: N answers, then 0.
answers() { for i in $(seq 1 "$1"); do printf '%d ' $((i % 6 + 1)); done; echo 0; }
answers 10 >"$work/few.in"
printf '1 2 0\n' >"$work/close.in"  # a short session, for the failing close and the ulimit
plain_native=0
[ "${VELKORIN_PLAIN_NATIVE:-0}" = 1 ] && [ ${#program[@]} -eq 1 ] && plain_native=1
# Not checks left out: the plain native build's test runs them.
[ $plain_native = 1 ] || echo "not here: memory, interrupts and injected faults, for the plain native program"
if [ $plain_native = 1 ] && [ -x /usr/bin/time ]; then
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
  (ulimit -v 65536 && exec timeout $run_limit "${program[@]}") <"$work/token.in" \
    >"$work/token-64mib.raw" 2>"$work/token-64mib.err"
  status=$?
  lines token-64mib
  dialogue token-64mib 7 6
elif [ $plain_native = 1 ]; then
  skip "memory (needs GNU time in /usr/bin/time)"
fi

# The interrupts are sent by what the program is doing, as Linux's /proc tells it, never
# after a time: a slow machine only makes them later.
# quiz_waits CAUGHT: waits until the program ($quiz) sleeps, which with its input a file it
# does only in a write into the full pipe, with its handler of SIGINT in place (CAUGHT 1) or
# not (0: ignored, or taken away once it ran, by SA_RESETHAND); fails once it has gone.
quiz_waits() {
  local name=${program[0]##*/}
  for _ in $(seq 1 $((run_limit * 10))); do
    awk -v name="${name:0:15}" -v caught="$1" '$1 == "Name:" { n = $2 } $1 == "State:" { s = $2 }
      $1 == "SigCgt:" { c = index("2367abef", substr($2, length($2), 1)) > 0 }
      END { exit !(n == name && s == "S" && c == caught) }' "/proc/$quiz/status" 2>/dev/null &&
      return 0
    kill -0 $quiz 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
# quiz_gone SECONDS: waits until the program ($quiz) has ended; fails if it has not within
# SECONDS.
quiz_gone() {
  for _ in $(seq 1 $(($1 * 10))); do
    kill -0 $quiz 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}

# blocked_quiz INPUT [DISPOSITION]: starts the program on the file INPUT, with SIGINT's
# action default (or DISPOSITION: ignore), standard output into a pipe of one page held open
# and never read, so that its writes wait once the pipe is full, and interrupts it once it
# waits there; leaves its pid in $quiz and the pipe's reading end in $blocked.
blocked_quiz() {
  rm -f "$work/blocked.fifo"
  mkfifo "$work/blocked.fifo"
  # Opened both ways first, so that no open waits for the other end, and made as small as a
  # pipe can be (F_SETPIPE_SZ, 1031 on Linux), so that it fills whatever a page holds.
  exec {held}<>"$work/blocked.fifo"
  perl -e 'fcntl(STDIN, 1031, 1) or die "F_SETPIPE_SZ: $!\n"' <&$held || fail "a small pipe"
  env --"${2:-default}"-signal=INT "${program[@]}" <"$1" >"$work/blocked.fifo" 2>"$work/blocked.err" &
  quiz=$!
  exec {blocked}<"$work/blocked.fifo" {held}<&-
  quiz_waits $([ "${2:-default}" = default ] && echo 1 || echo 0) ||
    fail "$(basename "$1"): never waited in a write"
  kill -INT $quiz
}

if [ $plain_native = 1 ] && [ "$(uname -s)" = Linux ]; then
  # A second interrupt ends the program at once: the first one waits for the write that
  # blocks, the second ends it by the signal, status 128 + 2.
  answers 200000 >"$work/many-answers.in"
  blocked_quiz "$work/many-answers.in"
  if quiz_waits 0; then
    kill -INT $quiz
    if ! quiz_gone 60; then  # the signal's default action, far within a minute anywhere
      fail "second interrupt: still running"
      kill -KILL $quiz
    fi
    wait $quiz
    status=$?
    if [ $status -eq 130 ] && [ ! -s "$work/blocked.err" ]; then
      pass
    else
      fail "second interrupt: status $status, standard error: $(head -c 200 "$work/blocked.err")"
    fi
  elif kill -0 $quiz 2>/dev/null; then
    kill -KILL $quiz
    wait $quiz
    fail "first interrupt during a blocked write: its handler still in place, or the write not waited on"
  else
    wait $quiz
    fail "first interrupt during a blocked write: ended with status $? at once"
  fi
  exec {blocked}<&-

  # The first interrupt takes none of the answers that wait in the C library's buffer: all
  # 1000 of them are read at once, the pipe fills long before they are judged, and once the
  # pipe is read the quiz ends at the next answer with the results and status 130.
  for _ in $(seq 1 1000); do printf '1 '; done >"$work/buffered.in"
  blocked_quiz "$work/buffered.in"
  cat <&$blocked >"$work/buffered.raw"
  exec {blocked}<&-
  wait $quiz
  status=$?
  lines buffered
  judged=$(judged buffered)
  if [ $status -eq 130 ] && shape buffered >/dev/null && [ "$judged" != none ] &&
    [ "$judged" -lt 1000 ]; then
    pass
  else
    fail "buffered answers after an interrupt: status $status, $judged judged"
  fi

  # An interrupt that whoever started the program set to be ignored, as for a job in the
  # background of a script, stays ignored: the quiz judges every answer and ends with 0.
  blocked_quiz "$work/buffered.in" ignore
  cat <&$blocked >"$work/ignored.raw"
  exec {blocked}<&-
  wait $quiz
  status=$?
  lines ignored
  cp "$work/blocked.err" "$work/ignored.err"
  dialogue ignored 1001 1000
elif [ $plain_native = 1 ]; then
  skip "interrupts during a blocked write (needs Linux's /proc)"
fi

# ended_well NAME: the run either ended with status 0 and a whole dialogue, or with status 1
# and the one line "velkorin: memory exhausted"; never by a signal, never with a second line.
ended_well() {
  local name=$1
  case $status in
    0) shape "$name" >/dev/null && [ ! -s "$work/$name.err" ] ;;
    1) [ "$(cat "$work/$name.err")" = "velkorin: memory exhausted" ] ;;
    *) false ;;
  esac
}

if [ $plain_native = 1 ] && command -v strace >/dev/null; then
  # A close that fails, as on a network file system: strace makes close(1) on the output
  # file fail with EIO; the dialogue is whole and the failure is reported.
  strace -o /dev/null -P "$work/close.raw" -e trace=close -e inject=close:error=EIO \
    "${program[@]}" <"$work/close.in" >"$work/close.raw" 2>"$work/close.err"
  status=$?
  lines close
  shape close && reported close 'write error'
  grep -qx 'velkorin: write error: Input/output error' "$work/close.err" ||
    fail "close: not the reason EIO: $(cat "$work/close.err")"

  # The failure line reaches standard error in one write.
  strace -o "$work/writes.trace" -e trace=write "${program[@]}" <"$work/close.in" \
    >/dev/full 2>"$work/writes.err"
  writes=$(grep -c '^write(2,' "$work/writes.trace")
  if [ "$writes" -eq 1 ]; then pass; else fail "the failure line took $writes writes"; fi

  # Output that accepts nothing (a write returns 0) from the third write on: taken for a
  # full device, as gnulib's full_write takes it; the quiz stops at that write, never a
  # busy loop on it.
  timeout $run_limit strace -o "$work/nothing.trace" -P "$work/nothing.raw" -e trace=write \
    -e inject=write:retval=0:when=3+ "${program[@]}" <"$work/close.in" >"$work/nothing.raw" \
    2>"$work/nothing.err"
  status=$?
  reported nothing 'write error'
  grep -qx 'velkorin: write error: No space left on device' "$work/nothing.err" ||
    fail "nothing: not the reason ENOSPC: $(head -c 200 "$work/nothing.err")"
  tries=$(grep -c '= 0 (INJECTED)$' "$work/nothing.trace")
  if [ "$tries" -eq 1 ]; then pass; else fail "nothing: $tries writes that accepted nothing"; fi

  # Standard error that accepts nothing, when a read has failed: the results are whole, and
  # the quiz ends with status 1 without its line.
  timeout $run_limit strace -o /dev/null -P "$work/nothing-err.err" -e trace=write \
    -e inject=write:retval=0 "${program[@]}" <"$work" >"$work/nothing-err.raw" \
    2>"$work/nothing-err.err"
  status=$?
  lines nothing-err
  if [ $status -eq 1 ] && shape nothing-err >/dev/null; then
    pass
  else
    fail "nothing-err: status $status"
  fi
elif [ $plain_native = 1 ]; then
  skip "failures at close and writes that accept nothing (needs strace)"
fi

if [ $plain_native = 1 ] && command -v fiu-run >/dev/null; then
  # Allocations that fail at random, 100 runs: each ends well, and some end for memory.
  printf '1 2 3 4 5 6 1 2 3 0\n' >"$work/fiu.in"
  tally_fiu=(0 0)
  for i in $(seq 1 100); do
    fiu-run -x -c 'enable_random name=libc/mm/*,probability=0.05' "${program[@]}" \
      <"$work/fiu.in" >"$work/fiu.raw" 2>"$work/fiu.err"
    status=$?
    lines fiu
    if ended_well fiu; then
      tally_fiu[$status]=$((tally_fiu[status] + 1))
    else
      fail "fiu run $i: status $status, standard error: $(head -c 200 "$work/fiu.err")"
    fi
  done
  echo "random allocation failures: ${tally_fiu[0]} runs ended with 0, ${tally_fiu[1]} with 1"
  if [ "${tally_fiu[1]}" -gt 0 ]; then pass; else fail "fiu: no allocation ever failed"; fi
elif [ $plain_native = 1 ]; then
  skip "random allocation failures (needs fiu-run, from fiu-utils)"
fi

preload=${VELKORIN_FAILING_MALLOC:-}
if [ $plain_native = 1 ] && command -v strace >/dev/null && [ -f "$preload" ]; then
  # Allocations failing from the N-th on (and the very first, which leaves the C++ runtime
  # no memory in reserve for an exception), for every N up to past the last allocation,
  # together with a read or a close that fails: each run ends with status 0, or with status
  # 1 and one line; a read error names the read's own reason, never the allocation's.
  printf '1 2 3\n' >"$work/sweep.in"
  # sweep_case NAME INPUT OUTPUT REASON STRACE-ARGS...: one run per N, until five runs in a
  # row end without running out of memory: N is then past the last allocation. REASON is
  # what a read error must name.
  sweep_case() {
    local name=$1 input=$2 output=$3 reason=$4 n line past=0
    shift 4
    for n in $(seq 1 500); do
      [ $past -lt 5 ] || break
      strace -o /dev/null -E LD_PRELOAD="$preload" -E VELKORIN_FAIL_ALLOCATIONS="1,$n-" "$@" \
        "${program[@]}" <"$input" >"$output" 2>"$work/sweep.err"
      status=$?
      sweep_runs=$((sweep_runs + 1))
      sweep_status[$status]=$((${sweep_status[$status]:-0} + 1))
      line=$(head -n 1 "$work/sweep.err")
      if [ $status -gt 1 ] || [ "$(wc -l <"$work/sweep.err")" -gt $status ] ||
        { [ $status -eq 1 ] && [ -z "$line" ]; }; then
        fail "$name, allocations failing from $n: status $status, standard error: $(head -c 200 "$work/sweep.err")"
      elif [ "${line#velkorin: read error}" != "$line" ] && [ "$line" != "velkorin: read error: $reason" ]; then
        fail "$name, allocations failing from $n: $line"
      fi
      past=$((past + 1))
      case $line in
        "velkorin: memory exhausted") sweep_memory=$((sweep_memory + 1)) past=0 ;;
        "velkorin: read error"*) sweep_read=$((sweep_read + 1)) ;;
        "velkorin: write error"*) sweep_write=$((sweep_write + 1)) ;;
      esac
    done
  }
  sweep_runs=0 sweep_memory=0 sweep_read=0 sweep_write=0
  sweep_status=()
  sweep_case "first read fails" "$work/sweep.in" /dev/null "Input/output error" \
    -P "$work/sweep.in" -e trace=read -e inject=read:error=EIO:when=1
  sweep_case "second read fails" "$work/sweep.in" /dev/null "Input/output error" \
    -P "$work/sweep.in" -e trace=read -e inject=read:error=EIO:when=2
  sweep_case "input a directory" "$work" /dev/null "Is a directory" -e trace=none
  sweep_case "close fails" "$work/sweep.in" "$work/sweep.out" "-" \
    -P "$work/sweep.out" -e trace=close -e inject=close:error=EIO
  sweep_case "read and close fail" "$work/sweep.in" "$work/sweep.out" "Input/output error" \
    -P "$work/sweep.in" -P "$work/sweep.out" -e trace=read,close -e inject=read:error=EIO:when=2 \
    -e inject=close:error=EIO
  echo "allocation sweep: $sweep_runs runs, ${sweep_status[0]:-0} with status 0," \
    "${sweep_status[1]:-0} with 1, $((sweep_runs - ${sweep_status[0]:-0} - ${sweep_status[1]:-0}))" \
    "otherwise; lines: $sweep_memory memory, $sweep_read read, $sweep_write write"
  # Both kinds of end: the sweep reached the quiz's allocations and went past them.
  if [ $sweep_memory -gt 0 ] && [ $sweep_read -gt 0 ] && [ $sweep_write -gt 0 ]; then
    pass
  else
    fail "allocation sweep: the sweep missed the quiz's allocations or its failures"
  fi
elif [ $plain_native = 1 ]; then
  skip "allocation sweep (needs strace and the failing_malloc preload)"
fi

if [ $plain_native = 1 ]; then
  # The address space held from too little for the loader up to enough for the quiz: each
  # limit the loader can start under ends well, and some of them end for memory.
  exhausted=0
  for kib in $(seq 4000 16 9000); do
    (ulimit -v "$kib" && exec "${program[@]}") <"$work/close.in" >"$work/ulimit.raw" \
      2>"$work/ulimit.err"
    status=$?
    [ $status -eq 127 ] && continue  # the loader could not map the libraries
    lines ulimit
    if ended_well ulimit; then
      [ $status -eq 1 ] && exhausted=$((exhausted + 1))
    else
      fail "ulimit -v $kib: status $status, standard error: $(head -c 200 "$work/ulimit.err")"
    fi
  done
  if [ $exhausted -gt 0 ]; then pass; else fail "ulimit: memory never ran out"; fi
fi

if [ $plain_native = 1 ] && command -v valgrind >/dev/null; then
  # Allocations are made at start-up only: as many for 10 answers as for 1,000.
  # allocations FILE: how many allocations a run on FILE makes, by valgrind's count.
  allocations() {
    valgrind "${program[@]}" <"$1" 2>&1 >/dev/null | sed -n 's/.*total heap usage: \([0-9,]*\) allocs.*/\1/p'
  }
  answers 1000 >"$work/thousand.in"
  few_allocs=$(allocations "$work/few.in")
  many_allocs=$(allocations "$work/thousand.in")
  echo "allocations: $few_allocs for 10 answers, $many_allocs for 1000"
  if [ -n "$few_allocs" ] && [ "$few_allocs" = "$many_allocs" ]; then
    pass
  else
    fail "allocations grow with the answers: $few_allocs, then $many_allocs"
  fi
elif [ $plain_native = 1 ]; then
  skip "allocation count (needs valgrind)"
fi

finish
