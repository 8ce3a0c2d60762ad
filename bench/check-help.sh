#!/bin/sh
# Every benchmark answers --help with its usage on standard output, nothing
# on standard error, and success.
#   bench/check-help.sh PROGRAM...
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
failed=0
for program in "$@"; do
  name=$(basename "$program")
  out=$("$program" --help 2>"$errors") && rc=0 || rc=$?
  if [ $rc -ne 0 ]; then
    echo "FAIL: $name --help ended with $rc: $(head -c 300 "$errors")"; failed=1
  elif ! printf '%s\n' "$out" | grep -qi "^usage: .*$name"; then
    echo "FAIL: $name --help printed no usage line naming it"; failed=1
  elif [ -s "$errors" ]; then
    echo "FAIL: $name --help wrote to standard error: $(head -c 300 "$errors")"; failed=1
  else
    printf '%s\n' "$out" | grep -i -m1 '^usage: '
  fi
done
exit $failed
