#!/usr/bin/python3
"""Builds the package's wheel and installs the package offline, as the
docs/python.md says, into virtual environments that see Debian's packages, then
imports it from each and converts.

    install_check.py SOURCE_DIR WORK_DIR

SOURCE_DIR (the tree's python/) is copied first, so that the builds leave
nothing in it. TICKDATE_LIBRARY names the library to convert with.
"""

import os
import shutil
import subprocess
import sys
import zipfile

PYTHON = "/usr/bin/python3"
CONVERSION = (
    "import sys, numpy, tickdate, tickdate.pandas;"
    "print(tickdate.__file__.startswith(sys.prefix), tickdate.Zone().local_datetime64(numpy.arange(2) * 86400 + 10**9))"
)
# The modules, and the marker that tells type checkers the package has its
# own type hints.
MODULES = "__init__ _batches _coerce _fields _foreign _library _policies _readings _types _values _zone pandas"
FILES = [f"{module}.py" for module in MODULES.split()] + ["py.typed"]
EXPECTED = "True ['2001-09-08T21:46:40' '2001-09-09T21:46:40']\n"


def run(*command, cwd=None):
    print("+", " ".join(command), flush=True)
    result = subprocess.run(command, cwd=cwd, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"failed with status {result.returncode}:\n{result.stdout}{result.stderr}")
    return result.stdout


def main(source, work):
    shutil.rmtree(work, ignore_errors=True)
    tree = os.path.join(work, "python")
    shutil.copytree(source, tree, ignore=shutil.ignore_patterns("__pycache__", "build", "dist", "*.egg-info"))
    environment = os.environ.copy()
    environment.pop("PYTHONPATH", None)

    # The wheel: pure Python, any platform, the package and nothing compiled.
    run(PYTHON, "-m", "build", "--no-isolation", "--wheel", "--outdir", os.path.join(work, "dist"), tree)
    wheels = os.listdir(os.path.join(work, "dist"))
    if wheels != ["tickdate-2.1.0-py3-none-any.whl"]:
        sys.exit(f"the wheel is not the one pure-Python wheel: {wheels}")
    names = sorted(zipfile.ZipFile(os.path.join(work, "dist", wheels[0])).namelist())
    package = [name for name in names if not name.startswith("tickdate-2.1.0.dist-info/")]
    if package != [f"tickdate/{name}" for name in FILES]:
        sys.exit(f"the wheel holds {package}")

    # pip, offline, from the tree and from the wheel.
    for name, target in (("from-tree", tree), ("from-wheel", os.path.join(work, "dist", wheels[0]))):
        venv = os.path.join(work, name)
        run(PYTHON, "-m", "venv", "--system-site-packages", venv)
        pip = os.path.join(venv, "bin", "pip")
        run(pip, "install", "--no-index", "--no-build-isolation", "--no-cache-dir", target)
        output = run(os.path.join(venv, "bin", "python"), "-c", CONVERSION, cwd=work)
        if output != EXPECTED:
            sys.exit(f"{name}: the installed package printed {output!r}, not {EXPECTED!r}")
    print("the wheel builds and the package installs offline and converts")


if __name__ == "__main__":
    main(*sys.argv[1:])
