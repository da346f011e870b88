#!/usr/bin/env bash
# tickdate-lines on records, side by side in one run, ratios printed (part
# 7 of bench/compare.sh, which gives it the command and its 10^7 values):
#   - the values as the first of three CSV fields, one job, against the same
#     values as plain lines, and with every field quoted; 8 jobs against one
#     on both;
#   - Miller's strftime_local over the same rows (outputs compared first,
#     both under UTC and writing ISO 8601 without an offset), when mlr is on
#     the PATH, with MILLER_RUNS pairs (1 by default: Miller takes minutes);
#   - the values in milliseconds with --unit=ms --format=iso against date -f
#     with +%Y-%m-%dT%H:%M:%S.%3N%:z (outputs compared first);
#   - peak memory on 1 GiB of CSV, from a file and from a pipe.
# Each pair runs alternately RUNS times (3 by default), the median of the
# pairs' ratios shown.
#
# Usage: bench/compare_records.sh TICKDATE_LINES VALUES_FILE
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/timed_rows.sh

lines=$1
values=$2
runs=${RUNS:-3}
miller_runs=${MILLER_RUNS:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The built-in zone rule in the C library's TZ syntax, for GNU date.
posix_tz='EST5EDT,M4.1.0/1,M10.5.0/2'
unset TZ

{
    echo 'stamp,user,n'
    awk '{ printf "%s,user%d,%d\n", $1, NR % 97, NR }' "$values"
} >"$work/rows.csv"
{
    echo '"stamp","user","n"'
    awk '{ printf "\"%s\",\"user%d\",\"%d\"\n", $1, NR % 97, NR }' "$values"
} >"$work/quoted.csv"
# Each CSV converts as its values do, field for field.
"$lines" --jobs 1 "$values" >"$work/lines.out"
for csv in rows quoted; do
    "$lines" --jobs 1 --csv -f stamp "$work/$csv.csv" | tail -n +2 | cut -d, -f1 >"$work/csv.out"
    cmp -s "$work/lines.out" "$work/csv.out" || { echo "$csv.csv: outputs differ" >&2; exit 1; }
done
rows=$(wc -l <"$values")

printf '%-48s %12s %12s %8s\n' "tickdate-lines on records (times faster)" "tickdate-lines" \
    "reference" "speed-up"
timed_row "$rows CSV rows, stamp first, 1 job" "plain lines" \
    "$lines" --jobs 1 --csv -f stamp "$work/rows.csv" -- "$lines" --jobs 1 "$values"
timed_row "$rows CSV rows, every field quoted, 1 job" "plain lines" \
    "$lines" --jobs 1 --csv -f stamp "$work/quoted.csv" -- "$lines" --jobs 1 "$values"
timed_row "$rows CSV rows, 8 jobs" "1 job" "$lines" --jobs 8 --csv -f stamp "$work/rows.csv" -- \
    "$lines" --jobs 1 --csv -f stamp "$work/rows.csv"
timed_row "$rows CSV rows, every field quoted, 8 jobs" "1 job" \
    "$lines" --jobs 8 --csv -f stamp "$work/quoted.csv" -- \
    "$lines" --jobs 1 --csv -f stamp "$work/quoted.csv"

if command -v mlr >/dev/null; then
    mlr_put='$local = strftime_local($stamp, "%Y-%m-%dT%H:%M:%S", "UTC")'
    "$lines" --jobs 1 --tz=UTC0 --csv -f stamp --add=local --format=iso-local "$work/rows.csv" |
        cut -d, -f2 >"$work/lines.out"
    mlr --icsv --ocsv put "$mlr_put" "$work/rows.csv" | cut -d, -f4 >"$work/mlr.out"
    cmp -s "$work/lines.out" "$work/mlr.out" || { echo "Miller: outputs differ" >&2; exit 1; }
    runs=$miller_runs timed_row "$rows CSV rows, --add, 1 job" "Miller strftime_local" \
        "$lines" --jobs 1 --tz=UTC0 --csv -f stamp --add=local --format=iso-local "$work/rows.csv" -- \
        mlr --icsv --ocsv put "$mlr_put" "$work/rows.csv"
else
    echo "Miller (mlr) is not installed: its comparison was skipped"
fi

# Milliseconds: the values with a thousandth each.
awk '{ printf "%s%03d\n", $1, NR % 1000 }' "$values" >"$work/ms"
awk '{ printf "@%s.%03d\n", $1, NR % 1000 }' "$values" >"$work/date-ms"
iso_format='+%Y-%m-%dT%H:%M:%S.%3N%:z'
"$lines" --jobs 1 --unit=ms --format=iso "$work/ms" >"$work/lines.out"
TZ=$posix_tz date -f "$work/date-ms" "$iso_format" >"$work/date.out"
cmp -s "$work/lines.out" "$work/date.out" || { echo "milliseconds: outputs differ" >&2; exit 1; }
timed_row "$rows ms stamps, --unit=ms --format=iso" "date -f" \
    "$lines" --jobs 1 --unit=ms --format=iso "$work/ms" -- \
    "TZ=$posix_tz" date -f "$work/date-ms" "$iso_format"
rm -f "$work/ms" "$work/date-ms" "$work/quoted.csv" "$work/lines.out" "$work/date.out" \
    "$work/csv.out"

# Peak memory on 1 GiB of CSV (GIB_BYTES to try less), its header once.
size=$(stat -c %s "$work/rows.csv")
copies=$(((${GIB_BYTES:-$((1 << 30))} + size - 1) / size))
{
    cat "$work/rows.csv"
    for ((i = 1; i < copies; i++)); do tail -n +2 "$work/rows.csv"; done
} >"$work/gib.csv"
file_kib=$(/usr/bin/time -f %M "$lines" --csv -f stamp "$work/gib.csv" 2>&1 >/dev/null | tail -1)
pipe_kib=$(cat "$work/gib.csv" | /usr/bin/time -f %M "$lines" --csv -f stamp 2>&1 >/dev/null |
    tail -1)
printf '%-48s %9s KiB (file) %9s KiB (pipe)\n' \
    "peak memory, $(($(stat -c %s "$work/gib.csv") >> 20)) MiB of CSV" "$file_kib" "$pipe_kib"
