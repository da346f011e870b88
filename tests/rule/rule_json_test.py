#!/usr/bin/env python3
"""tickdate-rule --json as a script meets it: every object parses with a
strict JSON parser, says what tickdate reads, and lists exactly the changes
of the clock that tickdate's own output shows.

Usage: rule_json_test.py RULE_COMMAND TICKDATE_COMMAND CHANGE_SCAN [SAMPLE_SIZE]
"""

import calendar
import json
import random
import subprocess
import sys

RULE, TICKDATE, SCAN = sys.argv[1:4]
SAMPLE_SIZE = int(sys.argv[4]) if len(sys.argv) > 4 else 400

BUILT_IN_WINDOW = dict(start_month=4, end_month=10, start_week=1, end_week=-1, start_day=0,
                       end_day=0, start_time=3600, end_time=7200, shift=3600)
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
    return condition


def run(command, arguments, tz=None):
    environment = {} if tz is None else {"TZ": tz}
    return subprocess.run([command] + arguments, env=environment, capture_output=True)


def strict_object(text, what):
    """The one JSON object of `text`: pure ASCII, one line, no duplicate keys."""
    def no_duplicates(pairs):
        keys = [key for key, _ in pairs]
        check(len(keys) == len(set(keys)), f"{what}: duplicate keys {keys}")
        return dict(pairs)

    def no_constant(name):
        raise ValueError(f"not JSON: {name}")

    check(text.endswith(b"\n") and text.count(b"\n") == 1, f"{what}: not one line")
    return json.loads(text.decode("ascii"), object_pairs_hook=no_duplicates,
                      parse_constant=no_constant)


def describe(tz, year):
    result = run(RULE, ["--json", "--year", str(year), "--", tz])
    what = f"tickdate-rule --json --year {year} -- {tz!r}"
    check(result.returncode in (0, 1), f"{what}: status {result.returncode}")
    description = strict_object(result.stdout, what)
    quiet = not description["ignored"] and not description["warnings"]
    check(result.returncode == (0 if quiet else 1), f"{what}: status {result.returncode}")
    check(len(result.stderr.splitlines()) == len(description["warnings"]),
          f"{what}: one warning line each")
    return description


def name_bytes(name):
    """A name's bytes: each code point of the JSON string is one byte."""
    return name.encode("latin-1")


def expect_rule(tz, reading, **fields):
    """The reading of `tz` and the fields of the rule it gives."""
    description = describe(tz, 2003)
    rule = description["rule"]
    check(description["reading"] == reading, f"{tz!r}: reading {description['reading']}")
    expected = dict(BUILT_IN_WINDOW, minutes_west=300, std_name="EST", dst_name="EDT")
    expected.update(fields)
    for field, value in expected.items():
        check(rule[field] == value, f"{tz!r}: {field} {rule[field]!r}, expected {value!r}")
    check(description["daylight_flag"] == (1 if rule["dst_name"] else 0), f"{tz!r}: flag")
    return description


