"""What the SQLite module's tests share: the programs under test, named by
the build in the environment, and the sqlite3 shell run as a user runs it."""

import os
import subprocess

import pytest

MODULE = os.environ["TICKDATE_SQLITE_MODULE"]
SQLITE3 = os.environ.get("TICKDATE_SQLITE3", "/usr/bin/sqlite3")
TICKDATE_LINES = os.environ["TICKDATE_LINES"]


def run_shell(*statements, stdin=b""):
    """The sqlite3 shell on an in-memory database with the module loaded,
    each statement an argument as a script passes them: standard output,
    standard error and the status."""
    done = subprocess.run(
        [SQLITE3, "-bail", ":memory:", ".load " + MODULE, *statements],
        input=stdin, capture_output=True, check=False, timeout=300)
    return done.stdout.decode(), done.stderr.decode(), done.returncode


@pytest.fixture(name="shell")
def shell_fixture():
    return run_shell
