#!/usr/bin/env python3
"""data/common_rules.tsv where users meet it: tickdate-rule suggests each
line's value for its zone name and reads the value itself without a warning,
and the tables of the README and the manual page list exactly the lines of
the file, in its order.

Usage: common_rules_shown_test.py TABLE TICKDATE_RULE README MANUAL_PAGE
"""

import json
import re
import subprocess
import sys

TABLE, RULE, README, PAGE = sys.argv[1:5]
failures = []


def rows_of_table():
    rows = []
    with open(TABLE, encoding="ascii") as table:
        for line in table:
            if not line.startswith("#"):
                zone, value, years = line.rstrip("\n").split("\t")
                rows.append((zone, value, years))
    return rows


def rule_json(argument):
    run = subprocess.run([RULE, "--json", "--year", "2026", "--", argument], env={},
                         capture_output=True, check=False)
    return run.returncode, json.loads(run.stdout), run.stderr


def check_suggestions(rows):
    for zone, value, years in rows:
        for name in (zone, ":" + zone):
            status, description, _ = rule_json(name)
            suggestions = [w["suggestion"] for w in description["warnings"]]
            if status != 1 or suggestions != [value]:
                failures.append(f"tickdate-rule {name}: status {status}, suggestions "
                                f"{suggestions}, expected [{value!r}]")
            first, last = years.split("-")
            if f"from {first} to {last}" not in description["warnings"][0]["message"]:
                failures.append(f"tickdate-rule {name}: the warning does not name {years}")
        status, description, err = rule_json(value)
        if status != 0 or err or description["reading"] not in ("name_and_offset",
                                                                "rule_stored"):
            failures.append(f"tickdate-rule {value}: status {status}, reading "
                            f"{description['reading']}, warnings {err!r}")


def readme_rows():
    """The rows of the README's table that starts with the header below."""
    with open(README, encoding="utf-8") as readme:
        lines = readme.read().splitlines()
    header = "| Zone | `TZ` | Years |"
    if header not in lines:
        failures.append(f"{README}: no table headed {header}")
        return []
    rows = []
    for line in lines[lines.index(header) + 2:]:
        match = re.fullmatch(r"\| `([^`]+)` \| `([^`]+)` \| (\d{4}-\d{4}) \|", line)
        if not match:
            break
        rows.append(match.groups())
    return rows


def page_rows():
    """The rows of the manual page's list of common zones: the zone as the
    tag, then its years and its value."""
    with open(PAGE, encoding="ascii") as page:
        text = page.read()
    pattern = r'\.TP(?: \d+n)?\n\.B (\S+)\n\.RB "(\d{4})\\\(en(\d{4}): " (\S+)\n'
    return [(zone, value.replace("\\-", "-"), f"{first}-{last}")
            for zone, first, last, value in re.findall(pattern, text)]


def main():
    rows = rows_of_table()
    check_suggestions(rows)
    for where, shown in ((README, readme_rows()), (PAGE, page_rows())):
        if shown != rows:
            failures.append(f"{where}: the table of common rules differs from {TABLE}: "
                            f"shown {shown}, expected {rows}")
    for failure in failures:
        print("FAIL", failure)
    print(f"{0 if failures else 1} passed, {1 if failures else 0} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
