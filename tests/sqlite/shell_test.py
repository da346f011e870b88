"""The SQLite module through the real sqlite3 shell: each function's
results, NULLs and errors, byte for byte with the shell's status, and the
schema that may and may not use the functions."""

import pytest

from conftest import run_shell

BERLIN = ("tickdate_local: rule \"Europe/Berlin\": \"Europe/Berlin\" looks like a zone name of "
          "another program's zone database, which tickdate never reads: it reads \"Eur\" at UTC "
          "with daylight time \"ope\" in the built-in window; the suggestion gives that zone's "
          "local time from 1996 to 2037, and its history before 1996 cannot be written in "
          "tickdate's syntax (probably meant: CET-1CES,3,-1,0,7200,10,-1,0,10800,3600)")

# A statement and what the shell prints for it.
RESULTS = [
    ("SELECT tickdate_local(1000000000)", "9/8/2001 21:46:40"),
    ("SELECT tickdate_local(1000000000, 'UTC0')", "9/9/2001 1:46:40"),
    ("SELECT tickdate_local(2147483647)", "1/18/2038 22:14:07"),
    ("SELECT tickdate_local(1000000000.99)", "9/8/2001 21:46:40"),
    ("SELECT tickdate_local(NULL), tickdate_local(1, NULL), tickdate_local(NULL, 'Europe/Berlin')",
     "||"),
    ("SELECT tickdate_iso(1000000000), tickdate_iso(1067146200), tickdate_iso(1067149800), "
     "tickdate_iso(1000000000, 'UTC0'), tickdate_iso(1000000000, 'IST-5:-30'), "
     "tickdate_iso(1000000000.5, 'NST3:30NDT,3,2,0,7200,11,1,0,7200,1800'), tickdate_iso(NULL)",
     "2001-09-08T21:46:40-04:00|2003-10-26T01:30:00-04:00|2003-10-26T01:30:00-05:00|"
     "2001-09-09T01:46:40+00:00|2001-09-09T07:16:40+05:30|2001-09-08T22:46:40-03:00|"),
    # ISO 8601 in: the offset names the pass, without it the policy does.
    ("SELECT tickdate_value('2001-09-08T21:46:40-04:00'), "
     "tickdate_value('2003-10-26T01:30:00-04:00'), tickdate_value('2003-10-26 01:30:00-05:00'), "
     "tickdate_value('2003-10-26T01:30:00'), "
     "tickdate_value('2003-10-26T01:30:00', 'EST5EDT', 'latest'), "
     "tickdate_value('2001-09-08', 'UTC0'), tickdate_value('2001-09-09T01:46:40.999Z', 'UTC0')",
     "1000000000|1067146200|1067149800|1067146200|1067149800|999907200|1000000000"),
    ("SELECT tickdate_fields(1000000000, f) FROM (SELECT 'year' AS f UNION ALL SELECT 'month' "
     "UNION ALL SELECT 'day' UNION ALL SELECT 'hour' UNION ALL SELECT 'minute' UNION ALL "
     "SELECT 'second' UNION ALL SELECT 'weekday' UNION ALL SELECT 'yearday' UNION ALL "
     "SELECT 'is_dst')",
     "2001\n9\n8\n21\n46\n40\n6\n251\n1"),
    ("SELECT tickdate_fields(1000000000, 'is_dst', 'UTC0'), "
     "tickdate_fields(1000000000, 'hour', 'UTC0'), tickdate_fields(NULL, 'year'), "
     "tickdate_fields(1, NULL)", "0|1||"),
    ("SELECT tickdate_value('12/25/03 10:30:15'), tickdate_value('12/25/2003'), "
     "tickdate_value(' 9/8/01   21:46:40 ', 'EST5EDT')", "1072366215|1072328400|1000000000"),
    ("SELECT tickdate_value(2001, 9, 8, 21, 46, 40), tickdate_value(2001, 9, 9, 1, 46, 40, 'UTC0')",
     "1000000000|1000000000"),
    # Fields out of their ranges carry over, as tickdate reads them.
    ("SELECT tickdate_value('2/29/2001'), tickdate_value(2001, 3, 1, 0, 0, 0)",
     "983422800|983422800"),
    # The repeated hour of 10/26/2003 and the skipped one of 4/6/2003.
    ("SELECT tickdate_value('10/26/2003 1:30:00'), "
     "tickdate_value('10/26/2003 1:30:00', 'EST5EDT', 'earliest'), "
     "tickdate_value('10/26/2003 1:30:00', 'EST5EDT', 'latest'), "
     "tickdate_value('10/26/2003 1:30:00', 'EST5EDT', 'null') IS NULL",
     "1067146200|1067146200|1067149800|1"),
    ("SELECT tickdate_value('4/6/2003 1:30:00'), "
     "tickdate_value(2003, 4, 6, 1, 30, 0, 'EST5EDT', 'earliest'), "
     "tickdate_value(2003, 4, 6, 1, 30, 0, 'EST5EDT', 'latest'), "
     "tickdate_value('4/6/2003 1:30:00', 'EST5EDT', 'null') IS NULL, "
     "tickdate_value('4/6/2003 3:30:00', 'EST5EDT', 'error')",
     "1049610600|1049608800|1049608800|1|1049614200"),
    ("SELECT tickdate_value(NULL), tickdate_value('1/1/2001', NULL), "
     "tickdate_value('1/1/2001', 'EST5EDT', NULL), tickdate_value(2001, NULL, 1, 0, 0, 0)", "|||"),
    ("SELECT tickdate_set_rule('UTC0'), tickdate_local(1000000000), "
     "tickdate_local(1000000000, 'EST5EDT'), tickdate_value('9/9/2001 1:46:40')",
     "UTC0|9/9/2001 1:46:40|9/8/2001 21:46:40|1000000000"),
    ("SELECT tickdate_set_rule('UTC0'); SELECT tickdate_set_rule(NULL) IS NULL, "
     "tickdate_local(1000000000)", "UTC0\n1|9/8/2001 21:46:40"),
    ("SELECT json_extract(tickdate_rule_check('Europe/Berlin'), '$.warnings[0].suggestion'), "
     "json_extract(tickdate_rule_check('EST5EDT', 2003), '$.changes[1].value'), "
     "tickdate_rule_check(NULL) IS NULL", "CET-1CES,3,-1,0,7200,10,-1,0,10800,3600|1067148000|1"),
]


