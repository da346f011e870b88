"""The README's Python example is python/examples/readme_example.py, copied
whole, and prints what the README says it prints."""

import os
import subprocess
import sys

PACKAGE = os.path.abspath(os.path.join(os.path.dirname(__file__), os.pardir))
README = os.path.join(PACKAGE, os.pardir, "README.md")
EXAMPLE = os.path.join(PACKAGE, "examples", "readme_example.py")


def test_the_readme_shows_the_example_and_what_it_prints():
    with open(README, encoding="utf-8") as file:
        readme = file.read()
    with open(EXAMPLE, encoding="utf-8") as file:
        example = file.read()
    shown = "```python\n" + example + "```\n\nThis is `python/examples/readme_example.py`; it prints:\n\n```\n"
    assert shown in readme
    printed = readme[readme.index(shown) + len(shown) :].split("```\n", 1)[0]
    run = subprocess.run(
        [sys.executable, EXAMPLE],
        env=dict(os.environ, PYTHONPATH=PACKAGE),
        capture_output=True,
        text=True,
        check=True,
    )
    assert run.stdout == printed
