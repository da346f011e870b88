"""The Python examples of the README and of docs/python.md print what the
pages say they print. docs/python.md shows python/examples/readme_example.py
copied whole; the README's short example is run as the page shows it."""

import os
import subprocess
import sys

PACKAGE = os.path.abspath(os.path.join(os.path.dirname(__file__), os.pardir))
ROOT = os.path.join(PACKAGE, os.pardir)
README = os.path.join(ROOT, "README.md")
PYTHON_PAGE = os.path.join(ROOT, "docs", "python.md")
EXAMPLE = os.path.join(PACKAGE, "examples", "readme_example.py")


def read(path):
    with open(path, encoding="utf-8") as file:
        return file.read()


def printed_by(arguments):
    run = subprocess.run(
        [sys.executable, *arguments],
        env=dict(os.environ, PYTHONPATH=PACKAGE),
        capture_output=True,
        text=True,
        check=True,
    )
    return run.stdout


def shown_after(page, shown):
    """The block that the page shows right after the text shown."""
    assert shown in page
    return page[page.index(shown) + len(shown) :].split("```\n", 1)[0]


def test_the_python_page_shows_the_example_and_what_it_prints():
    shown = "```python\n" + read(EXAMPLE) + "```\n\nThis is `python/examples/readme_example.py`; it prints:\n\n```\n"
    assert printed_by([EXAMPLE]) == shown_after(read(PYTHON_PAGE), shown)


def test_the_readme_example_prints_what_the_readme_says():
    readme = read(README)
    example = shown_after(readme, "**Python.**").split("```python\n", 1)[1]
    printed = shown_after(readme, "```python\n" + example + "```\n\nIt prints:\n\n```\n")
    assert printed_by(["-c", example]) == printed
