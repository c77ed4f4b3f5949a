# Helpers for the black-box tests, sourced by them after they set line_ends (lf or crlf,
# the platform's line ends) and program (the command that runs the quiz, emulator first).

# The program's output is matched as bytes, whatever the locale: a system's error text comes
# in its own code page (Windows-1252 from Wine in a French locale), which a UTF-8 grep
# would not match with '.'.
grep() { LC_ALL=C command grep "$@"; }

# The program runs as its users start it, without libfaketime, which a check of the build's
# reproducibility may preload into everything (reprotest's time variation): before main it
# opens shared memory on the lowest free descriptor, so that a standard stream closed for a
# test is open again, and it fails to start under a small address space.
if [[ ${LD_PRELOAD:-} == *libfaketime* ]]; then
  LD_PRELOAD=$(tr ': ' '\n\n' <<<"$LD_PRELOAD" | command grep -v libfaketime | paste -sd ' ')
  [ -n "$LD_PRELOAD" ] || unset LD_PRELOAD
fi

# The bound of one run of the program, against a hang: far beyond the longest here (10 s, a
# 50 MB answer under valgrind), so that a slow build machine never meets it.
run_limit=600

work=$(mktemp -d)
failures=0
passed=0
skipped=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

pass() { passed=$((passed + 1)); }

# skip WHAT: a check that cannot run here, for want of a tool; it makes the script's status
# 77, which CTest (SKIP_RETURN_CODE) and autopkgtest (skippable) count as skipped, not
# passed. With VELKORIN_EVERY_CHECK=1 (CI's choice) it fails instead.
skip() {
  if [ "${VELKORIN_EVERY_CHECK:-0}" = 1 ]; then
    fail "$* (VELKORIN_EVERY_CHECK=1: every check must run)"
  else
    echo "SKIP: $*"
    skipped=$((skipped + 1))
  fi
}

# finish: the closing count, and the script's status: 0, 1 when a check failed, or 77 when
# none failed and one was skipped.
finish() {
  echo "$(basename "$0" .sh): $passed passed, $failures failed, $skipped skipped"
  if [ "$failures" -gt 0 ]; then
    return 1
  elif [ "$skipped" -gt 0 ]; then
    return 77
  fi
}

# lines NAME: checks the line ends of $work/NAME.raw and leaves it in $work/NAME.out with LF.
lines() {
  local name=$1
  if [ "$line_ends" = crlf ]; then
    grep -Pzq '(?<!\r)\n' "$work/$name.raw" && fail "$name: a line ends without CR"
    sed 's/\r$//' "$work/$name.raw" >"$work/$name.out"
  else
    grep -q $'\r' "$work/$name.raw" && fail "$name: a CR in the output"
    cp "$work/$name.raw" "$work/$name.out"
  fi
}

# from NAME [ARGS...]: runs the program on the standard input the call is given, bounded in
# time; leaves its output in $work/NAME.out (see lines), its standard error in
# $work/NAME.err and its exit status in $status.
from() {
  local name=$1
  shift
  timeout $run_limit "${program[@]}" "$@" >"$work/$name.raw" 2>"$work/$name.err"
  status=$?
  lines "$name"
}

# run_file NAME FILE [ARGS...]: runs the program with the bytes of FILE piped to standard input.
run_file() {
  local name=$1 file=$2
  shift 2
  from "$name" "$@" < <(cat "$file")
}

# run NAME INPUT [ARGS...]: runs the program with the text INPUT piped to standard input.
run() {
  local name=$1
  printf '%s' "$2" >"$work/$name.in"
  shift 2
  run_file "$name" "$work/$name.in" "$@"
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

# asked NAME: how many questions the run asked.
asked() { grep -ac '^Otazka> ' "$work/$1.out"; }

# judged NAME: how many answers the results count, OK and ZLE together; "none" when the run
# wrote no results, which no test of a number takes for one.
judged() {
  local ok zle
  ok=$(tally "$1" OK)
  zle=$(tally "$1" ZLE)
  if [ -n "$ok" ] && [ -n "$zle" ]; then echo $((ok + zle)); else echo none; fi
}

# dialogue NAME QUESTIONS JUDGED: a clean run, a whole dialogue, so many questions asked and
# so many answers judged.
dialogue() {
  local name=$1 judged
  check "$name" && shape "$name" || return 1
  judged=$(judged "$name")
  if [ "$(asked "$name")" -eq "$2" ] && [ "$judged" = "$3" ]; then
    pass
  else
    fail "$name: $(asked "$name") questions and $judged judged, not $2 and $3"
  fi
}

# nonblocking FDS COMMAND...: runs COMMAND with the descriptors FDS (such as 0,1) set
# non-blocking, as another program may leave them; with perl, which every Debian system has.
nonblocking_script='use Fcntl; for (split /,/, shift) { open(my $h, $_ ? ">&=" : "<&=", $_)
  or die "$_: $!"; fcntl($h, F_SETFL, fcntl($h, F_GETFL, 0) | O_NONBLOCK) or die "$_: $!" }
  exec @ARGV or die "$ARGV[0]: $!"'