@pytest.mark.parametrize("statement,output", RESULTS)
def test_results(statement, output):
    assert run_shell(statement) == (output + "\n", "", 0)


# A statement and the error that ends the shell's run.
ERRORS = [
    ("SELECT tickdate_local(5)", "tickdate_local: 5 has no local time under the rule"),
    ("SELECT tickdate_local(-1)", "tickdate_local: -1 lies outside the time values 0 to 2147483647"),
    ("SELECT tickdate_local(2147483648)",
     "tickdate_local: 2147483648 lies outside the time values 0 to 2147483647"),
    ("SELECT tickdate_local(-0.5)",
     "tickdate_local: -0.5 lies outside the time values 0 to 2147483647"),
    ("SELECT tickdate_local('1000000000')",
     "tickdate_local: the time value is text, not a number"),
    ("SELECT tickdate_local(x'00')", "tickdate_local: the time value is a blob, not a number"),
    ("SELECT tickdate_local(1, 'Europe/Berlin')", BERLIN),
    ("SELECT tickdate_local(1000000000, '')", "tickdate_local: the rule is empty"),
    ("SELECT tickdate_local(1000000000, 5)", "tickdate_local: the rule is an integer, not text"),
    ("SELECT tickdate_local(1000000000, 'EST5EDT' || char(0) || 'x')",
     "tickdate_local: the rule holds a zero byte"),
    ("SELECT tickdate_local(1000000000, 'EST5EDT,4,1,0,3600,10,-1,0,7200,99999')",
     "tickdate_local: rule \"EST5EDT,4,1,0,3600,10,-1,0,7200,99999\": the rule after \"EDT\" "
     "fails at byte 32: the ninth number, the shift \"99999\", lies outside -86399..86399; the "
     "built-in window stays"),
    ("SELECT tickdate_fields(1, 'week')",
     "tickdate_fields: the field \"week\" is none of year, month, day, hour, minute, second, "
     "weekday, yearday, is_dst"),
    ("SELECT tickdate_value('13/2001')",
     "tickdate_value: \"13/2001\" is not a date: month/day/year, with hours:minutes:seconds or "
     "without"),
    ("SELECT tickdate_value('1/1/2001 10')",
     "tickdate_value: \"1/1/2001 10\" is not a date: month/day/year, with hours:minutes:seconds "
     "or without"),
    ("SELECT tickdate_value('1/1/2001x')",
     "tickdate_value: \"1/1/2001x\" is not a date: month/day/year, with hours:minutes:seconds or "
     "without"),
    ("SELECT tickdate_value(20010101)", "tickdate_value: the date is not text"),
    ("SELECT tickdate_value('1/1/2001' || char(0) || 'x')",
     "tickdate_value: the date holds a zero byte"),
    ("SELECT tickdate_value('2003-10-26T01:30:00-06:00')",
     "tickdate_value: \"2003-10-26T01:30:00-06:00\": offset -06:00 is not in force at that "
     "reading"),
    ("SELECT tickdate_value('2003-04-06T01:30:00-05:00')",
     "tickdate_value: \"2003-04-06T01:30:00-05:00\": offset -05:00 is not in force at that "
     "reading"),
    ("SELECT tickdate_value('2001-09-09T01:46:40Z')",
     "tickdate_value: \"2001-09-09T01:46:40Z\": offset +00:00 is not in force at that reading"),
    ("SELECT tickdate_value('2001-02-29')",
     "tickdate_value: \"2001-02-29\" is not an ISO 8601 date and time: the day is not one of its "
     "month"),
    ("SELECT tickdate_value('2001-09-08T21:46')",
     "tickdate_value: \"2001-09-08T21:46\" is not an ISO 8601 date and time: it ends, or holds "
     "something else, before the seconds"),
    ("SELECT tickdate_value('2001-09-08T21:46:40 ')",
     "tickdate_value: \"2001-09-08T21:46:40 \" is not an ISO 8601 date and time: text follows the "
     "time"),
    ("SELECT tickdate_value('1969-12-31T23:59:59')",
     "tickdate_value: \"1969-12-31T23:59:59\" has no time value under the rule"),
    ("SELECT tickdate_value('1/1/1969')",
     "tickdate_value: \"1/1/1969\" has no time value under the rule"),
    ("SELECT tickdate_value(2039, 1, 1, 0, 0, 0)",
     "tickdate_value: the reading 2039-1-1 0:0:0 has no time value under the rule"),
    ("SELECT tickdate_value(-2147483648, 1, 1, 0, 0, 0)",
     "tickdate_value: the reading -2147483648-1-1 0:0:0 has no time value under the rule"),
    ("SELECT tickdate_value(2001, 1.5, 1, 0, 0, 0)",
     "tickdate_value: the month is a real number, not an integer of 32 bits"),
    ("SELECT tickdate_value(4294967296, 1, 1, 0, 0, 0)",
     "tickdate_value: the year is outside 32 bits, not an integer of 32 bits"),
    ("SELECT tickdate_value('4/6/2003 1:30:00', 'EST5EDT', 'error')",
     "tickdate_value: \"4/6/2003 1:30:00\" is skipped when the clock jumps forward"),
    ("SELECT tickdate_value(2003, 10, 26, 1, 30, 0, 'EST5EDT', 'error')",
     "tickdate_value: the reading 2003-10-26 1:30:0 is shown twice when the clock falls back"),
    ("SELECT tickdate_value('1/1/2001', 'EST5EDT', 'first')",
     "tickdate_value: the policy \"first\" is none of earliest, latest, null, error"),
    ("SELECT tickdate_rule_check('EST5EDT', 1969)",
     "tickdate_rule_check: the year 1969 lies outside 1970 to 2037"),
    ("SELECT tickdate_set_rule('America/New_York')",
     "tickdate_set_rule: rule \"America/New_York\": \"America/New_York\" looks like a zone name "
     "of another program's zone database, which tickdate never reads: it reads \"Ame\" at UTC "
     "with daylight time \"ric\" in the built-in window; the suggestion gives that zone's local "
     "time from 2007 to 2037, and its history before 2007 cannot be written in tickdate's syntax "
     "(probably meant: EST5EDT,3,2,0,7200,11,1,0,7200,3600)"),
]


