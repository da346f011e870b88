#!/usr/bin/env python3
"""tickdate-lines --csv against Python's csv module, record by record, over
generated files: random quoting, doubled quotes, separators and line ends
inside quotes, CR LF, empty fields, records with fields missing or extra,
and a stamp column among others, read by 1 to 8 jobs from a file and once
from a pipe; and files without quotes but for quoted fields of thousands of
lines, which the blocks of a file are often cut inside, read by 1 to 8 jobs
to the same bytes; and records too long to keep, their quoted fields full of
lines, each one reported and passed over to its real end whatever the jobs. And --format=iso over every second of a repeated hour,
to the millisecond, read back by Python's datetime.fromisoformat and by
tickdate-lines itself as the same values.

Usage: csv_records_test.py LINES_COMMAND [SAMPLE_SIZE]
"""

import csv
import datetime
import io
import os
import random
import subprocess
import sys
import tempfile

LINES = sys.argv[1]
SAMPLE_SIZE = int(sys.argv[2]) if len(sys.argv) > 2 else 60000
STAMP = 1  # the stamp's field, from 0
failures = []


def local_time(value):
    """What tickdate-lines writes for a value under UTC0."""
    moment = datetime.datetime.fromtimestamp(value, datetime.timezone.utc)
    return f"{moment.month}/{moment.day}/{moment.year} {moment.hour}:{moment.minute:02}:{moment.second:02}"


def quoted(text):
    return '"' + text.replace('"', '""') + '"'


def text_field(draw):
    """A field that is no stamp, written as CSV writes it or quoted anyway."""
    kind = draw.randrange(8)
    if kind == 0:
        return ""
    if kind == 1:
        return quoted("")
    if kind == 2:
        # Quoted text that is itself written like CSV, which keeps the
        # boundary finder's readings apart for longest.
        return quoted('a,"b",\n"c",' * draw.randrange(1, 40) + "\r\nd")
    if kind == 3:
        return quoted(draw.choice(["x, y", 'say "hi"', "two\nlines", "cr\r\nlf", ",", '"']))
    return "".join(draw.choice("abcxyz019 ;:/") for _ in range(draw.randrange(1, 12)))


def stamp_field(draw):
    """The stamp: a value, quoted or not, or now and then one that is bad."""
    if draw.randrange(50) == 0:
        return draw.choice(["x", quoted("1e9"), "", "-5"]), None
    value = draw.randrange(0, 2**31)
    text = str(value)
    return (quoted(text) if draw.randrange(3) == 0 else text), local_time(value)


def generate(draw, count):
    records = ["id,stamp,note"]
    for number in range(count):
        width = draw.choice([1, 2, 3, 3, 3, 3, 4, 5])
        fields = [str(number)]
        if width > STAMP:
            fields.append(stamp_field(draw)[0])
        fields += [text_field(draw) for _ in range(width - len(fields))]
        records.append(",".join(fields))
    ends = ["\r\n" if draw.randrange(4) == 0 else "\n" for _ in records]
    text = "".join(record + end for record, end in zip(records, ends))
    # The last record goes without a line end now and then.
    return text[: -len(ends[-1])] if draw.randrange(2) == 0 else text


def generate_long_fields(draw, size, short):
    """Records without a quote, and every few dozen KB one whose last field
    is quoted and holds thousands of short lines (CR LF among them) and no
    quote: longer than the tail of a block that its cut is looked for in, so
    that many blocks end inside such a field and the next one starts there.
    Short records have results several times their length, more than a
    block's results hold."""
    records = []
    length = 0
    while length < size:
        number = len(records) + 1
        if short:
            fields = [str(number % 10), str(draw.randrange(1, 10)), ""]
        else:
            fields = [str(number), str(draw.randrange(0, 2**31)), "note" + str(number % 97)]
        if draw.randrange(400) == 0:
            lines = draw.randrange(2000, 8000)
            fields[2] = quoted("".join(draw.choice(["a, b\n", "cd\r\n", "e\n"]) for _ in range(lines)))
        record = ",".join(fields) + "\n"
        records.append(record)
        length += len(record)
    return "id,stamp,note\n" + "".join(records)


