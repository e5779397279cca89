"""What the tests of the Python package gnssant share: the command line of the
run, a fresh copy of the example database, and the header's definitions.

Each test_*.py file runs as

    test_NAME.py --package DIR --library FILE --gnssant PROGRAM --examples DIR
                 --layout PROGRAM --header FILE --readme FILE
                 [--build-dir DIR --python-dir REL] [Group ...]

and each of its classes is a group of cases, one CTest test (python.<Group>).
Importing this module reads that command line and puts the package on the path:
a test file imports it before gnssant. main() points GNSSANT_CONFIG_DIR,
GNSSANT_CUSTOM_DIR and HOME into a folder of the run (ARGS.run_folder) before the
library loads, so no database of the machine's user is read, and runs the groups.
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

_FILES = ("package", "library", "gnssant", "examples", "layout", "header", "readme")


def _arguments():
    parser = argparse.ArgumentParser()
    for option in _FILES:
        parser.add_argument("--" + option, required=True)
    parser.add_argument("--build-dir")
    parser.add_argument("--python-dir")
    args, rest = parser.parse_known_args()
    for option in _FILES:
        setattr(args, option, os.path.abspath(getattr(args, option)))
    args.run_folder = None
    return args, rest


#: The command line of the run, and the run's own folder (run_folder) once main runs.
ARGS, _REST = _arguments()
sys.path.insert(0, ARGS.package)

import gnssant  # noqa: E402  (the package of ARGS.package)


def header_defines(pattern):
    """The header's #defines whose names match pattern, by name: their whole-number values."""
    with open(ARGS.header) as f:
        text = f.read()
    return {name: int(value) for name, value in re.findall(r"^#define\s+(\w+)\s+(-?\d+)\b", text, flags=re.M)
            if re.fullmatch(pattern, name)}


def run_python(code, env=None, cwd=None):
    """Runs code in a new interpreter; returns the completed process."""
    return subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, env=env, cwd=cwd,
                          timeout=120)


class DatabaseCase(unittest.TestCase):
    """A copy of the example database in db/ of a temporary folder, opened."""

    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="gnssant-python-")
        self.db = os.path.join(self.tmp, "db")
        shutil.copytree(ARGS.examples, self.db)
        self.catalogue = gnssant.open(self.db)

    def tearDown(self):
        self.catalogue.close()
        for root, folders, files in os.walk(self.tmp):
            for name in folders + files:
                os.chmod(os.path.join(root, name), 0o755)
        shutil.rmtree(self.tmp, ignore_errors=True)

    def command(self, *args):
        """The gnssant command's JSON output on the copied database."""
        completed = subprocess.run([ARGS.gnssant] + list(args) + ["--db", self.db, "--format", "json"],
                                   capture_output=True, text=True, timeout=120)
        self.assertEqual(completed.returncode, 0, completed.stderr)
        return json.loads(completed.stdout)

    def ini(self):
        with open(os.path.join(self.db, "antenna.ini"), encoding="latin-1") as f:
            return f.read()


def main():
    """Runs the groups of the calling test file that its command line names."""
    # The library reads its environment when it loads: point it into the run's folder.
    run_folder = ARGS.run_folder = tempfile.mkdtemp(prefix="gnssant-python-run-")
    for folder in ("config", "custom", "home"):
        os.makedirs(os.path.join(run_folder, folder))
    for name in ("XDG_CONFIG_HOME", "GNSSANT_PCV_DIR", "GNSSANT_SYSTEM_DIR"):
        os.environ.pop(name, None)
    os.environ.update({
        "GNSSANT_CONFIG_DIR": os.path.join(run_folder, "config"),
        "GNSSANT_CUSTOM_DIR": os.path.join(run_folder, "custom"),
        "HOME": os.path.join(run_folder, "home"),
        "GNSSANT_LIBRARY": ARGS.library,
    })
    try:
        unittest.main(module="__main__", argv=[sys.argv[0]] + _REST, verbosity=2)
    finally:
        shutil.rmtree(run_folder, ignore_errors=True)
