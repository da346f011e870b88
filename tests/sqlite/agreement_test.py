"""The module agrees with tickdate: 10^5 random time values, and the values
on both sides of every change of the clock from 1970 to 2037, under five
rules, converted in one sqlite3 run per rule and compared with
tickdate-lines, both ways; and their ISO 8601 times read back to them."""

import json
import os
import random
import sqlite3
import subprocess

import pytest

from conftest import MODULE, TICKDATE_LINES, run_shell

RULES = [
    "EST5EDT",
    "UTC0",
    "AES-10AED,10,1,0,7200,4,1,0,10800,3600",
    "IST-5:-30",
    "NST3:30NDT,3,2,0,7200,11,1,0,7200,1800",
]

# Clear of the first and last day, where some rules have no local time.
# Readings in 2038 have no time value; those of the values before this
# one, under any of the rules, lie in 2037 at the latest.
LAST_READ_BACK = 2145830400

SAMPLE = random.Random(32).sample(range(90000, 2**31 - 90000), 100000)


def values_at_changes(rule):
    """Every value within two seconds and within the shift of a change of
    the clock, from the module's own report of the changes."""
    connection = sqlite3.connect(":memory:")
    connection.enable_load_extension(True)
    connection.load_extension(MODULE)
    values = set()
    for year in range(1970, 2038):
        (report,) = connection.execute("SELECT tickdate_rule_check(?, ?)", (rule, year)).fetchone()
        shift = json.loads(report)["rule"]["shift"]
        for change in json.loads(report)["changes"]:
            for offset in (-2, -1, 0, 1, 2, -shift, shift, -shift - 1, shift - 1):
                values.add(change["value"] + offset)
    connection.close()
    return sorted(value for value in values if 90000 <= value < 2**31 - 90000)


def tickdate_lines(rule, text):
    # An instrumented build's command carries its sanitizer runtime, which
    # the one preloaded for the shell and the module would clash with.
    environment = {name: value for name, value in os.environ.items() if name != "LD_PRELOAD"}
    done = subprocess.run([TICKDATE_LINES, "--tz=" + rule], input=text.encode(),
                          capture_output=True, check=True, timeout=300, env=environment)
    return done.stdout.decode().splitlines()


@pytest.mark.parametrize("rule", RULES)
def test_values_and_readings_agree_with_tickdate(rule, tmp_path):
    values = SAMPLE + values_at_changes(rule)
    listing = tmp_path / "values"
    listing.write_text("".join(f"{value}\n" for value in values))
    out, err, status = run_shell(
        "CREATE TABLE v(ts INTEGER)", f".import {listing} v",
        f"SELECT tickdate_local(ts, '{rule}'), CASE WHEN ts < {LAST_READ_BACK} THEN "
        f"tickdate_value(tickdate_local(ts, '{rule}'), '{rule}') END FROM v ORDER BY rowid",
        # The offset written with each ISO 8601 time names its pass: every
        # value comes back, those of the repeated hours too.
        f"SELECT count(*) FROM v WHERE ts < {LAST_READ_BACK} AND "
        f"tickdate_value(tickdate_iso(ts, '{rule}'), '{rule}') IS NOT ts")
    assert (err, status) == ("", 0)
    *lines, iso_differ = out.splitlines()
    assert iso_differ == "0"
    rows = [line.split("|") for line in lines]
    readings = tickdate_lines(rule, listing.read_text())
    assert [row[0] for row in rows] == readings
    read_back = [reading for value, reading in zip(values, readings) if value < LAST_READ_BACK]
    assert [row[1] for row in rows if row[1]] == tickdate_lines(
        rule, "".join(reading + "\n" for reading in read_back))