def test_readings():
    # Each kind of reading, its stored fields, and how far it went.
    expect_rule("", "absent")
    expect_rule("X", "too_short")
    expect_rule("AB", "too_short")
    expect_rule("ABC", "name_only", std_name="ABC", minutes_west=0, dst_name="")
    expect_rule("ABC-1:30", "name_and_offset", std_name="ABC", minutes_west=-30, dst_name="")
    expect_rule("EST5EDT", "daylight_name")
    expect_rule("EST5X", "daylight_name", dst_name="X")
    expect_rule("EST5:30:29X", "daylight_name", minutes_west=330, dst_name="X")
    expect_rule("EST5:30:30X", "daylight_name", minutes_west=331, dst_name="X")
    expect_rule("EST5EDT,4,1,0,3600,10,-1,0,7200,3600", "rule_stored")
    expect_rule("EST5EDT, 4, 1, 0, 3600, 10, -1, 0, 7200, 3600", "rule_stored")
    expect_rule("EST5EDT,4,1,0,3600,10,-1,0,7200,", "rule_stored", shift=0)
    expect_rule("AES-10ADT,10,-1,0,7200,3,-1,0,10800,3600", "rule_stored", std_name="AES",
                minutes_west=-600, dst_name="ADT", start_month=10, start_week=-1,
                start_time=7200, end_month=3, end_time=10800)
    expect_rule("ABC25", "name_and_offset", std_name="ABC", minutes_west=1500, dst_name="")
    expect_rule("EST5.5EDT", "rule_rejected", dst_name=".5E")
    expect_rule("EST 5EDT", "rule_rejected", minutes_west=0, dst_name=" 5E")
    expect_rule("ESTEDT", "daylight_name", minutes_west=0)

    # The rejected window: which number, why, and where.
    for tz, dst_name, minutes_west, field, failure, at in [
        ("CET-1CEST,3,-1,0,7200,10,-1,0,10800,3600", "CES", -60, 1, "missing_comma", 8),
        ("EST5,4,1,0,3600,10,-1,0,7200,3600", ",4,", 300, 1, "missing_comma", 7),
        ("EST5EDT,13,1,0,3600,10,-1,0,7200,3600", "EDT", 300, 1, "out_of_range", 8),
        ("EST5EDT,4,5,0,3600,10,-1,0,7200,3600", "EDT", 300, 2, "out_of_range", 10),
        ("EST5EDT,4,1,7,3600,10,-1,0,7200,3600", "EDT", 300, 3, "out_of_range", 12),
        ("EST5EDT,4,0,0,3600,10,-1,0,7200,3600", "EDT", 300, 3, "out_of_range", 12),
        ("EST5EDT,4,1,0,3600,10,-1,0,7200,86400", "EDT", 300, 9, "shift_out_of_range", 32),
        ("EST5EDT,4,1,0,3600,10,-1,0,7200,3600 ", "EDT", 300, 9, "text_after_shift", 36),
        ("EST5EDT,4,1,0,3600,10,-1,0,7200", "EDT", 300, 9, "missing_comma", 31),
        ("EST5EDT ,4,1,0,3600,10,-1,0,7200,3600", "EDT", 300, 1, "missing_comma", 7),
    ]:
        description = expect_rule(tz, "rule_rejected", std_name=tz[:3],
                                  minutes_west=minutes_west, dst_name=dst_name)
        rejected = description["rejected"]
        check(rejected is not None and (rejected["field"], rejected["failure"], rejected["at"])
              == (field, failure, at), f"{tz!r}: rejected {rejected}")
        check(len(description["ignored"]) == 1, f"{tz!r}: one ignored part")

    # The environment, found as tickdate finds it.
    for environment, tz in [({"tz": "ABC"}, "ABC"), ({"Tz": "", "TZ": "ABC"}, ""),
                            ({"TZX": "ABC"}, None), ({}, None)]:
        result = subprocess.run([RULE, "--json", "--year", "2003"], env=environment,
                                capture_output=True)
        description = strict_object(result.stdout, f"environment {environment}")
        check(description["tz"] == tz, f"environment {environment}: tz {description['tz']!r}")
        check(description["source"] == ("unset" if tz is None else "environment"),
              f"environment {environment}: source")


