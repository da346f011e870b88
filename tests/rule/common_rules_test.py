#!/usr/bin/env python3
"""Every line of data/common_rules.tsv against the host's tz database: for
every hour of the years the line states and for the second before and the
second after each of the database's changes in them, the local reading that
tickdate prints and the daylight flag that the time model gives must be the
zone's (names aside).

Usage: common_rules_test.py TABLE TICKDATE ZONE_READINGS
"""

import concurrent.futures
import datetime
import os
import struct
import subprocess
import sys
import zoneinfo

TABLE, TICKDATE, READINGS = sys.argv[1:4]
FIRST_YEAR, LAST_YEAR = 1970, 2037
LAST_VALUE = 2**31 - 1
# Arguments per run of tickdate: well inside the kernel's limit.
BATCH = 20000


def read_table(path):
    rows = []
    with open(path, encoding="ascii") as table:
        for number, line in enumerate(table, 1):
            if line.startswith("#"):
                continue
            fields = line.rstrip("\n").split("\t")
            if len(fields) != 3:
                sys.exit(f"{path}:{number}: not three tab-separated fields: {line!r}")
            name, value, years = fields
            first, last = (int(year) for year in years.split("-"))
            if not FIRST_YEAR <= first <= last <= LAST_YEAR:
                sys.exit(f"{path}:{number}: years {years} outside {FIRST_YEAR}-{LAST_YEAR}")
            rows.append((name, value, first, last))
    return rows


def file_transitions(name):
    """The change times of the zone's TZif file (its 64-bit part)."""
    for folder in zoneinfo.TZPATH:
        path = os.path.join(folder, name)
        if os.path.isfile(path):
            break
    else:
        sys.exit(f"{name}: not in the tz database at {zoneinfo.TZPATH}")
    with open(path, "rb") as source:
        data = source.read()

    def counts(at):
        return struct.unpack(">6l", data[at + 20:at + 44])

    isut, isstd, leap, times, types, chars = counts(0)
    if data[:4] != b"TZif" or data[4] < ord("2"):
        return []
    second = 44 + times * 5 + types * 6 + chars + leap * 8 + isstd + isut
    times = counts(second)[3]
    return list(struct.unpack(f">{times}q", data[second + 44:second + 44 + times * 8]))


def expected(zone, value):
    local = datetime.datetime.fromtimestamp(value, zone)
    reading = (f"{local.month}/{local.day}/{local.year} "
               f"{local.hour}:{local.minute:02d}:{local.second:02d}")
    return local.year, reading, 1 if local.dst() else 0


def check_row(row):
    name, value_text, first, last = row
    zone = zoneinfo.ZoneInfo(name)
    begin = int(datetime.datetime(first, 1, 1, tzinfo=datetime.timezone.utc).timestamp())
    end = int(datetime.datetime(last + 1, 1, 1, tzinfo=datetime.timezone.utc).timestamp())
    begin, end = max(begin - 86400, 0), min(end + 86400, LAST_VALUE)

    def state(value):
        return zone.utcoffset(datetime.datetime.fromtimestamp(value, zone)), expected(zone, value)[2]

    # Every hour, and where the offset or the flag differs from the hour
    # before, the exact second of the change, so that a change missing from
    # the file's list is found too.
    hours = list(range(begin - begin % 3600, end, 3600))
    changes = set(t for t in file_transitions(name) if begin <= t <= end)
    states = [state(value) for value in hours]
    for previous, (low, high) in enumerate(zip(hours, hours[1:])):
        if states[previous] != states[previous + 1]:
            before = states[previous]
            while high - low > 1:
                middle = (low + high) // 2
                low, high = (middle, high) if state(middle) == before else (low, middle)
            changes.add(high)
    values = sorted(set(hours) | {t - 1 for t in changes} | changes)
    cases = [(value, *expected(zone, value)) for value in values if 0 <= value <= LAST_VALUE]
    cases = [(value, reading, flag) for value, year, reading, flag in cases
             if first <= year <= last]

    failures = []
    arguments = [str(value) for value, _, _ in cases]
    printed = []
    for at in range(0, len(arguments), BATCH):
        run = subprocess.run([TICKDATE] + arguments[at:at + BATCH], env={"TZ": value_text},
                             capture_output=True, check=False)
        if run.returncode != 0 or run.stderr:
            failures.append(f"{name}: tickdate exits {run.returncode}: {run.stderr[:200]!r}")
        printed += run.stdout.decode("ascii").splitlines()
    run = subprocess.run([READINGS, value_text], input="\n".join(arguments).encode("ascii"),
                         capture_output=True, check=True)
    modelled = run.stdout.decode("ascii").splitlines()
    if len(printed) != len(cases) or len(modelled) != len(cases):
        failures.append(f"{name}: {len(cases)} values, {len(printed)} lines from tickdate, "
                        f"{len(modelled)} from the time model")
    for (value, reading, flag), line, model in zip(cases, printed, modelled):
        if line != reading or model != f"{reading} {flag}":
            failures.append(f"{name} TZ={value_text} {value}: tz database {reading} "
                            f"daylight {flag}; tickdate prints {line}, the time model gives "
                            f"{model}")
    return name, len(cases), len(changes), failures


def main():
    rows = read_table(TABLE)
    failed = 0
    with concurrent.futures.ProcessPoolExecutor(max_workers=min(6, os.cpu_count() or 1)) as pool:
        for name, count, changes, failures in pool.map(check_row, rows):
            print(f"{name}: {count} values, {changes} changes of the tz database checked")
            for failure in failures[:10]:
                print("  FAIL", failure)
            failed += bool(failures)
    print(f"{len(rows) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
