#!/usr/bin/env bash
# Times the tickdate command against the limits and the peers a user would
# otherwise reach for, side by side in one run, and prints ratios:
#   1. start-up: tickdate 1000000000 against /bin/true, for the dynamic
#      command of the .deb and the static one of the portable tarball, beside
#      an empty static program that only exits, which is the floor;
#   2. 32767 time values: against /bin/true given the same arguments, timed
#      two ways (exec_lines reading the argument file inside the timed run,
#      and from fork to wait of a parent that already holds the arguments),
#      and against GNU date -f reading the same values (outputs compared);
#   3. 16383 date and time pairs: the same, against date -f ... +%s;
#   4. peak memory of the 32767-argument run beside /bin/true's;
#   5. the conversions in process against the C library's localtime_r and
#      mktime (build/bench/bench/timemodel_bench, pinned to one core);
#   6. tickdate-lines on 10^7 values and on 10^7 date-and-time lines, one
#      thread, against date -f on the same lines (outputs compared); with 8
#      jobs against one; and its peak memory on 1 GiB of input from a pipe
#      and from a file (LINES_RUNS alternating runs of each, 3 by default);
#   7. tickdate-lines on records (bench/compare_records.sh): 10^7 CSV rows
#      against the same stamps as lines, every field quoted, 8 jobs against
#      one, Miller's strftime_local when mlr is installed, 10^7 millisecond
#      stamps as ISO 8601 against date -f, and peak memory on 1 GiB of CSV.
# Each comparison runs the two commands alternately (bench/side_by_side) and
# reports the median of the ratios of the pairs, so that the load of the
# machine at any moment weighs on both alike.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/timed_rows.sh

runs=${RUNS:-101}
cmake --workflow --preset bench >/dev/null
cmake --workflow --preset portable >/dev/null
tickdate=$PWD/build/bench/cli/tickdate
tickdate_lines=$PWD/build/bench/lines/tickdate-lines
exec_lines=$PWD/build/bench/bench/exec_lines
side_by_side=$PWD/build/bench/bench/side_by_side
timemodel_bench=$PWD/build/bench/bench/timemodel_bench
date=$(command -v date)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The built-in zone rule in the C library's TZ syntax, for GNU date.
posix_tz='EST5EDT,M4.1.0/1,M10.5.0/2'

# The command exactly as the portable tarball ships it.
tar -xzf build/packages/tickdate-*-Linux-x86_64.tar.gz -C "$work"
portable=$(echo "$work"/tickdate-*/bin/tickdate)
# The floor of any start-up: a static program that makes the exit call and
# nothing else.
printf '%s\n' 'void _start(void) { __asm__ volatile("mov $60, %eax\n xor %edi, %edi\n syscall"); }' \
    >"$work/floor.c"
cc -O2 -nostdlib -static -o "$work/floor" "$work/floor.c"

# Fixed pseudo-random values over 1970-2037 and readings of them (hours 1
# avoided: the skipped and repeated hours are read differently by date).
awk -v n=32767 'BEGIN { srand(1); for (i = 0; i < n; i++) printf "%d\n", 18000 + int(rand() * 2145900000) }' \
    >"$work/values"
sed 's/^/@/' "$work/values" >"$work/date-values"
awk -v n=16383 'BEGIN { srand(2); for (i = 0; i < n; i++) {
        h = int(rand() * 23); if (h >= 1) h++
        printf "%d/%d/%d\n%d:%02d:%02d\n", 1 + int(rand() * 12), 1 + int(rand() * 28),
               1970 + int(rand() * 68), h, int(rand() * 60), int(rand() * 60) } }' >"$work/pairs"
paste -d ' ' - - <"$work/pairs" >"$work/date-readings"

unset TZ
# Both tools must print the same lines.
"$exec_lines" "$work/values" "$tickdate" >"$work/tickdate.out"
TZ=$posix_tz date -f "$work/date-values" '+%-m/%-d/%Y %-H:%M:%S' >"$work/date.out"
cmp -s "$work/tickdate.out" "$work/date.out" || { echo "values: outputs differ" >&2; exit 1; }
"$exec_lines" "$work/pairs" "$tickdate" >"$work/tickdate.out"
TZ=$posix_tz date -f "$work/date-readings" +%s >"$work/date.out"
cmp -s "$work/tickdate.out" "$work/date.out" || { echo "readings: outputs differ" >&2; exit 1; }

# Each pair of commands runs alternately, $runs times each; the ratio is the
# median of the pairs' ratios.
row() {  # label, reference label, command words, --, reference command words
    local label=$1 reference=$2
    shift 2
    read -r t r ratio < <("$side_by_side" "$runs" "$@")
    printf '%-48s %9.3f ms %9.3f ms %7.2f\n' "$label / $reference" "$t" "$r" "$ratio"
}

echo "machine: $(nproc) cores; runs: $runs of each command, alternating"
printf '%-48s %12s %12s %7s\n' "comparison" "tickdate" "reference" "ratio"
row "start-up: tickdate 1000000000 (.deb)" "/bin/true" "$tickdate" 1000000000 -- /bin/true
row "start-up: tickdate 1000000000 (tarball)" "/bin/true" "$portable" 1000000000 -- /bin/true
row "start-up: empty static program" "/bin/true" "$work/floor" -- /bin/true
row "32767 values: tickdate" "/bin/true, same arguments" \
    "$exec_lines" "$work/values" "$tickdate" -- "$exec_lines" "$work/values" /bin/true