def generate_fields_at_cuts(draw, blocks):
    """Short records with a quoted field of 40 KB of lines, no quote in it,
    wherever a block of 256 KiB would be cut in its last 8 KiB: every cut lies
    in a quoted field, until the blocks are read whole again."""
    field = quoted("e\n" * 20000)
    records = ["id,stamp,note\n"]
    length = len(records[0])
    def add(record):
        nonlocal length
        records.append(record)
        length += len(record)
    while length < 262144 + 100:
        add(f"{len(records)},{draw.randrange(10**9, 2**31)},x\n")
    start = "".join(records).rindex("\n", 0, 262144) + 1
    for _ in range(blocks):
        while length < start + 240 * 1024:
            add(f"{len(records)},{draw.randrange(10**9, 2**31)},x\n")
        prefix = f"{len(records)},{draw.randrange(10**9, 2**31)},"
        field_start = length + len(prefix)
        add(prefix + field + "\n")
        start = field_start + field.rindex("\n", 0, start + 256 * 1024 - field_start) + 1
    return "".join(records)


def check_cuts_in_long_fields(directory):
    cases = [
        ("long fields", lambda draw: generate_long_fields(draw, 6 << 20, short=False)),
        ("long fields, short records", lambda draw: generate_long_fields(draw, 3 << 20, short=True)),
        ("long fields at every cut", lambda draw: generate_fields_at_cuts(draw, 24)),
    ]
    for what, generate_text in cases:
        text = generate_text(random.Random(31))
        rows, reported = expected(text)
        path = os.path.join(directory, "long-fields.csv")
        with open(path, "w", newline="") as file:
            file.write(text)
        one = None
        for jobs in range(1, 9):
            result = subprocess.run([LINES, "--tz=UTC0", "--csv", "-f", "stamp", f"--jobs={jobs}", path],
                                    capture_output=True, check=False)
            compare(f"{what}, {jobs} jobs", result, rows, reported)
            one = one or result
            if (result.stdout, result.stderr) != (one.stdout, one.stderr):
                failures.append(f"{what}: {jobs} jobs write other bytes than one")


