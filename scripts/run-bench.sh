#!/usr/bin/env bash
# Runs every benchmark program and prints, after each, its goal lines
# ("ratio <name> <value> goal <op><target> <ok|short>").
set -uo pipefail
bin="${1:-build-bench/bin}"
status=0
shopt -s nullglob
for b in "$bin"/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2 || status=1
done
exit $status
