#!/usr/bin/env python3
"""The README's Python example prints what the README shows."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from package_case import ARGS, main
import gnssant  # the package of the run, which package_case puts on the path


def readme_python_example():
    """The README's Python example and what it says the example prints."""
    with open(ARGS.readme) as f:
        section = f.read().split("## Using the library from Python\n")[1].split("\n## ")[0]
    blocks, block, after_prints, printed = [], None, False, None
    for line in section.split("\n"):
        if line.startswith("    ") or (block is not None and not line):
            if block is None:
                block = []
                blocks.append((after_prints, block))
            block.append(line[4:])
        else:
            block = None
            if line.strip():
                after_prints = line.strip() == "It prints:"
    code = "\n".join(blocks[0][1]).strip("\n") + "\n"
    printed = next("\n".join(b).strip("\n") + "\n" for prints, b in blocks if prints)
    return code, printed


class ReadmeExample(unittest.TestCase):
    def test_python_example_prints_what_the_readme_shows(self):
        code, shown = readme_python_example()
        work = tempfile.mkdtemp(prefix="gnssant-python-")
        try:
            shutil.copytree(ARGS.examples, os.path.join(work, "examples"))
            completed = subprocess.run([sys.executable, "-"], input=code, capture_output=True, text=True,
                                       cwd=work, env=dict(os.environ, PYTHONPATH=ARGS.package), timeout=120)
            self.assertEqual(completed.stderr, "")
            self.assertEqual(completed.stdout, shown)
        finally:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