def generate_long_records(draw, open_at_end):
    """Ordinary rows, some quoted, and now and then a record of 300 KiB to
    1 MiB whose quoted field holds thousands of lines, which blocks are cut
    before, inside and after; the last one perhaps with its quote still open
    at the end of the input."""
    records = ["id,stamp,note\n"]
    for number in range(1, 12):
        for _ in range(draw.randrange(1, 4000)):
            note = quoted("x, y") if draw.randrange(5) == 0 else "n"
            records.append(f"{len(records)},{draw.randrange(0, 2**31)},{note}\n")
        size = draw.randrange(300 << 10, 1 << 20)
        field = quoted("".join(draw.choice(["a, b\n", "cd\r\n", '"e"\n']) for _ in range(size // 5)))
        records.append(f"{len(records)},{draw.randrange(0, 2**31)},{field}\n")
    if open_at_end:
        records.append("1,2," + '"' + "f\n" * (200 << 10))
    return "".join(records)


def check_long_records(directory):
    path = os.path.join(directory, "long-records.csv")
    for what, open_at_end in (("long records", False), ("long records, open at the end", True)):
        text = generate_long_records(random.Random(32), open_at_end)
        with open(path, "w", newline="") as file:
            file.write(text)
        rows = list(csv.reader(io.StringIO(text, newline="")))
        long = sum(1 for row in rows if sum(map(len, row)) > 262144)
        command = [LINES, "--tz=UTC0", "--csv", "-f", "stamp"]
        runs = [(f"{jobs} jobs", subprocess.run(command + [f"--jobs={jobs}", path], capture_output=True))
                for jobs in range(1, 9)]
        runs.append(("a pipe", subprocess.run(command + ["--jobs=8"], input=text.encode(), capture_output=True)))
        one = runs[0][1]
        got = list(csv.reader(io.StringIO(one.stdout.decode(), newline="")))
        if len(got) != len(rows):
            failures.append(f"{what}: {len(got)} records for {len(rows)}")
        messages = one.stderr.decode().splitlines()
        if one.returncode != 1 or len(messages) != long + open_at_end:
            failures.append(f"{what}: status {one.returncode}, {len(messages)} messages for {long} long records")
        for how, result in runs[1:]:
            # Standard input is named "-" in the messages.
            stderr = result.stderr.replace(b"tickdate-lines: -:", f"tickdate-lines: {path}:".encode())
            if (result.stdout, stderr, result.returncode) != (one.stdout, one.stderr, one.returncode):
                failures.append(f"{what}: {how} write other bytes than one job")


def expected(text):
    """The records as Python reads them, the stamp converted, and how many
    the command reports."""
    rows = list(csv.reader(io.StringIO(text, newline="")))
    reported = 0
    for row in rows[1:]:
        if len(row) <= STAMP:
            reported += 1
            continue
        value = row[STAMP]
        if value == "":
            continue
        if value.isdigit() and not value.startswith("0"):
            row[STAMP] = local_time(int(value))
        else:
            row[STAMP] = ""
            reported += 1
    return rows, reported


def compare(what, result, rows, reported):
    if result.returncode != (1 if reported else 0):
        failures.append(f"{what}: status {result.returncode}, {reported} reported")
    messages = result.stderr.decode().splitlines()
    if len(messages) != reported:
        failures.append(f"{what}: {len(messages)} messages for {reported} bad records")
    got = list(csv.reader(io.StringIO(result.stdout.decode(), newline="")))
    if len(got) != len(rows):
        failures.append(f"{what}: {len(got)} records for {len(rows)}")
    for number, (mine, theirs) in enumerate(zip(got, rows)):
        if mine != theirs:
            failures.append(f"{what}: record {number}: {mine!r:.200} for {theirs!r:.200}")
            break


def check_iso_round_trip():
    """The built-in rule's repeated hour of 2003, and the hour either side."""
    first = 1067146200 - 3600
    values = [f"{value}{value % 1000:03}" for value in range(first, first + 4 * 3600)]
    text = "".join(value + "\n" for value in values)
    out = subprocess.run([LINES, "--unit=ms", "--format=iso"], input=text.encode(),
                         capture_output=True, check=True).stdout.decode()
    written = out.splitlines()
    if len(set(written)) != len(values):
        failures.append(f"iso: {len(set(written))} different times for {len(values)} values")
    for value, iso in zip(values, written):
        moment = datetime.datetime.fromisoformat(iso)
        if round(moment.timestamp() * 1000) != int(value):
            failures.append(f"iso: {iso} is not {value} ms")
            break
    back = subprocess.run([LINES, "--unit=ms"], input=out.encode(), capture_output=True,
                          check=True).stdout.decode()
    if back != text:
        failures.append("iso: tickdate-lines reads its ISO times back as other values")


def main():
    # Wrong output may run a quoted field to the end of the file.
    csv.field_size_limit(1 << 30)
    check_iso_round_trip()
    draw = random.Random(30)
    text = generate(draw, SAMPLE_SIZE)
    rows, reported = expected(text)
    with tempfile.TemporaryDirectory() as directory:
        path = os.path.join(directory, "records.csv")
        with open(path, "w", newline="") as file:
            file.write(text)
        for jobs in range(1, 9):
            result = subprocess.run([LINES, "--tz=UTC0", "--csv", "-f", "stamp", f"--jobs={jobs}", path],
                                    capture_output=True, check=False)
            compare(f"{jobs} jobs", result, rows, reported)
        result = subprocess.run([LINES, "--tz=UTC0", "--csv", "-f", "2", "--jobs=8"],
                                input=text.encode(), capture_output=True, check=False)
        compare("a pipe", result, rows, reported)
        check_cuts_in_long_fields(directory)
        check_long_records(directory)
    for failure in failures[:20]:
        print(failure)
    print(f"{SAMPLE_SIZE} records, {reported} reported: {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
