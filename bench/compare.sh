#!/usr/bin/env bash
# Times the tickdate command against the limits and the peers a user would
# otherwise reach for, side by side in one run, and prints ratios:
#   1. start-up: tickdate 1000000000 against /bin/true;
#   2. 32767 time values: against /bin/true given the same arguments, and
#      against GNU date -f reading the same values (outputs compared);
#   3. 16383 date and time pairs: the same, against date -f ... +%s;
#   4. peak memory of the 32767-argument run beside /bin/true's.
# Uses hyperfine where installed, otherwise a plain timed loop.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${RUNS:-30}
cmake --workflow --preset bench >/dev/null
tickdate=$PWD/build/bench/cli/tickdate
exec_lines=$PWD/build/bench/bench/exec_lines
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The built-in zone rule in the C library's TZ syntax, for GNU date.
posix_tz='EST5EDT,M4.1.0/1,M10.5.0/2'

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

# Median seconds of a command over $runs runs.
median() {
    if command -v hyperfine >/dev/null; then
        hyperfine -N --warmup 5 --runs "$runs" --style none --export-json "$work/h.json" "$1" >/dev/null 2>&1
        grep -o '"median": *[0-9.e-]*' "$work/h.json" | head -1 | sed 's/.*: *//'
    else
        for _ in $(seq "$runs"); do
            /usr/bin/time -f %e sh -c "$1 >/dev/null" 2>&1 | tail -1
        done | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'
    fi
}

row() {  # label, command, reference label, reference command[, TZ of the reference]
    local t r
    t=$(median "$2")
    if [[ -n ${5:-} ]]; then r=$(TZ=$5 median "$4"); else r=$(median "$4"); fi
    printf '%-44s %9.3f ms %9.3f ms %7.2f\n' "$1 / $3" "$(echo "$t * 1000" | bc -l)" \
        "$(echo "$r * 1000" | bc -l)" "$(echo "$t / $r" | bc -l)"
}

echo "machine: $(nproc) cores; runs: $runs; $(command -v hyperfine >/dev/null && echo hyperfine || echo timed loop)"
printf '%-44s %12s %12s %7s\n' "comparison" "tickdate" "reference" "ratio"
row "start-up: tickdate 1000000000" "$tickdate 1000000000" "/bin/true" "/bin/true"
row "32767 values: tickdate" "$exec_lines $work/values $tickdate" "/bin/true, same arguments" \
    "$exec_lines $work/values /bin/true"
row "32767 values: tickdate" "$exec_lines $work/values $tickdate" "date -f" \
    "date -f $work/date-values +%-m/%-d/%Y_%-H:%M:%S" "$posix_tz"
row "16383 readings: tickdate" "$exec_lines $work/pairs $tickdate" "/bin/true, same arguments" \
    "$exec_lines $work/pairs /bin/true"
row "16383 readings: tickdate" "$exec_lines $work/pairs $tickdate" "date -f" \
    "date -f $work/date-readings +%s" "$posix_tz"

peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
tickdate_kib=$(peak "$exec_lines" "$work/values" "$tickdate")
true_kib=$(peak "$exec_lines" "$work/values" /bin/true)
printf '%-44s %9s KiB %9s KiB %7.2f\n' "peak memory, 32767 values / /bin/true" "$tickdate_kib" \
    "$true_kib" "$(echo "$tickdate_kib / $true_kib" | bc -l)"
