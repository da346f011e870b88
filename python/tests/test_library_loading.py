"""Where the package finds the shared library: a TICKDATE_LIBRARY that
names no usable library stops the import with ImportError naming it."""

import ctypes.util
import os
import subprocess

import pytest

import tickdate

PACKAGE_ROOT = os.path.join(os.path.dirname(__file__), os.pardir)


def import_with_library(path):
    environment = dict(os.environ, TICKDATE_LIBRARY=path)
    return subprocess.run(
        ["/usr/bin/python3", "-c", "import tickdate; print(tickdate.library_version())"],
        cwd=PACKAGE_ROOT,
        env=environment,
        capture_output=True,
        text=True,
        timeout=120,
    )


@pytest.mark.parametrize(
    "path, words",
    [
        ("", "TICKDATE_LIBRARY is set but empty"),
        ("/nonexistent/libtickdate.so.2", "TICKDATE_LIBRARY='/nonexistent/libtickdate.so.2' cannot be loaded"),
        (__file__, f"TICKDATE_LIBRARY={__file__!r} cannot be loaded"),
        (ctypes.util.find_library("c"), "is not libtickdate.so.2: it has no tickdate_version"),
    ],
)
def test_a_library_that_cannot_be_used_is_an_import_error_naming_it(path, words):
    result = import_with_library(path)
    assert result.returncode == 1 and result.stdout == ""
    last_line = result.stderr.strip().splitlines()[-1]
    assert last_line.startswith("ImportError: tickdate: ") and words in last_line
    assert repr(path) in last_line or path == ""


def test_the_library_named_is_the_one_loaded():
    result = import_with_library(os.environ["TICKDATE_LIBRARY"])
    assert (result.returncode, result.stdout, result.stderr) == (0, tickdate.library_version() + "\n", "")
