#!/bin/bash
# The console's questions come from the clock, read once as the program starts: std::srand
# of the time in seconds. Two runs in the same second ask the same questions, a run in the
# next second others; the first question is the one that srand(1798884000) draws with
# glibc's rand (2027-01-02 10:00:00 UTC: the right option 2, a meaning asked, rows 17, 18,
# 16, 1 and 11 offered). The clock is stopped by faketime.
# Usage: clock_seed_test.sh FAKETIME PROGRAM
set -u
line_ends=lf
faketime=$1
program=("$2")
source "$(dirname "$0")/cli_lib.sh"

# at NAME TIME: the quiz at TIME, stopped, four answers then 0; its output in $work/NAME.
# A clock that the build already fakes (reprotest's) is left out, so that this one is the
# program's and faketime has no warning to give.
at() {
  printf '1\n2\n3\n4\n0\n' | TZ=UTC timeout "$run_limit" \
    env -u FAKETIME -u FAKETIME_SHARED -u LD_PRELOAD "$faketime" "$2" "${program[@]}" \
    >"$work/$1" 2>&1
}

at first "2027-01-02 10:00:00"
at again "2027-01-02 10:00:00"
at later "2027-01-02 10:00:01"
if cmp -s "$work/first" "$work/again"; then pass; else fail "the same second, other questions"; fi
if ! cmp -s "$work/first" "$work/later"; then pass; else fail "the next second, the same questions"; fi
expected='Otazka> Oznacenie radioamaterskeho spojenia
1. QSO
2. QSO
3. QSL
4. QRB
5. QRU'
if [ "$(sed -n 4,9p "$work/first")" = "$expected" ]; then
  pass
else
  fail "the first question is not srand(1798884000)'s: $(sed -n 4,9p "$work/first")"
fi
finish
