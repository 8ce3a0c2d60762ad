#!/usr/bin/env bash
# usage: bench/reflow.sh [QUILLSWEEP] [SIZES] [PARTS]
# (defaults: build/bin/quillsweep, "1 10 100", "speed memory")
# The filter side by side with the Unix tools, in one run, on messages made
# by gen_mail.py (SIZES in MB):
#   word wrap at 65:  quillsweep --wrap=65 against GNU fmt -w 65 and par 65
#   stripping:        quillsweep --strip=gt,dbl,ls,ts,ds against sed -E 's/^[> ]*>//'
#   quote levels:     quillsweep --quotes --wrap=65 against par 65 (which
#                     also keeps quote levels apart)
# and the memory of inputs that used to grow it: 100 MB of empty lines, read
# as a file and from a pipe, and /dev/zero.
# Each command runs three times; the run with the least CPU time (user +
# system) is shown, with its elapsed time and peak memory. "speed" is the
# throughput relative to the Unix tool of the same group, from CPU time:
# on a machine shared with other work it is steadier than elapsed time,
# and each of these programs runs on one core.
set -euo pipefail
case "${1:-}" in -h | --help) sed -n '2,/^set /s/^# \{0,1\}//p' "$0"; exit 0 ;; esac
here=$(cd "$(dirname "$0")" && pwd)
quillsweep=${1:-$here/../build/bin/quillsweep}
sizes=${2:-1 10 100}
parts=${3:-speed memory}
[ -x "$quillsweep" ] || { echo "quillsweep not found at $quillsweep (build first, or pass its path)" >&2; exit 2; }
for tool in fmt par sed; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (Debian packages coreutils, par, sed)" >&2; exit 2; }
done
if [ ! -x /usr/bin/time ]; then
  echo "Installing GNU time for the memory figures"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  $sudo apt-get install -y --no-install-recommends time
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# run INPUT COMMAND...: of three runs, the one with the least CPU time, as
# "cpu_seconds elapsed_seconds peak_kb".
run() {
  local input=$1; shift
  local best="" line
  for _ in 1 2 3; do
    if ! /usr/bin/time -f '%U %S %e %M' -o "$tmp/time" "$@" < "$input" > /dev/null 2> "$tmp/err"; then
      echo "failed: $*" >&2; cat "$tmp/err" >&2; exit 1
    fi
    line=$(awk '{ printf "%.2f %s %s", $1 + $2, $3, $4 }' "$tmp/time")
    if [ -z "$best" ] || awk -v a="${line%% *}" -v b="${best%% *}" 'BEGIN { exit !(a < b) }'; then best=$line; fi
  done
  echo "$best"
}

case " $parts " in *" speed "*) ;; *) sizes="" ;; esac
[ -n "$sizes" ] && printf '%6s  %-34s %8s %8s %9s %9s %8s\n' MB command "cpu s" seconds "MB/cpu s" "peak MB" speed
for mb in $sizes; do
  input=$tmp/mail-$mb.txt
  python3 "$here/gen_mail.py" "$mb" > "$input"
  for group in wrap strip quotes; do
    reference=""
    case $group in
      wrap) commands=("fmt -w 65" "par 65" "quillsweep --wrap=65") ;;
      strip) commands=("sed" "quillsweep --strip=gt,dbl,ls,ts,ds") ;;
      quotes) commands=("par 65" "quillsweep --quotes --wrap=65") ;;
    esac
    for command in "${commands[@]}"; do
      read -r -a argv <<< "$command"
      [ "${argv[0]}" = quillsweep ] && argv[0]=$quillsweep
      if [ "${argv[0]}" = sed ]; then argv=(sed -E 's/^[> ]*>//'); command="sed -E 's/^[> ]*>//'"; fi
      read -r cpu seconds peak_kb <<< "$(run "$input" "${argv[@]}")"
      [ -z "$reference" ] && reference=$cpu
      awk -v mb="$mb" -v c="$command" -v u="$cpu" -v s="$seconds" -v k="$peak_kb" -v r="$reference" 'BEGIN {
        t = u > 0 ? u : 0.01; rt = r > 0 ? r : 0.01
        printf "%6d  %-34s %8.2f %8.2f %9.1f %9.1f %7.2fx\n", mb, c, u, s, mb / t, k / 1024, rt / t
      }'
    done
  done
done

case " $parts " in *" memory "*) ;; *) exit 0 ;; esac
echo
echo "Memory of inputs that must not grow it (100 MB of empty lines; /dev/zero)"
head -c 100000000 /dev/zero | tr '\0' '\n' > "$tmp/empty.txt"
printf '%-52s %8s %9s %s\n' command seconds "peak MB" status
for options in "--strip=dbl" "--wrap=65 --preserve-blank-lines" "--indent=gt --preserve-blank-lines"; do
  read -r -a argv <<< "$options"
  /usr/bin/time -f '%e %M %x' -o "$tmp/time" "$quillsweep" "${argv[@]}" "$tmp/empty.txt" > /dev/null 2>&1 || true
  read -r seconds peak_kb status < <(tail -n 1 "$tmp/time")
  awk -v c="file: $options" -v s="$seconds" -v k="$peak_kb" -v x="$status" 'BEGIN { printf "%-52s %8.2f %9.1f %s\n", c, s, k / 1024, x }'
  /usr/bin/time -f '%e %M %x' -o "$tmp/time" sh -c 'cat "$1" | "$2" $3' sh "$tmp/empty.txt" "$quillsweep" "$options" > /dev/null 2>&1 || true
  read -r seconds peak_kb status < <(tail -n 1 "$tmp/time")
  awk -v c="pipe: $options" -v s="$seconds" -v k="$peak_kb" -v x="$status" 'BEGIN { printf "%-52s %8.2f %9.1f %s\n", c, s, k / 1024, x }'
done
/usr/bin/time -f '%e %M %x' -o "$tmp/time" timeout 60 "$quillsweep" --strip=dbl /dev/zero > /dev/null 2>&1 || true
read -r seconds peak_kb status < <(tail -n 1 "$tmp/time")
awk -v s="$seconds" -v k="$peak_kb" -v x="$status" 'BEGIN { printf "%-52s %8.2f %9.1f %s\n", "/dev/zero --strip=dbl (refused: a NUL byte)", s, k / 1024, x }'
