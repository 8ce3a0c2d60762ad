#!/bin/sh
# The manual page formats without a warning and documents every option the
# filter's --help lists.
#   packaging/check-manpage.sh PAGE FILTER
set -eu
page=$1 filter=$2
warnings=$(groff -man -ww -z -t "$page" 2>&1)
[ -z "$warnings" ] || { echo "FAIL: groff warns: $warnings"; exit 1; }
missing=""
for option in $("$filter" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
  # roff writes each "-" of an option as "\-".
  grep -qF -- "$(printf '%s' "$option" | sed 's/-/\\-/g')" "$page" || missing="$missing $option"
done
[ -z "$missing" ] || { echo "FAIL: not in $page:$missing"; exit 1; }
echo "manual page: no warnings, every option of --help documented"