def test_foreign_values():
    for tz, forms, suggestion in [
        ("America/New_York", ["area_location"], "EST5EDT,3,2,0,7200,11,1,0,7200,3600"),
        ("Europe/Nowhere", ["area_location"], None),
        ("UTC-5", ["utc_offset_sign"], None),
        ("GMT+1", ["utc_offset_sign"], None),
        ("UTC-5:30", ["utc_offset_sign", "mixed_sign_offset"], "UTC-5:-30"),
        ("GMT+0", [], None),
        ("Etc/UTC", ["area_location"], "UTC0"),
        ("Etc/GMT+5", ["area_location"], "GMT5"),
        (":EST5EDT", ["area_location"], "EST5EDT"),
        ("EST5EDT,M3.2.0,M11.1.0", ["window_form"], "EST5EDT,3,2,0,7200,11,1,0,7200,3600"),
        ("CET-1CEST,M3.5.0,M10.5.0/3", ["long_name", "window_form"],
         "CET-1CES,3,-1,0,7200,10,-1,0,10800,3600"),
        ("EST5EDT,J60,J300", ["window_form"], "EST5EDT,3,0,1,7200,10,0,27,7200,3600"),
        ("EST5EDT,M3.2.1,M11.1.0", ["window_form"], None),
        ("<+0530>-5:30", ["quoted_name", "offset_beyond_day"], None),
        ("AEST-10AEDT", ["long_name", "long_name"], "AES-10AED"),
        ("Zulu", ["long_name"], "UTC0"),
        ("ABC25", ["offset_beyond_day"], None),
        ("IST-5:30", ["mixed_sign_offset"], "IST-5:-30"),
        ("NST-3:30:15", ["mixed_sign_offset"], "NST-3:-30:-15"),
        ("EST5EDT4,M3.2.0,M11.1.0", ["daylight_offset", "window_form"],
         "EST5EDT,3,2,0,7200,11,1,0,7200,3600"),
        ("EST5EDT,J59,J300", ["window_form"], "EST5EDT,2,0,28,7200,10,0,27,7200,3600"),
        ("EST5EDT,M3.2.0/-1:30,M11.1.0", ["window_form"], "EST5EDT,3,2,0,-5400,11,1,0,7200,3600"),
        ("EST5EDT,M3.2.0,M11.1.1", ["window_form"], None),
        ("EST5,M3.2.0,M11.1.0", ["window_form"], None),
        ("ABC-20DEF5", ["daylight_offset"], None),
        ("EST5EDT3", ["daylight_offset"], "EST5EDT,4,1,0,3600,10,-1,0,7200,7200"),
        ("ABC5:30DEF4", ["daylight_offset"], "ABC5:30DEF,4,1,0,3600,10,-1,0,7200,5400"),
        ("EST5EDT4,4,1,0,3600,10,-1,0,7200,3600", ["daylight_offset"], None),
        ("Etc/GMT-13", ["area_location"], "GMT-13"),
        ("EST4294967296", ["wrapped_number"], None),
        ("EST5EDT,4,1,0,3600,10,-1,0,7200,4294970896", ["wrapped_number"], None),
        (":ES\x7fT5", ["area_location"], None),
        ("IST-5:-30", [], None),
        ("EST5EDT,Mar", [], None),
        ("ABC-5:00", [], None),
        ("ABC24", [], None),
        ("ABC-24", [], None),
        ("EST5EDT", [], None),
        ("UTC", [], None),
    ]:
        description = describe(tz, 2026)
        warnings = description["warnings"]
        check([w["form"] for w in warnings] == forms, f"{tz!r}: warnings {warnings}")
        for warning in warnings:
            check(warning["suggestion"] == suggestion,
                  f"{tz!r}: suggestion {warning['suggestion']!r}, expected {suggestion!r}")


def test_raw_bytes():
    # Names are bytes, not text: each comes back byte for byte.
    tz = b"\x01\"\\5\xff\x7f\xc3"
    result = subprocess.run([RULE, "--json", "--year", "2003", tz], env={}, capture_output=True)
    description = strict_object(result.stdout, "raw bytes")
    check(description["tz"].encode("latin-1") == tz, f"raw bytes: tz {description['tz']!r}")
    check(name_bytes(description["rule"]["std_name"]) == tz[:3], "raw bytes: std_name")
    check(name_bytes(description["rule"]["dst_name"]) == tz[4:7], "raw bytes: dst_name")


# --- The agreement property ---------------------------------------------------

def random_name(rng):
    kind = rng.random()
    if kind < 0.8:
        return "".join(rng.choice("ABCDEFGHIJKLMNOPQRSTUVWXYZ") for _ in range(3))
    if kind < 0.9:
        return "".join(rng.choice("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")
                       for _ in range(rng.randint(4, 5)))
    return "".join(rng.choice("AB5-+:, .<>/\t\x80\xff") for _ in range(rng.randint(1, 3)))


def random_offset(rng):
    hours = rng.choice([rng.randint(-12, 14), rng.randint(-30, 30), 24, -24, 25, 99999999999])
    text = str(hours)
    if rng.random() < 0.4:
        text += ":" + rng.choice(["", "-", "+"]) + str(rng.choice([0, 15, 30, 45, 59, 90]))
        if rng.random() < 0.3:
            text += ":" + rng.choice(["", "-"]) + str(rng.choice([0, 29, 30, 31, 90]))
    return text if rng.random() < 0.95 else ""


