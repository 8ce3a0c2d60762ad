#!/usr/bin/env bash
# usage: bench/run.sh [BENCH_CLEAN]    (default: build/bin/bench_clean)
# Times "All selected items" on generated messages of 1, 10 and 100 MB, the
# two re-flows on 1 and 10 MB, then Replace All and printing with
# bench_replace and bench_print beside BENCH_CLEAN.
# Each size runs three times and the fastest run is shown: it is the one
# least disturbed by other work on the machine. Throughput should not fall
# as the size grows: the engine is linear.
set -euo pipefail
case "${1:-}" in -h | --help) sed -n '2,/^set /s/^# \{0,1\}//p' "$0"; exit 0 ;; esac
here=$(cd "$(dirname "$0")" && pwd)
bench=${1:-$here/../build/bin/bench_clean}
[ -x "$bench" ] || { echo "bench_clean not found at $bench (build first, or pass its path)" >&2; exit 2; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

printf '%8s %10s %10s %10s %12s\n' MB seconds MB/s "cpu s" "chars out"
for mb in 1 10 100; do
  python3 "$here/gen_mail.py" "$mb" > "$tmp/mail-$mb.txt"
  for run in 1 2 3; do "$bench" "$tmp/mail-$mb.txt"; done | sort -k2,2g | head -n 1
done

# The Word Wrap panel's re-flow and the one that keeps quote levels on the
# same messages: the second should stay within a small factor of the first.
# Signature separators become "--", or the second would keep everything
# after the first one as it is.
echo
printf '%8s %10s %10s %10s %12s  %s\n' MB seconds MB/s "cpu s" "chars out" re-flow
for mb in 1 10; do
  sed 's/^-- \(\r\?\)$/--\1/' "$tmp/mail-$mb.txt" > "$tmp/prose-$mb.txt"
  for mode in --reflow --quotes; do
    for run in 1 2 3; do "$bench" "$tmp/prose-$mb.txt" "$mode"; done | sort -k2,2g | head -n 1 | sed "s/\$/  ${mode#--}/"
  done
done

# "Replace All" of 10,000 instances in a 1 MB text in the editor's main
# window (offscreen), downward and upward; every undo step must remain.
replace=$(dirname "$bench")/bench_replace
if [ -x "$replace" ]; then
  echo
  "$replace" 10000
else
  echo "bench_replace not found beside $bench (an engine-only build has none)" >&2
fi

# A preview update at the printer's full resolution and printing 10,000
# lines to a PDF file, in the editor's main window (offscreen).
print=$(dirname "$bench")/bench_print
if [ -x "$print" ]; then
  echo
  "$print" 10000
else
  echo "bench_print not found beside $bench (an engine-only build has none)" >&2
fi