nonblocking() { perl -e "$nonblocking_script" "$@"; }

# cases: for each line of standard input, NAME|INPUT|QUESTIONS|JUDGED with INPUT a printf
# format, runs the program on INPUT and checks that it held a whole dialogue that asked
# QUESTIONS questions and judged JUDGED answers.
cases() {
  local name input questions judged
  while IFS='|' read -r name input questions judged; do
    printf -- "$input" >"$work/$name.in"  # in a file, since a shell string cannot hold a NUL
    run_file "$name" "$work/$name.in"
    dialogue "$name" "$questions" "$judged"
  done
}

# ---- The program in a terminal ----

quiz_pid=

# stop: ends the program started last, with everything it started.
stop() {
  local pids=$quiz_pid children
  while [ -n "$pids" ]; do
    children=$(for pid in $pids; do pgrep -P "$pid"; done)
    kill $pids 2>/dev/null
    pids=$children
  done
}
trap 'stop; rm -rf "$work"' EXIT

# start [REDIRECTION]: starts the program in a terminal, a pty that script(1) makes, with
# standard output redirected as REDIRECTION says; what it draws there lands in screen.raw.
# start_command COMMAND: the same for a command line of the caller's. script(1) runs it with
# $SHELL, which may be sh, or unset under CI: bash is named, since printf %q quotes for bash.
# SIGINT is at its default action in the terminal whatever this script was started with (a
# job that a script starts with & has it ignored, and so would everything started here):
# Ctrl+C is what these tests send.
start() { start_command "$(printf '%q ' "${program[@]}") $*"; }
start_command() {
  local command=$1
  coproc QUIZ { SHELL=$BASH env --default-signal=INT script -qfec "$command" /dev/null; }
  quiz_pid=$QUIZ_PID
  exec {from_quiz}<&"${QUIZ[0]}" {to_quiz}>&"${QUIZ[1]}"  # kept for the reader below
  : >"$work/screen.raw"
  cat <&"$from_quiz" >"$work/screen.raw" &
}

# send KEYS: types KEYS (a printf format) into the terminal; fails, rather than ending the
# test by SIGPIPE, when the program has already gone.
send() { (trap '' PIPE && printf -- "$1" >&"$to_quiz") 2>/dev/null; }

# flat [FILE]: what the terminal shows (or FILE holds), its escape sequences, blanks and line
# ends taken out: Wine draws a blank as a cursor move. The pty echoes what is typed.
flat() { sed "s/\x1b\[[0-9;?]*[A-Za-z]//g" "${1:-$work/screen.raw}" 2>/dev/null | tr -d ' \r\n'; }

# shows TEXT [FILE]: waits up to 60 s until flat FILE shows TEXT, blanks taken out too.
shows() {
  local want=${1// /}
  for _ in $(seq 1 120); do
    flat "${2:-}" | grep -qF -- "$want" && return 0
    sleep 0.5
  done
  return 1
}

# prompted [FILE]: waits up to 60 s until what the terminal shows (or FILE holds) ends with
# the prompt '>': the whole question is written and the program waits for its answer.
# (Matching '>' anywhere would take the "Otazka>" of a question still being written.)
prompted() {
  for _ in $(seq 1 120); do
    [ "$(flat "${1:-}" | tail -c 1)" = '>' ] && return 0
    sleep 0.5
  done
  return 1
}

# ended_within SECONDS: whether the program ended by itself within SECONDS; leaves its status
# in $status.
ended_within() {
  for _ in $(seq 1 $(($1 * 2))); do
    if ! kill -0 "$quiz_pid" 2>/dev/null; then
      wait "$quiz_pid"
      status=$?
      return 0
    fi
    sleep 0.5
  done
  return 1
}

# interrupted NAME: in a terminal, one answer, then Ctrl+C: the quiz ends as at the end of
# input, with the results counting that answer, and then status 130; nothing on standard
# error.
interrupted() {
  local name=$1
  start "2>$work/$name.err"
  if ! shows 'Odpovedaj cislom 1-5 alebo ukonci 0' || ! prompted; then
    fail "$name: no opening and prompt: $(head -c 300 "$work/screen.raw")"
    stop
    return
  fi
  send '1\r'
  if ! shows 'ZLE:'; then
    fail "$name: no score line after the answer"
    stop
    return
  fi
  sleep 1  # the next question and its prompt; Ctrl+C before them ends the quiz just the same
  send '\003'
  if ! ended_within 60; then
    fail "$name: still running after Ctrl+C"
  elif [ "$status" -ne 130 ]; then
    fail "$name: exit status $status after Ctrl+C, not 130"
  elif ! flat | grep -Eq 'Vysledky:OK(1ZLE0|0ZLE1)$'; then
    fail "$name: not the results after Ctrl+C: $(flat | tail -c 200)"
  elif [ -s "$work/$name.err" ]; then
    fail "$name: standard error: $(head -c 200 "$work/$name.err")"
  else
    pass
  fi
  stop
}