def random_window(rng):
    def pick(valid, invalid):
        return rng.choice(valid) if rng.random() < 0.95 else rng.choice(invalid)

    def end():
        week = pick(list(range(-4, 5)), [-5, 5])
        day = pick(list(range(1, 32)) if week == 0 else list(range(0, 7)), [-1, 0, 7, 32])
        time = rng.choice([0, 1, 3600, 7200, 10800, 82800, 86399, rng.randint(0, 86399),
                           -1, -3600, 86400, 90000, 2147483647, -2147483648])
        return [pick(list(range(1, 13)), [0, 13]), week, day, time]

    shift = rng.choice([3600, 3600, 1800, -3600, 0, 1, -1, 7200, 86399, -86399, 43200,
                        rng.randint(-86399, 86399), 86400, 90000])
    numbers = end() + end() + [shift]
    separator = rng.choice([",", ",", ",", ", "])
    text = "".join(separator + str(n) for n in numbers)
    return text + rng.choice(["", "", "", "", " ", "x", ","])


def random_tz(rng):
    kind = rng.random()
    if kind < 0.06:
        return rng.choice(["America/New_York", "Etc/UTC", "Europe/Paris", ":UTC", "X", "",
                           "EST5EDT,M3.2.0,M11.1.0", "CET-1CEST,M3.5.0,M10.5.0/3",
                           "<+0530>-5:30", "AEST-10AEDT,M10.1.0,M4.1.0/3"])
    tz = random_name(rng) + random_offset(rng)
    if rng.random() < 0.9:
        tz += random_name(rng)
        if rng.random() < 0.85:
            tz += random_window(rng)
    return tz


def reading_seconds(line):
    """Seconds of a reading "m/d/y h:mm:ss" as if it were UTC."""
    date, clock = line.split(" ")
    month, day, year = (int(f) for f in date.split("/"))
    hours, minutes, seconds = (int(f) for f in clock.split(":"))
    return calendar.timegm((year, month, day, hours, minutes, seconds))


def side(isdst):
    return 1 if isdst in (1, 2) else 0


def test_agreement():
    rng = random.Random(20261222)
    sample = []
    for _ in range(SAMPLE_SIZE):
        year = rng.choice([rng.randint(1970, 2037), 1970, 2037, 2004, 2003])
        sample.append((year, random_tz(rng)))

    scan_input = "".join(f"{year} {tz}\n" for year, tz in sample).encode("latin-1")
    scanned = subprocess.run([SCAN], input=scan_input, capture_output=True, check=True)
    scans = scanned.stdout.decode("ascii").split("\n")

    change_count = 0
    for (year, tz), scan in zip(sample, scans):
        what = f"TZ={tz!r} --year {year}"
        description = describe(tz.encode("latin-1"), year)
        changes = description["changes"]
        change_count += len(changes)
        listed = " ".join(f"{c['value']}:{side(c['before_isdst'])}:{side(c['after_isdst'])}"
                          for c in changes)
        check(scan != "unexpected", f"{what}: a change inside a day the scan skipped")
        check(listed == scan, f"{what}: listed [{listed}], scanned [{scan}]")
        if not changes:
            continue

        # tickdate itself shows each change: the readings of value - 1 and
        # value, one second apart plus or minus the shift.
        arguments = []
        for change in changes:
            arguments += [str((change["value"] - 1) % 2**32), str(change["value"] % 2**32)]
        result = run(TICKDATE, arguments, tz.encode("latin-1"))
        lines = result.stdout.decode("ascii").splitlines()
        check(result.returncode == 0 and len(lines) == 2 * len(changes),
              f"{what}: tickdate {arguments} gave {result}")
        shift = description["rule"]["shift"]
        for change, before, after in zip(changes, lines[0::2], lines[1::2]):
            check((before, after) == (change["before"], change["after"]),
                  f"{what}: tickdate shows {before} -> {after} at {change['value']}, "
                  f"tickdate-rule {change['before']} -> {change['after']}")
            step = 1 + shift * (side(change["after_isdst"]) - side(change["before_isdst"]))
            check(reading_seconds(after) - reading_seconds(before) == step,
                  f"{what}: the clock moves {before} -> {after} at {change['value']}")
            check(int(after.split("/")[2].split(" ")[0]) == year, f"{what}: {after} not in {year}")
    check(change_count > SAMPLE_SIZE // 2, f"only {change_count} changes in the sample")


test_readings()
test_foreign_values()
test_raw_bytes()
test_agreement()
for failure in failures[:50]:
    print("FAILED:", failure)
print(f"{len(failures)} failures")
sys.exit(1 if failures else 0)