row "32767 values, fork to wait: tickdate" "/bin/true" \
    "$tickdate" "@$work/values" -- /bin/true "@$work/values"
row "32767 values: tickdate" "date -f" \
    "$exec_lines" "$work/values" "$tickdate" -- \
    "TZ=$posix_tz" "$date" -f "$work/date-values" '+%-m/%-d/%Y %-H:%M:%S'
row "16383 readings: tickdate" "/bin/true, same arguments" \
    "$exec_lines" "$work/pairs" "$tickdate" -- "$exec_lines" "$work/pairs" /bin/true
row "16383 readings, fork to wait: tickdate" "/bin/true" \
    "$tickdate" "@$work/pairs" -- /bin/true "@$work/pairs"
row "16383 readings: tickdate" "date -f" \
    "$exec_lines" "$work/pairs" "$tickdate" -- "TZ=$posix_tz" "$date" -f "$work/date-readings" +%s

peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
tickdate_kib=$(peak "$exec_lines" "$work/values" "$tickdate")
true_kib=$(peak "$exec_lines" "$work/values" /bin/true)
printf '%-44s %9s KiB %9s KiB %7.2f\n' "peak memory, 32767 values / /bin/true" "$tickdate_kib" \
    "$true_kib" "$(echo "$tickdate_kib / $true_kib" | bc -l)"

# The conversions in process, on one core; the benchmark prints the ratios.
echo
core=$(($(nproc) - 1))
taskset -c "$core" "$timemodel_bench" --benchmark_filter='^(local_time_of|c_localtime_r|time_of_local|c_mktime)$' \
    --benchmark_repetitions=3 --benchmark_report_aggregates_only=true 2>/dev/null |
    sed -n '/^Ratios/,$p'

# tickdate-lines against date -f on 10^7 lines; each pair runs alternately
# and the ratio is the median of the pairs' ratios.
echo
lines_runs=${LINES_RUNS:-3}
awk -v n=10000000 'BEGIN { srand(3); for (i = 0; i < n; i++) printf "%d\n", 18000 + int(rand() * 2145900000) }' \
    >"$work/many-values"
sed 's/^/@/' "$work/many-values" >"$work/many-date-values"
awk -v n=10000000 'BEGIN { srand(4); for (i = 0; i < n; i++) {
        h = int(rand() * 23); if (h >= 1) h++
        printf "%d/%d/%d %d:%02d:%02d\n", 1 + int(rand() * 12), 1 + int(rand() * 28),
               1970 + int(rand() * 68), h, int(rand() * 60), int(rand() * 60) } }' >"$work/many-readings"
"$tickdate_lines" --jobs 1 "$work/many-values" >"$work/lines.out"
TZ=$posix_tz date -f "$work/many-date-values" '+%-m/%-d/%Y %-H:%M:%S' >"$work/date.out"
cmp -s "$work/lines.out" "$work/date.out" || { echo "lines of values: outputs differ" >&2; exit 1; }
"$tickdate_lines" --jobs 1 "$work/many-readings" >"$work/lines.out"
TZ=$posix_tz date -f "$work/many-readings" +%s >"$work/date.out"
cmp -s "$work/lines.out" "$work/date.out" || { echo "lines of readings: outputs differ" >&2; exit 1; }
rm -f "$work/lines.out" "$work/date.out"

runs=$lines_runs
printf '%-48s %12s %12s %8s\n' "tickdate-lines (times faster)" "tickdate-lines" "reference" "speed-up"
timed_row "10^7 values, 1 job" "date -f" "$tickdate_lines" --jobs 1 "$work/many-values" -- \
    "TZ=$posix_tz" "$date" -f "$work/many-date-values" '+%-m/%-d/%Y %-H:%M:%S'
timed_row "10^7 readings, 1 job" "date -f +%s" "$tickdate_lines" --jobs 1 "$work/many-readings" -- \
    "TZ=$posix_tz" "$date" -f "$work/many-readings" +%s
timed_row "10^7 values, 8 jobs" "1 job" "$tickdate_lines" --jobs 8 "$work/many-values" -- \
    "$tickdate_lines" --jobs 1 "$work/many-values"

# Peak memory on 1 GiB of lines, from a pipe and from a file.
rm -f "$work/many-date-values" "$work/many-readings"
for ((i = 0; i < 10; i++)); do cat "$work/many-values"; done >"$work/gib-values"
file_kib=$(/usr/bin/time -f %M "$tickdate_lines" "$work/gib-values" 2>&1 >/dev/null | tail -1)
pipe_kib=$(cat "$work/gib-values" | /usr/bin/time -f %M "$tickdate_lines" 2>&1 >/dev/null | tail -1)
printf '%-48s %9s KiB (file) %9s KiB (pipe)\n' "peak memory, $(($(stat -c %s "$work/gib-values") >> 20)) MiB of values" \
    "$file_kib" "$pipe_kib"

# tickdate-lines on CSV records and stamps in milliseconds.
echo
RUNS=$lines_runs bench/compare_records.sh "$tickdate_lines" "$work/many-values"
