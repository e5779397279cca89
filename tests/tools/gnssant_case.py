"""What the tests of the gnssant command share: the run of the program on a copy
of the example database, readers of the files it works on, and the statuses by
the names the header gives them.

Every test works on a fresh copy of the example database in a temporary folder,
with GNSSANT_CONFIG_DIR, GNSSANT_CUSTOM_DIR and HOME pointing into that folder,
so that no database of the machine's user is read or changed. Each test_*.py
file runs as

    test_NAME.py --gnssant PROGRAM --examples FOLDER --header gnssant.h [Group ...]

and each of its classes is a group of cases, one CTest test (tools.<Group>).
"""

import argparse
import csv
import io
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

#: The command line of the run: the program, the example database, the header.
ARGS = argparse.Namespace(gnssant=None, examples=None, header=None)

#: The header's statuses by name (ANT_OK, ANT_E_NO_ANTENNA, ...).
STATUS = {}


def header_statuses(path):
    """The statuses that a header defines, by name."""
    with open(path) as f:
        text = f.read()
    return {name: int(value) for name, value in
            re.findall(r"^#define\s+(ANT_(?:OK|END|E_\w+))\s+(-?\d+)", text, flags=re.M)}


def status_note(name):
    """ "(status N)", as the command's messages end, for a status by its name."""
    return "(status %d)" % STATUS[name]


def status_pattern(name):
    """status_note as a regular expression."""
    return re.escape(status_note(name))


class Run:
    def __init__(self, completed):
        self.rc = completed.returncode
        self.out = completed.stdout
        self.err = completed.stderr

    def json(self):
        return json.loads(self.out)

    def csv(self):
        return list(csv.DictReader(io.StringIO(self.out)))


class GnssantCase(unittest.TestCase):
    """A temporary folder with a copy of the example database in db/."""

    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="gnssant-test-")
        self.db = os.path.join(self.tmp, "db")
        shutil.copytree(ARGS.examples, self.db)
        for folder in ("config", "custom", "home"):
            os.makedirs(os.path.join(self.tmp, folder))
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("XDG_CONFIG_HOME", "GNSSANT_PCV_DIR", "GNSSANT_SYSTEM_DIR")}
        self.env.update({
            "GNSSANT_CONFIG_DIR": os.path.join(self.tmp, "config"),
            "GNSSANT_CUSTOM_DIR": os.path.join(self.tmp, "custom"),
            "HOME": os.path.join(self.tmp, "home"),
        })

    def tearDown(self):
        for root, folders, files in os.walk(self.tmp):
            for name in folders + files:
                path = os.path.join(root, name)
                if not os.path.islink(path):
                    os.chmod(path, 0o755)
        shutil.rmtree(self.tmp, ignore_errors=True)

    def run_plain(self, *args, env=None, stdin=None):
        completed = subprocess.run([ARGS.gnssant] + list(args), capture_output=True, text=True,
                                   env=env or self.env, timeout=120, input=stdin)
        return Run(completed)

    def gnssant(self, *args, stdin=None):
        """Runs gnssant on the copied database."""
        return self.run_plain(*args, "--db", self.db, stdin=stdin)

    def ok(self, *args):
        run = self.gnssant(*args)
        self.assertEqual(run.rc, 0, "gnssant %s failed: %s" % (" ".join(args), run.err))
        return run

    def ini(self):
        with open(os.path.join(self.db, "antenna.ini"), encoding="latin-1") as f:
            return f.read()


def ini_items(text):
    """The (section, key, value) lines of a database text, in order."""
    items, section = [], None
    for line in text.split("\n"):
        line = line.strip()
        if line.startswith("["):
            section = line[1:line.index("]")]
        elif line and not line.startswith(";") and "=" in line:
            key, value = line.split("=", 1)
            items.append((section, key.strip(), value.strip()))
    return items


def antex_block(path, antenna_type):
    """The lines of one antenna of an ANTEX file, by its TYPE / SERIAL NO field."""
    with open(path) as f:
        lines = f.read().split("\n")
    for i, line in enumerate(lines):
        if line[60:].strip() == "TYPE / SERIAL NO" and line[:20] == antenna_type:
            end = next(j for j in range(i, len(lines)) if lines[j][60:].strip() == "END OF ANTENNA")
            return lines[i:end]
    raise KeyError(antenna_type)


def antex_values(block, frequency, row):
    """Values of one row (NOAZI or an azimuth) of the G01/G02 block, by zenith."""
    inside = False
    for line in block:
        label = line[60:].strip()
        if label == "START OF FREQUENCY":
            inside = line[3:6] == frequency
        elif inside and line.split() and line.split()[0] == row:
            return [float(x) for x in line.split()[1:]]
    raise KeyError((frequency, row))


def antex_header(path):
    with open(path) as f:
        lines = f.read().split("\n")
    return lines[:next(i for i, line in enumerate(lines) if line[60:].strip() == "END OF HEADER") + 1]


def antex_entry(path, antenna_type, serial="", shift_mm=0.0, as_type=None):
    """One antenna of an ANTEX file, START to END OF ANTENNA, with another serial
    number, its up offsets raised by shift_mm and, with as_type, another
    antenna type (20 columns)."""
    block = antex_block(path, antenna_type)
    out = ["%-60sSTART OF ANTENNA" % ""]
    for line in block:
        if line[60:].strip() == "TYPE / SERIAL NO":
            line = "%-20s" % (as_type or line[:20]) + "%-20s" % serial + line[40:]
        elif line[60:].strip() == "NORTH / EAST / UP" and shift_mm:
            n, e, u = [float(x) for x in line[:30].split()]
            line = "%10.2f%10.2f%10.2f" % (n, e, u + shift_mm) + line[30:]
        out.append(line)
    out.append("%-60sEND OF ANTENNA" % "")
    return out


def antex_offsets(lines, frequency="G01"):
    """(north, east, up) in millimetres of a block of an ANTEX entry's lines."""
    inside = False
    for line in lines:
        label = line[60:].strip()
        if label == "START OF FREQUENCY":
            inside = line[3:6] == frequency
        elif inside and label == "NORTH / EAST / UP":
            return tuple(float(x) for x in line[:30].split())
    raise KeyError(frequency)


def write_lines(path, lines):
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    """Runs the groups of the calling test file that its command line names."""
    parser = argparse.ArgumentParser()
    for option in ("gnssant", "examples", "header"):
        parser.add_argument("--" + option, required=True)
    args, rest = parser.parse_known_args()
    for option in ("gnssant", "examples", "header"):
        setattr(ARGS, option, os.path.abspath(getattr(args, option)))
    STATUS.update(header_statuses(ARGS.header))
    unittest.main(module="__main__", argv=[sys.argv[0]] + rest, verbosity=2)
