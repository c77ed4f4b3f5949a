#!/usr/bin/env bash
# Whole-process benchmark: pipes 100,000 answers through the built quiz and through the floor
# (bench/floor.cpp: the same transcript, flushes and reads, nothing else) and reports, as
# medians of several runs, the CPU time per question and the peak memory of each, and their
# ratios. Not a test: run it by hand on a quiet machine. With RUNS 0 it only checks that the
# floor still writes what the quiz writes, as CI does on a few hundred answers.
# Usage: bench/run.sh [BUILD_DIR] [RUNS] [ANSWERS]   (BUILD_DIR from: cmake --preset bench &&
#        cmake --build --preset bench; default build/bench; RUNS default 7; ANSWERS 100000)
set -euo pipefail

build=${1:-build/bench}
runs=${2:-7}
quiz=$build/velkorin
floor=$build/bench/floor
answers=${3:-100000}
[ -x "$quiz" ] && [ -x "$floor" ] || { echo "build first: cmake --preset bench && cmake --build --preset bench" >&2; exit 2; }
[ "$runs" -eq 0 ] || [ -x /usr/bin/time ] || { echo "needs GNU time in /usr/bin/time (Debian package time)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for i in $(seq 1 "$answers"); do printf '%d\n' $((i % 6 + 1)); done >"$work/answers"
echo 0 >>"$work/answers"

# The floor is fair only if it writes what the quiz writes: started together (so seeded in the
# same second), both must give the same bytes.
same=
for _ in 1 2 3 4 5; do
  cat "$work/answers" | "$quiz" >"$work/quiz.out" &
  cat "$work/answers" | "$floor" >"$work/floor.out" &
  wait
  if cmp -s "$work/quiz.out" "$work/floor.out"; then same=1; break; fi
done
[ -n "$same" ] || { echo "the floor's transcript differs from the quiz's" >&2; exit 1; }
echo "transcripts identical: $(wc -c <"$work/quiz.out") bytes, $((answers + 1)) questions"
[ "$runs" -gt 0 ] || exit 0

# measure PROGRAM: one line "cpu_seconds peak_kib" per run.
measure() {
  cat "$work/answers" | /usr/bin/time -f '%U %S %M' -o "$work/time" "$1" >/dev/null
  awk '{ printf "%.2f %d\n", $1 + $2, $3 }' "$work/time"
}
: >"$work/quiz.runs"
: >"$work/floor.runs"
for _ in $(seq 1 "$runs"); do  # alternated, so that drift in the machine hits both alike
  measure "$quiz" >>"$work/quiz.runs"
  measure "$floor" >>"$work/floor.runs"
done
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
quiz_cpu=$(cut -d' ' -f1 "$work/quiz.runs" | median)
floor_cpu=$(cut -d' ' -f1 "$work/floor.runs" | median)
quiz_mem=$(cut -d' ' -f2 "$work/quiz.runs" | median)
floor_mem=$(cut -d' ' -f2 "$work/floor.runs" | median)

awk -v qc="$quiz_cpu" -v fc="$floor_cpu" -v qm="$quiz_mem" -v fm="$floor_mem" \
  -v n=$((answers + 1)) -v runs="$runs" 'BEGIN {
  printf "median of %d runs, %d questions each\n", runs, n
  printf "%-6s %10s %14s %12s\n", "", "CPU s", "us/question", "peak KiB"
  printf "%-6s %10.2f %14.2f %12d\n", "quiz", qc, qc * 1e6 / n, qm
  printf "%-6s %10.2f %14.2f %12d\n", "floor", fc, fc * 1e6 / n, fm
  printf "ratio  %10.3f %14s %12.3f\n", (fc > 0 ? qc / fc : 0), "", qm / fm
}'
