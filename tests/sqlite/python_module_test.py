"""The module through Python's sqlite3 module: loaded into a connection,
its errors raised as Python's, and the default rule of one connection kept
from every other."""

import sqlite3

import pytest

from conftest import MODULE


def connect():
    connection = sqlite3.connect(":memory:")
    connection.enable_load_extension(True)
    connection.load_extension(MODULE)
    return connection


def one(connection, statement, *arguments):
    return connection.execute(statement, arguments).fetchone()


def test_every_function_with_python_values():
    connection = connect()
    assert one(connection, "SELECT tickdate_local(?), tickdate_local(?, ?)",
               1000000000, 1000000000, "UTC0") == ("9/8/2001 21:46:40", "9/9/2001 1:46:40")
    assert one(connection, "SELECT tickdate_fields(?, 'day'), tickdate_fields(?, 'day', 'UTC0')",
               1000000000, 1000000000) == (8, 9)
    assert one(connection, "SELECT tickdate_value(?), tickdate_value(2001, 9, 8, 21, 46, 40)",
               "9/8/2001 21:46:40") == (1000000000, 1000000000)
    assert one(connection, "SELECT tickdate_value(?, 'EST5EDT', ?)",
               "10/26/2003 1:30:00", "latest") == (1067149800,)
    assert one(connection, "SELECT tickdate_local(?), tickdate_value(?)", None, None) == (None, None)
    assert one(connection, "SELECT json_extract(tickdate_rule_check('UTC0'), '$.reading')") == (
        "name_and_offset",)


def test_the_entry_point_named_after_the_module():
    connection = sqlite3.connect(":memory:")
    connection.enable_load_extension(True)
    connection.execute("SELECT load_extension(?, 'sqlite3_tickdate_init')", (MODULE,))
    assert one(connection, "SELECT tickdate_local(1000000000)") == ("9/8/2001 21:46:40",)


def test_errors_are_raised_with_their_message():
    connection = connect()
    with pytest.raises(sqlite3.OperationalError,
                       match="^tickdate_local: 4294967296 lies outside the time values"):
        one(connection, "SELECT tickdate_local(?)", 2**32)
    with pytest.raises(sqlite3.OperationalError, match="^tickdate_local: the time value is text"):
        one(connection, "SELECT tickdate_local(?)", "1000000000")
    with pytest.raises(sqlite3.OperationalError,
                       match=r"^tickdate_value: \"10/26/2003 1:30:00\" is shown twice"):
        one(connection, "SELECT tickdate_value(?, 'EST5EDT', 'error')", "10/26/2003 1:30:00")


def test_the_rule_argument_follows_each_row():
    """A rule read once for the statement is read again when it changes
    from row to row."""
    connection = connect()
    rows = connection.execute(
        "SELECT tickdate_local(1000000000, rule) FROM (SELECT 'EST5EDT' AS rule UNION ALL "
        "SELECT 'UTC0' UNION ALL SELECT NULL UNION ALL SELECT 'EST5EDT')").fetchall()
    assert rows == [("9/8/2001 21:46:40",), ("9/9/2001 1:46:40",), (None,),
                    ("9/8/2001 21:46:40",)]
    connection.execute("CREATE TABLE r(rule TEXT)")
    connection.executemany("INSERT INTO r VALUES (?)", [("UTC0",), ("Europe/Paris",)])
    with pytest.raises(sqlite3.OperationalError, match="^tickdate_local: rule \"Europe/Paris\""):
        connection.execute("SELECT tickdate_local(1000000000, rule) FROM r").fetchall()


def test_each_connection_has_its_own_default_rule():
    first, second = connect(), connect()
    assert one(first, "SELECT tickdate_set_rule('UTC0')") == ("UTC0",)
    assert one(first, "SELECT tickdate_local(1000000000)") == ("9/9/2001 1:46:40",)
    assert one(second, "SELECT tickdate_local(1000000000)") == ("9/8/2001 21:46:40",)
    with pytest.raises(sqlite3.OperationalError, match="^tickdate_set_rule: rule \"CEST-2\""):
        one(first, "SELECT tickdate_set_rule('CEST-2')")
    assert one(first, "SELECT tickdate_local(1000000000)") == ("9/9/2001 1:46:40",)
    # Loaded again, the module registers its functions anew under the
    # built-in rule, and the first registration's rule is freed.
    first.load_extension(MODULE)
    assert one(first, "SELECT tickdate_local(1000000000)") == ("9/8/2001 21:46:40",)
    first.close()
    second.close()
