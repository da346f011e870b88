#!/usr/bin/env python3
"""The command examples that a page shows print what it says they print.

Each line of a ```console block that starts with "$ " is run by /bin/sh,
with the commands of this build first on the PATH and no TZ (and the
SQLite module, when given, where the loader finds it by name); the lines
after it, up to the next command or the block's end, must be its standard
output followed by its standard error, byte for byte.

An example whose command starts with a program named by --skip is left
out and counted as skipped: the ThreadSanitizer build's SQLite module, say,
cannot be loaded by a shell that was not started with its runtime.

Usage: examples_shown_test.py PAGE [--skip PROGRAM]... COMMAND...
"""

import os
import subprocess
import sys
import tempfile

PAGE, ARGUMENTS = sys.argv[1], sys.argv[2:]
SKIPPED = [ARGUMENTS[at + 1] for at in range(0, len(ARGUMENTS) - 1, 2) if ARGUMENTS[at] == "--skip"]
COMMANDS = ARGUMENTS[2 * len(SKIPPED):]


def examples(path):
    """(command, what it prints) for each command of the page's console blocks."""
    found = []
    in_console = False
    with open(path, encoding="utf-8") as page:
        for line in page:
            if line.startswith("```"):
                in_console = line.strip() == "```console"
            elif in_console and line.startswith("$ "):
                found.append([line[2:].rstrip("\n"), ""])
            elif in_console and found:
                found[-1][1] += line
    return found


def main():
    failures = []
    shown = examples(PAGE)
    skipped = [example for example in shown if example[0].split(" ", 1)[0] in SKIPPED]
    shown = [example for example in shown if example not in skipped]
    if not shown:
        print(f"FAIL {PAGE}: no console examples")
        return 1
    with tempfile.TemporaryDirectory() as commands:
        for command in COMMANDS:
            os.symlink(command, os.path.join(commands, os.path.basename(command)))
        environment = {"PATH": f"{commands}:/usr/bin:/bin", "LC_ALL": "C",
                       "LD_LIBRARY_PATH": commands}
        for command, expected in shown:
            run = subprocess.run(["/bin/sh", "-c", command], env=environment,
                                 capture_output=True, check=False)
            printed = (run.stdout + run.stderr).decode("utf-8", "replace")
            if printed != expected:
                failures.append(f"{PAGE}: $ {command}\nprinted:\n{printed}expected:\n{expected}")
    for failure in failures:
        print("FAIL", failure)
    print(f"{len(shown) - len(failures)} passed, {len(failures)} failed, {len(skipped)} skipped")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
