#!/usr/bin/env bash
# Times the SQLite module in the sqlite3 shell over 10^6 rows, once the
# outputs are compared:
#   1. SELECT sum(length(tickdate_local(value))) under the connection's rule
#      (the built-in one) against SQLite's own datetime(value, 'unixepoch',
#      'localtime'), which follows the host's zone: the shell runs with TZ
#      set to the C library's spelling of the same rule, and every row's
#      reading is compared first;
#   2. the same query with the rule given in each call against the
#      connection's rule, which shows that the rule is read once for the
#      statement, not once a row;
#   3. beside them, the floor of any function that returns a text of that
#      length a row: SQLite's own substr() of a constant of 17 bytes.
# The queries run RUNS times each (5 by default), in turn, in one shell, so
# that the load of the machine weighs on all alike; the medians of the
# shell's own timer (.timer on, real time) are printed with their ratios.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${RUNS:-5}
cmake --preset bench >/dev/null
cmake --build --preset bench --target tickdate_sqlite >/dev/null
module=$PWD/build/bench/sqlite/libsqlite3-tickdate
# The built-in zone rule in the C library's TZ syntax.
posix_tz='EST5EDT,M4.1.0/1,M10.5.0/2'
rows="CREATE TABLE v AS SELECT 18000 + value * 2147 AS value FROM generate_series(0, 999999)"

# The shell times only the statements it reads from standard input.
shell() { printf '%s;\n' ".load $module" "$rows" "$@" | sed 's/^\(\..*\);$/\1/' |
    TZ=$posix_tz sqlite3 -bail :memory:; }

differ=$(shell "SELECT count(*) FROM v WHERE datetime(value, 'unixepoch', 'localtime') IS NOT
    printf('%04d-%02d-%02d %02d:%02d:%02d', tickdate_fields(value, 'year'),
        tickdate_fields(value, 'month'), tickdate_fields(value, 'day'),
        tickdate_fields(value, 'hour'), tickdate_fields(value, 'minute'),
        tickdate_fields(value, 'second'))")
if [[ $differ != 0 ]]; then
    echo "sqlite_compare: datetime() and the module differ on $differ of 10^6 rows" >&2
    exit 1
fi
echo "outputs: datetime(value, 'unixepoch', 'localtime') under TZ=$posix_tz and the module agree on 10^6 rows"

queries=(
    "SELECT sum(length(tickdate_local(value))) FROM v"
    "SELECT sum(length(datetime(value, 'unixepoch', 'localtime'))) FROM v"
    "SELECT sum(length(tickdate_local(value, 'EST5EDT'))) FROM v"
    "SELECT sum(length(substr('9/8/2001 21:46:40', 1, 17 + (value & 0)))) FROM v"
)
statements=(".timer on")
for ((run = 0; run < runs; ++run)); do
    statements+=("${queries[@]}")
done
# Each query prints its sum, then its time.
mapfile -t printed < <(shell "${statements[@]}")
default_sum=${printed[0]}
if [[ ${printed[4]} != "$default_sum" ]]; then
    echo "sqlite_compare: the two forms of tickdate_local give ${printed[0]} and ${printed[4]}" >&2
    exit 1
fi
median() { tr ' ' '\n' | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
declare -a times=("" "" "" "")
for ((i = 0; i < ${#printed[@]}; i += 2)); do
    query=$((i / 2 % 4))
    times[query]+=" $(awk '{ print $4 }' <<<"${printed[i + 1]}")"
done
default=$(median <<<"${times[0]}")
datetime=$(median <<<"${times[1]}")
per_call=$(median <<<"${times[2]}")
floor=$(median <<<"${times[3]}")
awk -v d="$default" -v t="$datetime" -v p="$per_call" -v f="$floor" -v runs="$runs" 'BEGIN {
    printf "10^6 rows, median of %d runs each:\n", runs
    printf "  tickdate_local(value)              %7.3f s  %.3f us a row\n", d, d
    printf "  datetime(value, ..., localtime)    %7.3f s  %.3f us a row  (%.2fx the module)\n", t, t, t / d
    printf "  tickdate_local(value, '\''EST5EDT'\'')   %7.3f s  %.3f us a row  (%.2fx the default rule)\n", p, p, p / d
    printf "  substr(constant, 1, 17), the floor %7.3f s  %.3f us a row  (%.2fx the module)\n", f, f, f / d
}'