@pytest.mark.parametrize("statement,message", ERRORS)
def test_errors(statement, message):
    assert run_shell(statement) == ("", "Error: stepping, " + message + "\n", 1)


def test_a_refused_default_leaves_the_rule():
    assert run_shell("SELECT tickdate_set_rule('UTC0')", "SELECT tickdate_set_rule('CEST-2')",
                     "SELECT 1") == (
        "UTC0\n",
        "Error: stepping, tickdate_set_rule: rule \"CEST-2\": the name \"CEST\" has more than "
        "three letters: tickdate takes \"CES\" and reads the rest as the offset (probably meant: "
        "CES-2)\n", 1)


def test_a_generated_column_and_an_index_with_the_rule_given():
    schema = ("CREATE TABLE t(ts INTEGER, local TEXT AS (tickdate_local(ts, 'EST5EDT')), "
              "hour INTEGER AS (tickdate_fields(ts, 'hour', 'UTC0')) STORED, "
              "CHECK (tickdate_value(tickdate_local(ts, 'UTC0'), 'UTC0') = ts));"
              "CREATE INDEX by_local ON t(tickdate_local(ts, 'EST5EDT'));"
              "INSERT INTO t(ts) VALUES (1000000000), (1067146200), (NULL);")
    assert run_shell(schema, "SELECT tickdate_set_rule('UTC0')",
                     "SELECT ts, local, hour FROM t ORDER BY ts",
                     "SELECT ts FROM t WHERE tickdate_local(ts, 'EST5EDT') = '10/26/2003 1:30:00'",
                     "EXPLAIN QUERY PLAN SELECT ts FROM t "
                     "WHERE tickdate_local(ts, 'EST5EDT') = '10/26/2003 1:30:00'") == (
        "UTC0\n||\n1000000000|9/8/2001 21:46:40|1\n1067146200|10/26/2003 1:30:00|5\n1067146200\n"
        "QUERY PLAN\n`--SEARCH t USING INDEX by_local (<expr>=?)\n", "", 0)
    assert run_shell(schema, "INSERT INTO t(ts) VALUES (5)") == (
        "", "Error: stepping, tickdate_local: 5 has no local time under the rule\n", 1)


@pytest.mark.parametrize("schema", [
    "CREATE TABLE t(ts INTEGER); CREATE INDEX i ON t(tickdate_local(ts))",
    "CREATE TABLE t(ts INTEGER, local TEXT AS (tickdate_local(ts)))",
    "CREATE TABLE t(ts INTEGER, h INTEGER AS (tickdate_fields(ts, 'hour')) STORED)",
])
def test_the_forms_under_the_connection_rule_stay_out_of_the_schema(schema):
    """An index or a column computed under one connection's default rule
    would be read under another's."""
    out, err, status = run_shell(schema)
    assert (out, status) == ("", 1)
    assert "non-deterministic functions prohibited" in err


def test_the_default_rule_cannot_be_set_from_the_schema():
    out, err, status = run_shell(
        "CREATE TABLE t(ts INTEGER); CREATE VIEW v AS SELECT tickdate_set_rule('UTC0');"
        "SELECT * FROM v")
    assert (out, status) == ("", 1)
    assert "unsafe use of tickdate_set_rule()" in err
