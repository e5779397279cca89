"""What the tests of the manual page and the bash completion share: the command
line of the run, and the command run on no database of the machine's user with
its commands and the options of its command line as the help and the source of
the command line give them.

Each test_*.py file here runs as

    test_NAME.py --gnssant PROGRAM --documents FOLDER
                 --options-source options.cpp --readme README.md [Group ...]

FOLDER holds what the build made from the help: gnssant.1, gnssant.txt and
gnssant.bash.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

ARGS = argparse.Namespace()


def run(*args, env=None):
    """Runs a program with no input; returns the completed process, its output as text."""
    return subprocess.run(list(args), capture_output=True, text=True, env=env, timeout=120,
                          stdin=subprocess.DEVNULL)


class CommandCase(unittest.TestCase):
    """The command run on no database of the machine's user."""

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="gnssant-documentation-")
        cls.empty = os.path.join(cls.tmp, "empty")
        os.makedirs(cls.empty)
        cls.env = {k: v for k, v in os.environ.items() if not k.startswith("GNSSANT_") and k != "QELMARIS"}
        cls.env.update(GNSSANT_CONFIG_DIR=cls.empty, GNSSANT_CUSTOM_DIR=cls.empty, HOME=cls.tmp)
        help_text = cls.gnssant("--help").stdout
        section = help_text.split("\nCommands:\n")[1].split("\n\n")[0]
        cls.commands = re.findall(r"^  ([a-z][a-z0-9-]*) ", section, flags=re.M)
        with open(ARGS.options_source) as f:
            source = f.read()
        # The options the command line knows (with whether each takes a value),
        # and the short forms of some.
        cls.options = {name: takes == "true" for name, takes, _ in
                       re.findall(r'\{"([a-z][a-z0-9-]*)", (true|false), (true|false)\}', source)}
        cls.short = {short: name for short, name in
                     re.findall(r'word == "(-[a-z])"\) \{\s*name = "([a-z][a-z0-9-]*)"', source)}
        if "list" not in cls.commands or "db" not in cls.options or cls.short.get("-o") != "output":
            raise RuntimeError("the commands or the options of the command line could not be read")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    @classmethod
    def gnssant(cls, *args):
        return run(ARGS.gnssant, *args, env=cls.env)

    def document(self, name):
        with open(os.path.join(ARGS.documents, name)) as f:
            return f.read()


def main():
    """Reads the command line of the run and runs the groups it names."""
    parser = argparse.ArgumentParser()
    for option in ("gnssant", "documents", "options-source", "readme"):
        parser.add_argument("--" + option, required=True)
    args, rest = parser.parse_known_args()
    vars(ARGS).update({k: os.path.abspath(v) for k, v in vars(args).items()})
    unittest.main(module="__main__", argv=[sys.argv[0]] + rest, verbosity=2)
