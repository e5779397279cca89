#!/usr/bin/env python3
"""Tests of the gnssant command, run as a user runs it.

Every test works on a fresh copy of the example database in a temporary folder,
with GNSSANT_CONFIG_DIR, GNSSANT_CUSTOM_DIR and HOME pointing into that folder,
so that no database of the machine's user is read or changed.

    test_gnssant.py --gnssant PROGRAM --examples FOLDER [TestCase ...]
"""

import argparse
import csv
import hashlib
import io
import json
import math
import os
import re
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

GNSSANT = None
EXAMPLES = None
SVG = "{http://www.w3.org/2000/svg}"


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
        shutil.copytree(EXAMPLES, self.db)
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
        completed = subprocess.run([GNSSANT] + list(args), capture_output=True, text=True,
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


class ExampleDatabase(GnssantCase):
    """The example database keeps the format rules, and every calibration it names loads."""

    WIDTHS = {"Name": 40, "DCName": 40, "Manufacturer": 40, "Class": 20, "PartNumber": 20,
              "CharCode": 2, "IGSAntenna": 20, "IGSDome": 4, "AddDate": 10, "SerialNumber": 20,
              "GraphicsFile": 40, "PhaseCorrIFE": 40, "PhaseCorrTable": 40, "Version": 10,
              "Language": 8, "Comment": 80, "Description": 80}

    def sections(self):
        result, current = {}, None
        for number, line in enumerate(self.ini().split("\n"), 1):
            self.assertLessEqual(len(line), 159, "line %d is longer than any value the database reads back" % number)
            text = line.strip()
            if not text or text.startswith(";"):
                continue
            if text.startswith("["):
                current = text[1:text.index("]")]
                self.assertNotIn(current.lower(), [s.lower() for s in result], "section %s twice" % current)
                result[current] = []
                continue
            self.assertIn("=", text, "line %d" % number)
            key, value = [part.strip() for part in text.split("=", 1)]
            result[current].append((key, value))
        return result

    def test_values_keep_their_widths_and_forms(self):
        sections = self.sections()
        groups = [v for k, v in sections["AntennaGroup"] if k.startswith("Group")]
        self.assertEqual(len(groups), 5)
        read_only = [g for g in groups if dict(sections[g]).get("ReadOnly") == "1"]
        self.assertEqual(read_only, ["Reference"])
        antennas = set()
        for group in groups:
            for key, value in sections[group]:
                if key.startswith("Ant"):
                    antennas.add(value.split(",")[0])
        self.assertEqual(len(antennas), 13)
        types, codes = set(), set()
        for antenna in antennas:
            keys = dict(sections[antenna])
            for key, value in sections[antenna]:
                if key in self.WIDTHS:
                    self.assertLessEqual(len(value), self.WIDTHS[key], "%s %s" % (antenna, key))
                if key.startswith("MeasMethod"):
                    self.assertRegex(value, r'^-?\d+\.\d{5},-?\d+\.\d{5},-?\d+\.\d{5},"[^"]{1,80}"$')
                if key == "RINEXName":
                    self.assertEqual(len(value), 20, antenna)
            self.assertNotIn(int(keys["Type"]), types)
            types.add(int(keys["Type"]))
            self.assertNotIn(keys["CharCode"].lower(), codes)
            codes.add(keys["CharCode"].lower())
            self.assertIn(keys["Freq"], ("1", "2"))
            self.assertIn("RINEXMethod", keys, "the ANTEX loader needs the RINEX method of " + antenna)
            self.assertNotIn("SerialNumber", keys, "a serial number would hide the IGS entry")
            for key in ("PhaseCorrIFE", "PhaseCorrTable"):
                if key in keys:
                    self.assertTrue(os.path.exists(os.path.join(self.db, keys[key])), keys[key])
        for key, value in sections["PhaseCorrTables"]:
            self.assertLessEqual(len(value), 79)

    def test_every_ife_antenna_has_its_igs_entry(self):
        atx = os.path.join(self.db, "igs05_excerpt.atx")
        with open(atx) as f:
            entries = [line[:20] for line in f if line[60:].strip() == "TYPE / SERIAL NO"]
        sections = self.sections()
        for name, items in sections.items():
            keys = dict(items)
            if "PhaseCorrIFE" in keys:
                self.assertIn(keys["RINEXName"], entries, name)

    def test_every_calibration_loads(self):
        for model, key in (("IFE", "PhaseCorrIFE"), ("REL", "PhaseCorrTable")):
            for name, items in self.sections().items():
                if key not in dict(items):
                    continue
                with self.subTest(model=model, antenna=name):
                    run = self.ok("pcv", name, "--grid", "--model", model, "--format", "json")
                    grids = run.json()
                    self.assertEqual([g["frequency"] for g in grids], ["L1", "L2"])
                    for grid in grids:
                        self.assertEqual(len(grid["values"]), len(grid["elevations"]))
                        width = len(grid["azimuths"]) if grid["azimuths"] is not None else 1
                        self.assertEqual({len(row) for row in grid["values"]}, {width})


class Catalogue(GnssantCase):
    def test_groups(self):
        run = self.ok("groups")
        self.assertRegex(run.out, r"(?m)^Reference\s+Reference station antennas\s+yes\s+5$")
        groups = self.ok("groups", "--format", "json").json()
        self.assertEqual([g["group"] for g in groups], ["Reference", "Leica", "Trimble", "Topcon", "Others"])
        self.assertEqual([g["read_only"] for g in groups], [True, False, False, False, False])
        self.assertEqual([g["antennas"] for g in groups], [5, 4, 4, 2, 3])

    def test_list_all_antennas_by_type_code(self):
        antennas = self.ok("list", "--format", "json").json()
        self.assertEqual(len(antennas), 13)
        self.assertEqual([a["type"] for a in antennas], sorted(a["type"] for a in antennas))
        by_name = {a["name"]: a for a in antennas}
        self.assertEqual(by_name["LEIAT504GG"]["rinex_name"], "LEIAT504GG      NONE")
        self.assertEqual(by_name["LEIAT504GG"]["code"], "LA")
        self.assertTrue(by_name["LEIAT504GG"]["read_only"])   # the Reference group lists it
        self.assertFalse(by_name["NOV702GG"]["read_only"])

    def test_list_group_in_csv(self):
        rows = self.ok("list", "Leica", "--format", "csv").csv()
        self.assertEqual([r["name"] for r in rows], ["LEIAT504GG", "LEIAR25.R3", "LEIAX1202GG", "LEIGS15"])
        ax = rows[2]
        self.assertEqual((ax["methods"], ax["default"], ax["read-only"]), ("0,1,2", "1", "no"))
        self.assertEqual(rows[0]["read-only"], "yes")   # the read-only Reference group lists it too
        # A display name with a comma survives the CSV quoting.
        self.assertEqual(rows[1]["display name"], "Leica AR25 choke ring, LEIT radome")

    def test_show_by_every_selector(self):
        shown = [self.ok("show", *selector, "--format", "json").json() for selector in
                 (["LEIAT504GG"], ["--type", "10"], ["--code", "la"], ["--rinex", "LEIAT504GG      NONE"],
                  ["--rinex", "LEIAT504GG"])]
        for other in shown[1:]:
            self.assertEqual(other, shown[0])
        attributes = shown[0]["attributes"]
        self.assertEqual(attributes["name"], "Leica AT504 GG choke ring")
        self.assertEqual((attributes["type"], attributes["dcid"], attributes["freq"]), (10, 1010, 2))
        self.assertEqual(attributes["rinexmethod"], 0)
        self.assertIs(attributes["l5capable"], False)
        self.assertIsNone(attributes["graphicsfile"])
        self.assertEqual(attributes["database"], "main")
        methods = shown[0]["methods"]
        self.assertEqual([(m["method"], m["kind"]) for m in methods], [(0, "vertical"), (1, "slant")])
        self.assertEqual((methods[1]["radius"], methods[1]["vertical_offset"]), (0.19, -0.056))
        self.assertEqual(shown[0]["calibrations"],
                         [{"model": "IFE", "file": "igs05_excerpt.atx", "active": True},
                          {"model": "REL", "file": "rel_LEIAT504GG.tbl", "active": False}])

    def test_info(self):
        info = self.ok("info", "--format", "json").json()
        main = info["main_database"]
        self.assertEqual(main["path"], os.path.join(self.db, "antenna.ini"))
        self.assertEqual((main["version"], main["language"]), ("1.0", "English"))
        self.assertIs(main["read_only"], False)
        self.assertIs(info["custom_database"]["in_use"], False)
        self.assertIsNone(info["custom_database"]["version"])
        sets = info["phase_correction_sets"]
        self.assertEqual([(s["model"], s["name"], s["active"]) for s in sets],
                         [("IFE", "PhaseCorrIFE", True), ("REL", "PhaseCorrTable", False)])
        sets = self.ok("info", "--model", "REL", "--format", "json").json()["phase_correction_sets"]
        self.assertEqual([s["active"] for s in sets], [False, True])
        self.assertIn("phase-correction sets:", self.ok("info").out)


class Corrections(GnssantCase):
    def test_height_reduction_by_slant_and_back(self):
        run = self.ok("height", "LEIAX1202GG", "1.5", "--method", "1", "--format", "json").json()
        expected = math.sqrt(1.5 ** 2 - 0.084 ** 2) - 0.034
        self.assertAlmostEqual(run["reduced_height"], expected, places=4)
        self.assertEqual((run["method"], run["kind"]), (1, "slant"))
        back = self.ok("height", "LEIAX1202GG", str(run["reduced_height"]), "--method", "1", "--inverse",
                       "--format", "json").json()
        self.assertAlmostEqual(back["measured_height"], 1.5, places=4)

    def test_height_without_method_uses_the_rinex_method(self):
        run = self.ok("height", "--code", "LX", "1.25", "--format", "json").json()
        self.assertEqual((run["method"], run["chosen_by"]), (0, "the antenna's RINEX method"))
        self.assertAlmostEqual(run["reduced_height"], 1.25)
        hook = self.ok("height", "LEIAX1202GG", "1.25", "--method", "2", "--format", "json").json()
        self.assertAlmostEqual(hook["reduced_height"], 1.61)

    def test_offsets_from_antex_and_from_phase_tables(self):
        block = antex_block(os.path.join(self.db, "igs05_excerpt.atx"), "LEIAT504GG      NONE")
        offsets = self.ok("offset", "LEIAT504GG", "--format", "json").json()
        self.assertEqual([o["frequency"] for o in offsets], ["L1", "L2"])
        neu = [line.split()[:3] for line in block if line[60:].strip() == "NORTH / EAST / UP"]
        for row, expected in zip(offsets, neu):
            for got, mm in zip([row["north"], row["east"], row["up"]], expected):
                self.assertAlmostEqual(got, float(mm) / 1000, places=9)
        l2 = self.ok("offset", "LEIAX1202GG", "--freq", "2", "--model", "REL", "--format", "csv").csv()
        self.assertEqual(l2, [{"frequency": "L2", "north": "-0.00030", "east": "0.00028", "up": "0.06606"}])

    def test_variation_at_grid_points_and_between_them(self):
        block = antex_block(os.path.join(self.db, "igs05_excerpt.atx"), "TRM57971.00     NONE")
        at0 = antex_values(block, "G01", "0.0")
        at5 = antex_values(block, "G01", "5.0")
        zenith60 = 60 // 5
        run = self.ok("pcv", "TRM57971.00", "--elev", "30", "--az", "0", "--freq", "1", "--format", "json")
        self.assertAlmostEqual(run.json()[0]["variation"], at0[zenith60] / 1000, delta=1e-6)
        run = self.ok("pcv", "TRM57971.00", "--elev", "30", "--az", "2.5", "--freq", "1", "--format", "json")
        self.assertAlmostEqual(run.json()[0]["variation"], (at0[zenith60] + at5[zenith60]) / 2000, delta=1e-6)

    def test_grid_of_a_relative_phase_table(self):
        grids = self.ok("pcv", "LEIAT504GG", "--grid", "--model", "REL", "--format", "json").json()
        self.assertEqual([(g["frequency"], g["unit"]) for g in grids], [("L1", "mm"), ("L2", "mm")])
        self.assertEqual(grids[0]["elevations"], list(range(10, 91, 5)))
        self.assertEqual(grids[0]["azimuths"], list(range(0, 361, 30)))
        # The CSV form keys each value by its azimuth column.
        rows = self.ok("pcv", "LEIAT504GG", "--grid", "--model", "REL", "--format", "csv").csv()
        self.assertEqual(len(rows), 2 * 17)
        self.assertEqual((rows[0]["frequency"], rows[0]["elevation"]), ("L1", "10"))
        self.assertEqual([float(r["30"]) for r in rows], [v for g in grids for v in [row[1] for row in g["values"]]])
        with open(os.path.join(self.db, "rel_LEIAT504GG.tbl")) as f:
            text = f.read()
        block30 = text.split("AZ=30\n")[1].split("AZ=60")[0]
        values30 = [float(x) for line in block30.split("\n") if line and not line.startswith(";")
                    for x in line.split()]
        self.assertEqual([row[1] for g in grids for row in g["values"]], values30)        # L1 rows, then L2 rows
        self.assertEqual([row[-1] for g in grids for row in g["values"]], [row[0] for g in grids for row in g["values"]])
        elevation_only = self.ok("pcv", "ASH701945E_M", "--grid", "--format", "json").json()
        self.assertIsNone(elevation_only[0]["azimuths"])


class Plot(GnssantCase):
    def plot(self, *args):
        out = os.path.join(self.tmp, "plot.svg")
        run = self.ok("plot", *args, "-o", out)
        self.assertIn(out, run.out)
        return ElementTree.parse(out).getroot()

    def cells(self, root):
        group = [g for g in root.iter(SVG + "g") if g.get("id") == "cells"]
        self.assertEqual(len(group), 1)
        return group[0].findall(SVG + "path")

    def test_azimuth_dependent_grid(self):
        root = self.plot("LEIAT504GG")
        self.assertEqual(root.tag, SVG + "svg")
        self.assertIn("LEIAT504GG", root.find(SVG + "title").text)
        cells = self.cells(root)
        self.assertEqual(len(cells), 19 * 72)          # the 360-degree column repeats azimuth 0
        for cell in cells:
            self.assertRegex(cell.get("fill"), r"^#[0-9a-f]{6}$")
        ids = {g.get("id") for g in root.iter(SVG + "g")}
        self.assertTrue({"rings", "spokes", "scale-bar", "labels"} <= ids)
        labels = [t.text for t in root.iter(SVG + "text")]
        for word in ("N", "E", "S", "W", "mm"):
            self.assertIn(word, labels)

    def test_elevation_only_grid_gives_rings(self):
        cells = self.cells(self.plot("ASH701945E_M", "--freq", "2"))
        self.assertEqual(len(cells), 17)              # elevations 10 to 90 in steps of 5

    def test_names_are_escaped(self):
        self.ok("set", "NOV702GG", "Name", "A <b> & \"c\"")
        root = self.plot("NOV702GG")                  # still well-formed XML
        self.assertEqual(len(self.cells(root)), 19 * 72)


class Editing(GnssantCase):
    def test_groups_come_and_go(self):
        self.assertIn("created group Survey", self.ok("create-group", "Survey").out)
        self.assertIn("exists already", self.ok("create-group", "survey").out)
        names = [g["group"] for g in self.ok("groups", "--format", "json").json()]
        self.assertEqual(names[-1], "Survey")
        self.ok("delete-group", "Survey")
        self.assertNotIn("Survey", self.ini())

    def test_new_antenna_from_creation_to_deletion(self):
        run = self.ok("create-antenna", "MYANT", "--group", "Others")
        self.assertIn("type code 61", run.out)
        self.ok("set", "MYANT", "Name", "My antenna")
        self.ok("set", "MYANT", "CharCode", "MY")
        self.ok("set", "MYANT", "RINEXName", "MYANT           NONE")
        self.ok("set", "MYANT", "L5Capable", "yes")
        self.ok("set", "MYANT", "Freq", "1")
        self.ok("create-method", "MYANT", "--description", "Vertical to the ARP")
        self.ok("create-method", "MYANT", "--radius", "0.1", "--vertical", "-0.02", "--description", "Slant")
        self.ok("set", "MYANT", "RINEXMethod", "0")
        self.ok("add", "MYANT", "Others", "--methods", "0,1", "--default", "1")
        self.assertIn("Ant4=MYANT,0,1,default=1", self.ini())

        shown = self.ok("show", "--code", "my", "--format", "json").json()
        attributes = shown["attributes"]
        self.assertEqual((attributes["name"], attributes["freq"], attributes["l5capable"]), ("My antenna", 1, True))
        self.assertEqual(attributes["rinexname"], ["MYANT           NONE"])
        self.assertEqual([m["kind"] for m in shown["methods"]], ["vertical", "slant"])
        entry = [e for e in self.ok("list", "Others", "--format", "json").json() if e["name"] == "MYANT"]
        self.assertEqual((entry[0]["methods"], entry[0]["default"]), ([0, 1], 1))

        self.ok("remove", "MYANT", "Others")
        self.assertNotIn("MYANT,", self.ini())
        self.ok("delete-antenna", "MYANT")
        self.assertNotIn("[MYANT]", self.ini())

    def test_methods_are_changed_and_renumbered(self):
        self.ok("create-method", "NOV702GG", "--radius", "0.09", "--vertical", "-0.03", "--description", "Slant")
        self.ok("create-method", "NOV702GG", "--description", "Pole")
        self.ok("set-method", "NOV702GG", "1", "--radius", "0.1")
        self.ok("delete-method", "NOV702GG", "0")
        methods = self.ok("show", "NOV702GG", "--format", "json").json()["methods"]
        self.assertEqual([(m["method"], m["radius"], m["description"]) for m in methods],
                         [(0, 0.1, "Slant"), (1, 0.0, "Pole")])

    def test_rinex_names_are_added_and_removed(self):
        self.ok("set", "TRM41249.00", "RINEXName", "TRM41249.00     SCIT")
        shown = self.ok("show", "TRM41249.00", "--format", "json").json()["attributes"]
        self.assertEqual(shown["rinexname"], ["TRM41249.00     NONE", "TRM41249.00     SCIT"])
        self.assertIn("removed every RINEXName", self.ok("set", "TRM41249.00", "RINEXName", "").out)
        self.assertNotIn("TRM41249.00     ", self.ini())

    def test_set_tells_the_value_as_stored(self):
        # The database keeps each text to its width: the message says what was kept.
        cases = [("CharCode", "ABC", "AB"), ("IGSDome", "NONEX", "NONE"), ("Name", "N" * 45, "N" * 40),
                 ("RINEXName", "NOV702GG        SCISXX", "NOV702GG        SCIS"), ("Class", "Geodetic", "Geodetic")]
        for key, value, stored in cases:
            with self.subTest(key=key):
                out = self.ok("set", "NOV702GG", key, value).out
                suffix = "" if value == stored else " (cut to %d characters)" % len(stored)
                self.assertEqual(out, "set %s of NOV702GG to %s%s\n" % (key, stored, suffix))
        shown = self.ok("show", "NOV702GG", "--format", "json").json()["attributes"]
        self.assertEqual((shown["charcode"], shown["igsdome"], shown["name"]), ("AB", "NONE", "N" * 40))
        self.assertEqual(shown["rinexname"], ["NOV702GG        NONE", "NOV702GG        SCIS"])

    def test_calibration_file_of_the_active_set(self):
        self.ok("set", "LEIGS15", "PhaseCorrIFE", "igs05_excerpt.atx", "--model", "IFE")
        self.ok("set", "LEIGS15", "PhaseCorrTable", "rel_LEIAX1202GG.tbl", "--model", "REL")
        self.assertIn("PhaseCorrTable=rel_LEIAX1202GG.tbl", self.ini())
        self.ok("offset", "LEIGS15", "--model", "REL")


class Failures(GnssantCase):
    """Each kind of failure: one line on standard error, with the status, and a non-zero exit."""

    CASES = [
        (["show", "NOPE"], 1, r'antenna "NOPE" not found \(status -5\)'),
        (["show", "--type", "999"], 1, r"no antenna has the type code 999 \(status -5\)"),
        (["show", "--code", "QQ"], 1, r'no antenna has the code "QQ" \(status -5\)'),
        (["show", "--rinex", "NOPE            NONE"], 1, r"no antenna has the RINEX name .*\(status -5\)"),
        (["list", "Nope"], 1, r'group "Nope" not found \(status -4\)'),
        (["delete-group", "Reference"], 1, r'group "Reference" is read-only \(status -10\)'),
        (["add", "NOV702GG", "Reference"], 1, r'group "Reference" is read-only \(status -10\)'),
        (["delete-antenna", "LEIAT504GG"], 1, r"listed by a read-only group \(status -10\)"),
        (["delete-method", "LEIAT504GG", "0"], 1, r"listed by a read-only group \(status -10\)"),
        (["set", "LEIAT504GG", "Type", "7"], 1, r"Type cannot be changed \(status -10\)"),
        (["set", "NOV702GG", "CharCode", "la"], 1, r'"la" belongs to another antenna \(status -11\)'),
        (["create-antenna", "NOV702GG"], 1, r'antenna "NOV702GG" exists already \(status -11\)'),
        (["set", "NOV702GG", "Freq", "3"], 1, r"Freq takes 1 or 2.*\(status -2\)"),
        (["height", "NOV702GG", "1.0", "--method", "5"], 1, r"has no measurement method 5 \(status -6\)"),
        (["height", "LEIAX1202GG", "0.05", "--method", "1"], 1, r"cannot be reduced.*\(status -7\)"),
        (["offset", "LEIGS15", "--model", "REL"], 1, r"no calibration file in the active set.*\(status -3\)"),
        (["set", "LEIGS15", "PhaseCorrIFE", "missing.atx"], 1, r"cannot be opened \(status -8\)"),
        (["info", "--model", "NGS"], 1, r'no phase-correction set has the model "NGS" \(status -3\)'),
        (["remove", "NOV702GG", "Leica"], 1, r'"NOV702GG" is not listed in group "Leica" \(status -5\)'),
        (["frobnicate"], 2, r'unknown command "frobnicate"'),
        (["show"], 2, r"missing ANTENNA"),
        (["height", "NOV702GG", "high"], 2, r"HEIGHT must be a number"),
        (["list", "--format", "xml"], 2, r"--format takes table, csv or json"),
        (["groups", "--elev", "5"], 2, r"--elev does not belong to this command"),
        (["pcv", "NOV702GG"], 2, r"give --elev E and --az A, or --grid"),
        (["plot", "NOV702GG"], 2, r"missing -o FILE.svg"),
        (["list", "--bogus"], 2, r"unknown option '--bogus'"),
        (["height", "--type", "10", "-"], 2, r"with - each line names its antenna"),
        (["import", "examples.atx", "--set", "IFE", "--model", "REL"], 2, r"--set and --model name different sets"),
        (["create-group", "bad]name"], 2, r"holds one of the characters"),
        # Every section of the file reads like an antenna's or a group's to the
        # library: a group, an antenna and the file's own sections are not
        # taken for one another, or deleting one would delete the other.
        (["delete-antenna", "Leica"], 1, r'"Leica" is a group, not an antenna \(status -5\)'),
        (["delete-antenna", "PhaseCorrTables"], 1, r'"PhaseCorrTables" is .*, not an antenna \(status -5\)'),
        (["delete-antenna", "ife"], 1, r'"ife" is .*model.*, not an antenna \(status -5\)'),
        (["set", "AntennaGroup", "Name", "x"], 1, r"not an antenna \(status -5\)"),
        (["create-method", "Others"], 1, r'"Others" is a group, not an antenna \(status -5\)'),
        (["delete-group", "NOV702GG"], 1, r'group "NOV702GG" not found \(status -4\)'),
        (["delete-group", "PhaseCorrTables"], 1, r'group "PhaseCorrTables" not found \(status -4\)'),
        (["add", "NOV702GG", "TRM57971.00"], 1, r'group "TRM57971.00" not found \(status -4\)'),
        (["remove", "NOV702GG", "AntDatabaseInfo"], 1, r'group "AntDatabaseInfo" not found \(status -4\)'),
        (["list", "NOV702GG"], 1, r'group "NOV702GG" not found \(status -4\)'),
        (["create-group", "nov702gg"], 1, r'"nov702gg" is already an antenna \(status -11\)'),
        (["create-group", "AntDatabaseInfo"], 1, r'"AntDatabaseInfo" is already .*\(status -11\)'),
        # Refused before the antenna is created, not after.
        (["create-antenna", "MYANT", "--group", "Reference"], 1, r'group "Reference" is read-only \(status -10\)'),
    ]

    def test_each_kind_of_failure(self):
        before = ini_items(self.ini())
        for args, rc, message in self.CASES:
            with self.subTest(args=args):
                run = self.gnssant(*args)
                self.assertEqual(run.rc, rc, run.err)
                self.assertEqual(run.out, "")
                self.assertEqual(len(run.err.strip().split("\n")), 1, run.err)
                self.assertRegex(run.err, message)
        # The refusals changed nothing but the one key that is written before its
        # file is tested.
        after = [(s, k, "igs05_excerpt.atx" if v == "missing.atx" else v) for s, k, v in ini_items(self.ini())]
        self.assertEqual(after, before)

    def test_unreadable_calibration_file(self):
        with open(os.path.join(self.db, "broken.tbl"), "w") as f:
            f.write("this is no calibration\n")
        self.ok("set", "LEIGS15", "PhaseCorrIFE", "broken.tbl")
        run = self.gnssant("offset", "LEIGS15")
        self.assertEqual(run.rc, 1)
        self.assertRegex(run.err, r'cannot be loaded from "broken.tbl": load: no phase table file the library '
                                  r'can read: .*\(status -8\)')

    def test_calibration_without_grid(self):
        with open(os.path.join(self.db, "offsets.tbl"), "w") as f:
            f.write("; offsets only\nL1NominalOffset = 1.5 -0.4 62.3 ; north east up\nAZ = 0\n")
        self.ok("set", "LEIGS15", "PhaseCorrIFE", "offsets.tbl")
        offsets = self.ok("offset", "LEIGS15", "--format", "json").json()
        self.assertEqual(offsets, [{"frequency": "L1", "north": 0.0015, "east": -0.0004, "up": 0.0623}])
        variation = self.ok("pcv", "LEIGS15", "--elev", "30", "--az", "10", "--format", "json").json()
        self.assertEqual([(v["frequency"], v["variation"]) for v in variation], [("L1", 0.0)])
        for args in (["pcv", "LEIGS15", "--grid"], ["plot", "LEIGS15", "-o", os.path.join(self.tmp, "x.svg")]):
            run = self.gnssant(*args)
            self.assertEqual(run.rc, 1)
            self.assertRegex(run.err, r"has no variation grid: its calibration gives offsets only \(status -8\)")
        self.assertFalse(os.path.exists(os.path.join(self.tmp, "x.svg")))

    def test_entry_of_a_missing_antenna_is_reported_and_passed_over(self):
        text = self.ini().replace("Ant1=NOV702GG\n", "Ant1=NOV702GG\nAnt2=GHOST,0,default=0\n")
        text = text.replace("Ant2=ASH701945E_M\nAnt3=AOAD/M_T", "Ant3=ASH701945E_M\nAnt4=AOAD/M_T")
        with open(os.path.join(self.db, "antenna.ini"), "w", encoding="latin-1") as f:
            f.write(text)
        run = self.gnssant("list", "Others", "--format", "json")
        self.assertEqual(run.rc, 0)
        self.assertEqual([a["name"] for a in run.json()], ["NOV702GG", "ASH701945E_M", "AOAD/M_T"])
        self.assertRegex(run.err, r'warning: cannot read the entry for antenna "GHOST".*\(status -5\)')

    def test_output_that_cannot_be_written(self):
        if not os.path.exists("/dev/full"):
            self.skipTest("no /dev/full")
        for args in (["list"], ["show", "NOV702GG", "--format", "json"], ["plot", "NOV702GG", "-o", "-"]):
            with self.subTest(args=args), open("/dev/full", "w") as full:
                completed = subprocess.run([GNSSANT] + args + ["--db", self.db], stdout=full,
                                           stderr=subprocess.PIPE, text=True, env=self.env, timeout=120)
                self.assertEqual(completed.returncode, 1)
                self.assertRegex(completed.stderr, r"^gnssant: cannot write .*\n$")

    def test_missing_database(self):
        run = self.run_plain("list", "--db", os.path.join(self.tmp, "nowhere"))
        self.assertEqual(run.rc, 1)
        self.assertRegex(run.err, r"no antenna database .*nowhere/antenna.ini.*\(status -1\)")

    def test_read_only_database_file(self):
        path = os.path.join(self.db, "antenna.ini")
        os.chmod(path, 0o444)
        self.assertIs(self.ok("info", "--format", "json").json()["main_database"]["read_only"], True)
        run = self.gnssant("create-group", "Survey")
        self.assertEqual(run.rc, 1)
        self.assertRegex(run.err, r"could not be written \(status -9\)")
        os.chmod(path, 0o644)
        self.assertNotIn("Survey", self.ini())


class DatabaseChoice(GnssantCase):
    def digest(self, folder):
        with open(os.path.join(folder, "antenna.ini"), "rb") as f:
            return hashlib.sha256(f.read()).hexdigest()

    def test_bundled_example_database_when_none_is_found(self):
        run = self.run_plain("list", "--format", "json")
        self.assertEqual(run.rc, 0, run.err)
        self.assertEqual(len(run.json()), 13)
        self.assertIn("using the bundled example database in " + EXAMPLES, run.err)

    def test_bundled_example_database_is_not_edited(self):
        before = self.digest(EXAMPLES)
        run = self.run_plain("create-group", "Survey")
        self.assertEqual(run.rc, 1)
        self.assertIn("the bundled example database is not changed", run.err)
        self.assertEqual(self.digest(EXAMPLES), before)

    def test_configured_database_is_used(self):
        env = dict(self.env, GNSSANT_CONFIG_DIR=self.db)
        run = self.run_plain("info", "--format", "json", env=env)
        self.assertEqual(run.rc, 0, run.err)
        self.assertEqual(run.err, "")
        self.assertEqual(run.json()["main_database"]["path"], os.path.join(self.db, "antenna.ini"))

    def test_custom_database_overlays_the_main_one(self):
        with open(os.path.join(self.tmp, "custom", "antenna.ini"), "w") as f:
            f.write("; my own antennas\n[AntDatabaseInfo]\nVersion=0.1\n"
                    "[AntennaGroup]\nGroup1=Mine\n[Mine]\nName=My antennas\nAnt1=NOV702GG\nAnt2=MYANT\n"
                    "[NOV702GG]\nName=NovAtel 702-GG on my pillar\nType=40\nMeasMethod0=0.00000,0.00000,0.00000,\"ARP\"\n"
                    "[MYANT]\nName=My antenna\nType=100\nCharCode=MY\n"
                    "MeasMethod0=0.00000,0.10000,0.00000,\"Vertical to the top\"\n")
        antennas = {a["name"]: a for a in self.ok("list", "--format", "json").json()}
        self.assertIn("MYANT", antennas)
        self.assertEqual(antennas["NOV702GG"]["display_name"], "NovAtel 702-GG on my pillar")
        self.assertEqual(self.ok("show", "MYANT", "--format", "json").json()["attributes"]["database"], "custom")
        info = self.ok("info", "--format", "json").json()["custom_database"]
        self.assertEqual((info["in_use"], info["version"], info["read_only"]), (True, "0.1", False))
        os.chmod(os.path.join(self.tmp, "custom", "antenna.ini"), 0o444)
        info = self.ok("info", "--format", "json").json()
        self.assertEqual((info["main_database"]["read_only"], info["custom_database"]["read_only"]), (False, True))
        antennas = {a["name"] for a in self.ok("list", "--no-custom", "--format", "json").json()}
        self.assertNotIn("MYANT", antennas)
        self.assertEqual(len(antennas), 13)


MINIMAL_DATABASE = """[AntDatabaseInfo]
Version=1.0
[AntennaGroup]
Group1=Imported
[Imported]
Name=Imported antennas
[PhaseCorrTables]
Active=Set1
Set1=IFE,PhaseCorrIFE,"absolute calibrations"
Set2=REL,PhaseCorrTable,"relative calibrations"
"""


def antex_header(path):
    with open(path) as f:
        lines = f.read().split("\n")
    return lines[:next(i for i, line in enumerate(lines) if line[60:].strip() == "END OF HEADER") + 1]


def antex_entry(path, antenna_type, serial="", shift_mm=0.0):
    """One antenna of an ANTEX file, START to END OF ANTENNA, with another serial
    number and its up offsets raised by shift_mm."""
    block = antex_block(path, antenna_type)
    out = ["%-60sSTART OF ANTENNA" % ""]
    for line in block:
        if line[60:].strip() == "TYPE / SERIAL NO":
            line = line[:20] + "%-20s" % serial + line[40:]
        elif line[60:].strip() == "NORTH / EAST / UP" and shift_mm:
            n, e, u = [float(x) for x in line[:30].split()]
            line = "%10.2f%10.2f%10.2f" % (n, e, u + shift_mm) + line[30:]
        out.append(line)
    out.append("%-60sEND OF ANTENNA" % "")
    return out


def write_lines(path, lines):
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


class Import(GnssantCase):
    """Catalogue entries from the receiver antennas of an ANTEX file."""

    def excerpt(self):
        return os.path.join(EXAMPLES, "igs05_excerpt.atx")

    def fresh_database(self):
        folder = os.path.join(self.tmp, "fresh")
        os.makedirs(folder)
        with open(os.path.join(folder, "antenna.ini"), "w") as f:
            f.write(MINIMAL_DATABASE)
        return folder

    def test_imported_antennas_give_what_the_hand_made_entries_give(self):
        fresh = self.fresh_database()
        run = self.run_plain("import", self.excerpt(), "--db", fresh, "--format", "json")
        self.assertEqual(run.rc, 0, run.err)
        done = run.json()
        self.assertEqual(len(done), 13)
        self.assertEqual({d["action"] for d in done}, {"created"})
        self.assertIn("copied the calibration file to " + os.path.join(fresh, "igs05_excerpt.atx"), run.err)
        imported = {d["rinex_name"]: d["antenna"] for d in done}
        self.assertEqual(imported["LEIAR25.R3      LEIT"], "LEIAR25.R3 LEIT")
        shown = self.run_plain("show", "LEIAR25.R3 LEIT", "--db", fresh, "--format", "json").json()
        attributes = shown["attributes"]
        self.assertEqual((attributes["rinexname"], attributes["rinexmethod"], attributes["freq"]),
                         (["LEIAR25.R3      LEIT"], 0, 2))
        self.assertEqual([m["kind"] for m in shown["methods"]], ["vertical"])
        self.assertEqual(shown["calibrations"], [{"model": "IFE", "file": "igs05_excerpt.atx", "active": True}])
        listed = self.run_plain("list", "Imported", "--db", fresh, "--format", "json").json()
        self.assertEqual(len(listed), 13)
        # The example database's own entries of the same antennas whose RINEX
        # method is vertical without offset load the same calibration.
        for antenna in ("LEIAT504GG", "TRM57971.00", "ASH701945E_M"):
            with self.subTest(antenna=antenna):
                rinex = self.ok("show", antenna, "--format", "json").json()["attributes"]["rinexname"][0]
                for command in (["offset"], ["pcv", "--elev", "37.5", "--az", "123"]):
                    mine = self.run_plain(command[0], "--rinex", rinex, *command[1:], "--db", fresh,
                                          "--format", "json").json()
                    theirs = self.ok(command[0], antenna, *command[1:], "--format", "json").json()
                    self.assertEqual(mine, theirs)

    def test_import_twice_leaves_the_catalogue_unchanged(self):
        run = self.ok("import", self.excerpt())
        self.assertRegex(run.out, r"(?m)^0 created, 0 updated, 13 existed already, 0 failed$")
        fresh = self.fresh_database()
        self.assertEqual(self.run_plain("import", self.excerpt(), "--db", fresh).rc, 0)
        with open(os.path.join(fresh, "antenna.ini")) as f:
            first = f.read()
        again = self.run_plain("import", self.excerpt(), "--db", fresh, "--format", "json")
        self.assertEqual(again.rc, 0, again.err)
        self.assertEqual({d["action"] for d in again.json()}, {"exists"})
        with open(os.path.join(fresh, "antenna.ini")) as f:
            self.assertEqual(f.read(), first)

    def test_the_full_igs05_file_when_present(self):
        path = os.path.join(EXAMPLES, os.pardir, os.pardir, "shared", "data", "igs05.atx")
        if not os.path.exists(path):
            self.skipTest("no igs05.atx beside the project")
        run = self.ok("import", path, "--format", "json")
        receivers = [d for d in run.json()]
        self.assertGreater(len(receivers), 200)
        self.assertEqual({d["action"] for d in receivers} - {"created", "exists"}, set())
        before = self.ini()
        self.ok("import", path)
        self.assertEqual(self.ini(), before)
        # Hand-made entries of the same antennas, in a database of their own, give the same.
        hand = self.fresh_database()
        shutil.copy(path, os.path.join(hand, "igs05.atx"))
        def by_hand(*args):
            run = self.run_plain(*args, "--db", hand)
            self.assertEqual(run.rc, 0, run.err)
            return run
        for section, rinex in (("ASH701941.A", "ASH701941.A     NONE"), ("TRM41249.00 TZGD", "TRM41249.00     TZGD")):
            with self.subTest(antenna=section):
                by_hand("create-antenna", section, "--group", "Imported")
                by_hand("set", section, "RINEXName", rinex)
                by_hand("create-method", section, "--description", "ARP")
                by_hand("set", section, "RINEXMethod", "0")
                by_hand("set", section, "PhaseCorrIFE", "igs05.atx")
                for command in (["offset"], ["pcv", "--elev", "22.5", "--az", "301"], ["pcv", "--grid"]):
                    mine = self.ok(command[0], section, *command[1:], "--format", "json").json()
                    theirs = by_hand(command[0], section, *command[1:], "--format", "json").json()
                    self.assertEqual(mine, theirs)

    def test_serial_numbered_entries_and_replace(self):
        path = os.path.join(self.tmp, "individual.atx")
        write_lines(path, antex_header(self.excerpt()) +
                    antex_entry(self.excerpt(), "TRM57971.00     NONE", "12345", shift_mm=10.0) +
                    antex_entry(self.excerpt(), "LEIAT504GG      NONE", "", shift_mm=5.0))
        done = self.ok("import", path, "--antenna", "TRM57971.00", "--format", "json").json()
        self.assertEqual([(d["antenna"], d["serial_number"], d["action"]) for d in done],
                         [("TRM57971.00 12345", "12345", "created")])
        shown = self.ok("show", "TRM57971.00 12345", "--format", "json").json()["attributes"]
        self.assertEqual((shown["serialnumber"], shown["rinexname"]), ("12345", ["TRM57971.00     NONE"]))
        generic = self.ok("offset", "TRM57971.00", "--freq", "1", "--format", "json").json()[0]
        individual = self.ok("offset", "TRM57971.00 12345", "--freq", "1", "--format", "json").json()[0]
        self.assertAlmostEqual(individual["up"] - generic["up"], 0.010, places=6)
        # The antenna of the same type without serial number keeps its RINEX name.
        self.assertIn('"antenna": "TRM57971.00"', self.ok("show", "--rinex", "TRM57971.00 NONE", "--format", "json").out)
        # An antenna that exists is left alone, or with --replace takes the file.
        left = self.ok("import", path, "--antenna", "LEIAT504GG NONE", "--format", "json").json()
        self.assertEqual([(d["antenna"], d["action"]) for d in left], [("LEIAT504GG", "exists")])
        self.ok("import", path, "--antenna", "LEIAT504GG NONE", "--replace")
        self.assertIn("PhaseCorrIFE=individual.atx", self.ini())
        # A hand-made antenna that lacks what the load needs is updated, with a word about it.
        self.ok("set", "LEIGS15", "RINEXMethod", "-1")
        updated = self.ok("import", self.excerpt(), "--antenna", "LEIGS15", "--replace", "--format", "json").json()
        self.assertEqual(updated[0]["action"], "updated")
        self.assertIn("does not load (status -8): see 'gnssant check LEIGS15'", updated[0]["message"])
        offset = self.ok("offset", "LEIAT504GG", "--freq", "1", "--format", "json").json()[0]
        up_mm = [float(line[20:30]) for line in antex_block(path, "LEIAT504GG      NONE")
                 if line[60:].strip() == "NORTH / EAST / UP"][0]
        self.assertEqual(offset["up"], round(up_mm / 1000, 5))      # the raised offset of individual.atx

    def test_refusals(self):
        relative = os.path.join(self.tmp, "relative.atx")
        lines = antex_header(self.excerpt())
        lines[1] = "R" + lines[1][1:]
        write_lines(relative, lines + antex_entry(self.excerpt(), "LEIGS15         NONE"))
        unsaid = os.path.join(self.tmp, "unsaid.atx")
        write_lines(unsaid, [l for l in antex_header(self.excerpt()) if "PCV TYPE" not in l] +
                    antex_entry(self.excerpt(), "LEIGS15         NONE"))
        other = os.path.join(self.tmp, "sub")
        os.makedirs(other)
        shutil.copy(self.excerpt(), os.path.join(other, "igs05_excerpt.atx"))
        with open(os.path.join(other, "igs05_excerpt.atx"), "a") as f:
            f.write("\n")
        cases = [
            (["import", relative], r"holds relative calibrations, but the set PhaseCorrIFE \(model IFE\) takes absolute"),
            (["import", os.path.join(self.db, "antenna.ini")], r"is not an ANTEX file"),
            (["import", unsaid], r"has no PCV TYPE / REFANT line"),
            (["import", self.excerpt(), "--antenna", "NOSUCH NONE"], r'has no receiver antenna "NOSUCH          NONE"'),
            (["import", self.excerpt(), "--group", "Reference"], r'group "Reference" is read-only'),
            (["import", os.path.join(other, "igs05_excerpt.atx"), "--antenna", "LEIGS15", "--replace", "--group", "Others"],
             r"another file named \"igs05_excerpt.atx\" lies beside the database"),
        ]
        before = self.ini()
        for args, message in cases:
            with self.subTest(args=args):
                run = self.gnssant(*args)
                self.assertEqual(run.rc, 1, run.out + run.err)
                self.assertRegex(run.err, message)
        self.assertEqual(self.ini(), before)
        os.chmod(os.path.join(self.db, "antenna.ini"), 0o444)
        run = self.gnssant("import", self.excerpt())
        self.assertEqual((run.rc, run.out), (1, ""))
        self.assertRegex(run.err, r"^gnssant: the database cannot be written: nothing is imported \(status -9\)\n$")
        os.chmod(os.path.join(self.db, "antenna.ini"), 0o644)
        self.assertEqual(self.gnssant("import", relative, "--set", "REL", "--antenna", "LEIGS15").rc, 0)


class RinexNames(GnssantCase):
    """RINEX names in their 20-column, blank-separated and model-only forms."""

    def test_every_form_names_the_same_antenna(self):
        for form in ("LEIAR25.R3      LEIT", "LEIAR25.R3 LEIT", "  LEIAR25.R3   LEIT "):
            with self.subTest(form=form):
                run = self.ok("show", "--rinex", form, "--format", "json")
                self.assertEqual(run.json()["attributes"]["antenna"], "LEIAR25.R3")
                self.assertEqual(run.err, "")
        for form in ("LEIAT504GG", "LEIAT504GG NONE", "leiat504gg none"):
            with self.subTest(form=form):
                self.assertEqual(self.ok("show", "--rinex", form, "--format", "json").json()["attributes"]["antenna"],
                                 "LEIAT504GG")

    def test_unknown_radome_falls_back_to_none_with_a_notice(self):
        run = self.ok("offset", "--rinex", "LEIAT504GG LEIS", "--format", "json")
        self.assertEqual(run.json(), self.ok("offset", "LEIAT504GG", "--format", "json").json())
        self.assertRegex(run.err, r'no antenna has the RINEX name "LEIAT504GG      LEIS"; using '
                                  r'"LEIAT504GG      NONE" \(antenna LEIAT504GG\)')

    def test_names_that_cannot_be_read(self):
        for form, message in (("ABCDEFGHIJKLMNOPQ NONE", "at most 16"), ("LEIAT504GG RADOME", "at most 4"),
                              ("A B C", "not 3 words"), ("  ", "empty")):
            with self.subTest(form=form):
                run = self.gnssant("show", "--rinex", form)
                self.assertEqual(run.rc, 2)
                self.assertIn(message, run.err)
        run = self.gnssant("show", "--rinex", "NOPE XXXX")
        self.assertEqual(run.rc, 1)
        self.assertIn('no antenna has the RINEX name "NOPE            XXXX"', run.err)


class Batch(GnssantCase):
    """Requests from standard input with "-": one result a line, bad lines reported by number."""

    def test_pcv_lines_give_what_single_requests_give(self):
        run = self.gnssant("pcv", "TRM57971.00", "-", "--format", "json",
                           stdin="30 45\n# a comment\n\n12.5 200 2\n")
        self.assertEqual(run.rc, 0, run.err)
        results = [json.loads(line) for line in run.out.splitlines()]
        single = self.ok("pcv", "TRM57971.00", "--elev", "30", "--az", "45", "--format", "json").json()
        single += self.ok("pcv", "TRM57971.00", "--elev", "12.5", "--az", "200", "--freq", "2", "--format", "json").json()
        self.assertEqual(results, single)

    def test_bad_lines_are_reported_and_the_others_answered(self):
        run = self.gnssant("pcv", "TRM57971.00", "-", "--freq", "1", "--format", "csv",
                           stdin="30 45\nthirty 45\n30 45 3\n-30 0\n60 90\n")
        self.assertEqual(run.rc, 1)
        rows = run.csv()
        self.assertEqual([(r["elevation"], r["azimuth"]) for r in rows],
                         [("30.00", "45.00"), ("-30.00", "0.00"), ("60.00", "90.00")])
        self.assertRegex(run.err, r"(?m)^gnssant: line 2: give \"elevation azimuth \[freq\]\"")
        self.assertRegex(run.err, r"(?m)^gnssant: line 3: give \"elevation azimuth \[freq\]\"")
        self.assertRegex(run.err, r"(?m)^gnssant: line 4: elevation -30.00 lies outside the calibrated grid")
        height = self.gnssant("height", "-", "--format", "json",
                              stdin="LEIAX1202GG 1.5 1\nNOPE 1.0\nLEIAX1202GG 0.05 1\nLEIAT504GG NONE 1.25\n")
        self.assertEqual(height.rc, 1)
        results = [json.loads(line) for line in height.out.splitlines()]
        self.assertEqual([(r["antenna"], r["method"]) for r in results], [("LEIAX1202GG", 1), ("LEIAT504GG", 0)])
        expected = self.ok("height", "LEIAX1202GG", "1.5", "--method", "1", "--format", "json").json()
        self.assertEqual(results[0]["reduced_height"], expected["reduced_height"])
        self.assertRegex(height.err, r'(?m)^gnssant: line 2: antenna "NOPE" not found')
        self.assertRegex(height.err, r"(?m)^gnssant: line 3: .*cannot be reduced \(status -7\)$")

    def test_numbers_print_as_printf_prints_them(self):
        heights = ["1.23455", "0.00005", "0.000049", "-0.00004", "123456.78905", "2.5", "-7.77775", "1e-12", "98765432.1"]
        run = self.gnssant("height", "-", "--method", "-1", "--format", "csv",
                           stdin="".join("LEIAX1202GG %s\n" % h for h in heights))
        self.assertEqual(run.rc, 0, run.err)
        printed = [r["measured height"] for r in run.csv()]
        expected = [("%.4f" % float(h)).replace("-0.0000", "0.0000") for h in heights]
        self.assertEqual(printed, expected)

    def test_offset_lines_in_a_table(self):
        run = self.gnssant("offset", "-", stdin="LEIAT504GG\nTRM57971.00 2\n")
        self.assertEqual(run.rc, 0, run.err)
        lines = run.out.splitlines()
        self.assertEqual(lines[0].split(), ["antenna", "frequency", "north", "east", "up"])
        self.assertEqual([line.split()[:2] for line in lines[2:]],
                         [["LEIAT504GG", "L1"], ["LEIAT504GG", "L2"], ["TRM57971.00", "L2"]])
        self.assertEqual(lines[4].split()[2:], ["-0.00028", "0.00081", "0.05783"])


class Formats(GnssantCase):
    """Every command in every format; notices on standard error."""

    def test_editing_commands_give_their_changes_as_json_and_csv(self):
        created = self.ok("create-antenna", "MYANT", "--group", "Others", "--format", "json").json()
        self.assertEqual([(c["action"], c["antenna"], c["group"]) for c in created],
                         [("created", "MYANT", None), ("added", "MYANT", "Others")])
        self.assertEqual(created[0]["value"], 61)
        changes = [self.ok(*args, "--format", "json").json()[0] for args in
                   (["set", "MYANT", "Freq", "1"], ["set", "MYANT", "L5Capable", "yes"],
                    ["create-method", "MYANT"], ["create-group", "Mine"], ["delete-group", "Mine"])]
        self.assertEqual([(c["action"], c["attribute"], c["value"]) for c in changes],
                         [("set", "Freq", 1), ("set", "L5Capable", True), ("created", "method", 0),
                          ("created", None, None), ("deleted", None, None)])
        added = self.ok("add", "LEIGS15", "Others", "--methods", "0,1", "--default", "1", "--format", "json").json()
        self.assertEqual((added[0]["action"], added[0]["value"]), ("added", [0, 1]))
        leica = self.ok("list", "Leica", "--format", "json").json()
        self.assertEqual([a["methods"] for a in leica], [[0, 1], [0, 1], [0, 1, 2], [0, 1]])
        rows = self.ok("delete-antenna", "MYANT", "--format", "csv").csv()
        self.assertEqual((rows[0]["action"], rows[0]["antenna"], rows[0]["group"]), ("deleted", "MYANT", ""))
        plot = self.ok("plot", "LEIAT504GG", "-o", os.path.join(self.tmp, "p.svg"), "--format", "json").json()
        self.assertEqual(plot["file"], os.path.join(self.tmp, "p.svg"))

    def test_a_missing_value_prints_the_same_way_everywhere(self):
        self.ok("create-antenna", "BARE", "--group", "Others")
        shown = self.ok("show", "BARE", "--format", "json").json()["attributes"]
        self.assertIsNone(shown["manufacturer"])
        self.assertEqual(shown["rinexname"], [])
        table = self.ok("show", "BARE").out
        self.assertRegex(table, r"(?m)^Manufacturer:\s+-$")
        self.assertRegex(table, r"(?m)^RINEXName:\s+-$")
        listed = [r for r in self.ok("list", "Others", "--format", "csv").csv() if r["name"] == "BARE"][0]
        self.assertEqual((listed["code"], listed["RINEX name"], listed["methods"]), ("", "", ""))

    def test_directions_outside_the_grid_give_a_notice(self):
        cases = [("-30", r"elevation -30.00 lies outside the calibrated grid \(0 to 90 degrees\); the value "
                         r"given is the one at elevation 0.00"),
                 ("100", r"elevation 100.00 \(80.00 after folding over the zenith\) lies outside -90 to 90"),
                 ("45", None)]
        for elevation, message in cases:
            with self.subTest(elevation=elevation):
                run = self.ok("pcv", "LEIAT504GG", "--elev", elevation, "--az", "10", "--format", "json")
                self.assertEqual(len(run.json()), 2)
                if message:
                    self.assertRegex(run.err, message)
                else:
                    self.assertEqual(run.err, "")
        low = self.ok("pcv", "LEIAT504GG", "--elev", "-30", "--az", "10", "--format", "json").json()
        rim = self.ok("pcv", "LEIAT504GG", "--elev", "0", "--az", "10", "--format", "json").json()
        self.assertEqual([r["variation"] for r in low], [r["variation"] for r in rim])


class Check(GnssantCase):
    """check names the step at which a calibration load fails, one fixture for each way."""

    def edit_section(self, antenna, old, new):
        text = self.ini()
        start = text.index("[%s]\n" % antenna)
        end = text.find("\n[", start + 1)
        end = len(text) if end < 0 else end
        section = text[start:end]
        self.assertIn(old, section)
        with open(os.path.join(self.db, "antenna.ini"), "w", encoding="latin-1") as f:
            f.write(text[:start] + section.replace(old, new) + text[end:])

    def antex_variant(self, name, header_pcv="A", entry=None, drop_l2=False):
        excerpt = os.path.join(self.db, "igs05_excerpt.atx")
        header = antex_header(excerpt)
        header[1] = header_pcv + header[1][1:]
        lines = antex_entry(excerpt, entry or "LEIGS15         NONE")
        if drop_l2:
            start = next(i for i, l in enumerate(lines) if l[60:].strip() == "START OF FREQUENCY" and l[3:6] == "G02")
            end = next(i for i, l in enumerate(lines) if l[60:].strip() == "END OF FREQUENCY" and l[3:6] == "G02")
            del lines[start:end + 1]
        write_lines(os.path.join(self.db, name), header + lines)
        self.edit_section("LEIGS15", "PhaseCorrIFE=igs05_excerpt.atx", "PhaseCorrIFE=" + name)

    def blocks_variant(self, name, order):
        """The LEIGS15 entry with its frequency blocks in `order`: items such as
        "C01" (a copy of the G01 block under that name), "C02 rms" (its RMS twin)
        or "E01 empty" (no values)."""
        excerpt = os.path.join(self.db, "igs05_excerpt.atx")
        lines = antex_entry(excerpt, "LEIGS15         NONE")
        label = lambda line: line[60:].strip()
        starts = [i for i, l in enumerate(lines) if label(l) == "START OF FREQUENCY"]
        ends = [i for i, l in enumerate(lines) if label(l) == "END OF FREQUENCY"]
        body = []
        for item in order:
            code, _, kind = item.partition(" ")
            k = int(code[2]) - 1
            block = [l[:3] + code + l[6:] if label(l).endswith("FREQUENCY") else l
                     for l in lines[starts[k]:ends[k] + 1]]
            if kind == "rms":
                block = [l[:60] + label(l).replace("FREQUENCY", "FREQ RMS") for l in block]
            elif kind == "empty":
                block = [block[0], block[-1]]
            body += block
        write_lines(os.path.join(self.db, name),
                    antex_header(excerpt) + lines[:starts[0]] + body + lines[ends[-1] + 1:])
        self.edit_section("LEIGS15", "PhaseCorrIFE=igs05_excerpt.atx", "PhaseCorrIFE=" + name)

    def test_a_load_that_works_passes_every_step(self):
        steps = self.ok("check", "LEIGS15", "--format", "json").json()
        self.assertEqual([s["step"] for s in steps],
                         ["set", "calibration key", "file", "file type", "PCV type", "lookup name", "RINEX method",
                          "entry", "blocks", "load"])
        self.assertEqual({s["result"] for s in steps}, {"ok"})
        self.assertEqual(self.ok("check", "LEIAX1202GG", "--model", "REL", "--format", "json").json()[-1]["result"], "ok")

    def test_each_way_a_load_fails(self):
        cases = [
            ("no key", lambda: None, ["--model", "REL"], "calibration key",
             r"has no PhaseCorrTable key naming its calibration file"),
            ("missing file", lambda: self.edit_section("LEIGS15", "=igs05_excerpt.atx", "=gone.atx"), [],
             "file", r"not found; looked for \".*/db/gone.atx\""),
            # A FIFO is no calibration file: neither the check nor the load waits for a writer.
            ("FIFO", lambda: (os.mkfifo(os.path.join(self.db, "fifo.atx")),
                              self.edit_section("LEIGS15", "=igs05_excerpt.atx", "=fifo.atx")), [],
             "file", r"not found; looked for \".*/db/fifo.atx\""),
            ("relative file", lambda: self.antex_variant("relative.atx", header_pcv="R"), [], "PCV type",
             r"the file holds relative calibrations; the set takes absolute ones"),
            ("no entry", lambda: self.antex_variant("other.atx", entry="LEIAT504GG      NONE"), [], "lookup name",
             r'no entry of the file leads to LEIGS15 \(its RINEX names: "LEIGS15         NONE"\)'),
            ("other radome", lambda: self.edit_section("LEIGS15", "RINEXName=LEIGS15         NONE",
                                                      "RINEXName=LEIGS15         LEIT"), [], "lookup name",
             r'entry "LEIGS15         NONE" \(line \d+\) is looked up as "LEIGS15", which names no antenna'),
            ("no RINEX method", lambda: self.edit_section("LEIGS15", "RINEXMethod=0\n", ""), [], "RINEX method",
             r"the antenna has no RINEXMethod"),
            ("undefined method", lambda: self.edit_section("LEIGS15", "RINEXMethod=0", "RINEXMethod=7"), [],
             "RINEX method", r"RINEXMethod 7 is no defined measurement method"),
            ("no L2 block", lambda: self.antex_variant("nol2.atx", drop_l2=True), [], "blocks",
             r"missing or unreadable: the L2 block"),
            ("broken phase table", lambda: (write_lines(os.path.join(self.db, "broken.tbl"), ["no calibration"]),
                                            self.edit_section("LEIGS15", "=igs05_excerpt.atx", "=broken.tbl")),
             [], "load", r"no phase table file the library can read: .*\(status -8\)"),
        ]
        original = self.ini()
        for name, prepare, options, step, detail in cases:
            with self.subTest(case=name):
                with open(os.path.join(self.db, "antenna.ini"), "w", encoding="latin-1") as f:
                    f.write(original)
                prepare()
                # The library agrees that the load fails, and offset says the same step.
                offset = self.gnssant("offset", "LEIGS15", *options)
                self.assertEqual(offset.rc, 1)
                if offset.err.find("(status -8)") >= 0:
                    self.assertRegex(offset.err, r'cannot be loaded from "[^"]*": %s: ' % step)
                run = self.gnssant("check", "LEIGS15", *options, "--format", "json")
                self.assertEqual(run.rc, 1, run.err)
                steps = run.json()
                self.assertEqual((steps[-1]["step"], steps[-1]["result"]), (step, "failed"))
                self.assertEqual({s["result"] for s in steps[:-1]}, {"ok"})
                self.assertRegex(steps[-1]["detail"], detail)
                self.assertRegex(run.err, r"cannot be loaded: %s: " % step)


    def test_blocks_of_multi_system_calibrations(self):
        """The blocks step follows the loader: RMS blocks passed over, the first
        block numbered 1 and the first numbered 2 taken, other blocks passed over."""
        plain = self.ok("offset", "LEIGS15", "--format", "json").json()
        cases = [
            ("rms.atx", ["G01", "G01 rms", "E01", "E01 rms", "C01 empty", "G02", "G02 rms", "J02"], None),
            ("beidou_l2.atx", ["G01", "R01 empty", "C02"], None),
            ("empty_l1.atx", ["G01 empty", "G01", "G02"], r"line \d+: frequency block without values"),
        ]
        original = self.ini()
        for name, order, failure in cases:
            with self.subTest(case=name):
                with open(os.path.join(self.db, "antenna.ini"), "w", encoding="latin-1") as f:
                    f.write(original)
                self.blocks_variant(name, order)
                run = self.gnssant("check", "LEIGS15", "--format", "json")
                steps = run.json()
                offset = self.gnssant("offset", "LEIGS15", "--format", "json")
                if failure is None:
                    self.assertEqual(run.rc, 0, run.err)
                    self.assertEqual({s["result"] for s in steps}, {"ok"})
                    self.assertEqual(offset.rc, 0, offset.err)
                    self.assertEqual(offset.json(), plain)
                else:
                    self.assertEqual(run.rc, 1)
                    self.assertEqual((steps[-1]["step"], steps[-1]["result"]), ("blocks", "failed"))
                    self.assertRegex(steps[-1]["detail"], failure)
                    self.assertEqual(offset.rc, 1)
                    self.assertRegex(offset.err, r"cannot be loaded from \"[^\"]*\": blocks: ")


class Rinex(GnssantCase):
    """The antenna of RINEX observation headers: versions 2.11, 3.04 and 4.01."""

    def fixture(self, name):
        return os.path.join(EXAMPLES, os.pardir, "tests", "data", "rinex", name)

    def test_headers_of_each_version(self):
        cases = [("pillar_211.20o", 2.11, "LEIAT504GG", "LEIAT504GG      NONE", "09170012",
                  "by its RINEX name, without the serial number", 1.2345),
                 ("reference_304.20o", 3.04, "LEIAR25.R3", "LEIAR25.R3      LEIT", "09340019",
                  "by its RINEX name, without the serial number", 0.0915),
                 ("rooftop_401.23o", 4.01, "TRM57971.00", "TRM57971.00     SCIS", "4K1Q2W3E", "with radome NONE", 0.5)]
        run = self.gnssant("rinex", *[self.fixture(c[0]) for c in cases], "--format", "json")
        self.assertEqual(run.rc, 0, run.err)
        results = run.json()
        for result, (name, version, antenna, rinex, serial, matched, height) in zip(results, cases):
            with self.subTest(file=name):
                self.assertEqual((result["rinex_version"], result["antenna"], result["rinex_antenna"],
                                  result["serial_number"], result["matched"], result["marker_to_arp_height"]),
                                 (version, antenna, rinex, serial, matched, height))
                offsets = self.ok("offset", antenna, "--format", "json").json()
                self.assertEqual([result["l1_up"], result["l2_up"]], [o["up"] for o in offsets])
                self.assertAlmostEqual(result["l1_phase_centre_height"], height + offsets[0]["up"], places=4)
                self.assertEqual(result["calibration_file"], "igs05_excerpt.atx")
        self.assertIn('"TRM57971.00     SCIS" is not in the catalogue; using the same model with radome NONE',
                      run.err)
        table = self.ok("rinex", self.fixture("reference_304.20o")).out
        self.assertRegex(table, r"(?m)^marker to ARP height:\s+0.0915$")

    def test_the_serial_number_is_tried_first(self):
        atx = os.path.join(self.tmp, "individual.atx")
        excerpt = os.path.join(EXAMPLES, "igs05_excerpt.atx")
        write_lines(atx, antex_header(excerpt) + antex_entry(excerpt, "LEIAR25.R3      LEIT", "09340019", 3.0))
        self.ok("import", atx, "--group", "Others")
        result = self.ok("rinex", self.fixture("reference_304.20o"), "--format", "json").json()[0]
        self.assertEqual((result["antenna"], result["matched"]), ("LEIAR25.R3 LEIT 09340019", "with its serial number"))
        self.assertEqual(result["calibration_file"], "individual.atx")

    def test_files_that_give_no_antenna(self):
        unknown = os.path.join(self.tmp, "unknown.20o")
        with open(self.fixture("rooftop_401.23o")) as f:
            text = f.read().replace("TRM57971.00     SCIS", "NOVATEL42       NONE")
        with open(unknown, "w") as f:
            f.write(text)
        cases = [(unknown, r'no antenna of the catalogue has the RINEX name "NOVATEL42       NONE" \(with or '
                           r'without serial number "4K1Q2W3E"\)'),
                 (os.path.join(self.db, "antenna.ini"), r"is not a RINEX file"),
                 (os.path.join(self.tmp, "absent.20o"), r"cannot be opened")]
        for path, message in cases:
            with self.subTest(path=path):
                run = self.gnssant("rinex", path)
                self.assertEqual(run.rc, 1)
                self.assertEqual(run.out, "")
                self.assertRegex(run.err, "gnssant: " + re.escape(path) + ": " + message)
        # The other files of the command are still answered.
        run = self.gnssant("rinex", unknown, self.fixture("pillar_211.20o"), "--format", "json")
        self.assertEqual(run.rc, 1)
        self.assertEqual([r["antenna"] for r in run.json()], ["LEIAT504GG"])

    def test_gzip_compressed_header(self):
        import gzip
        packed = os.path.join(self.tmp, "pillar.20o.gz")
        with open(self.fixture("pillar_211.20o"), "rb") as f, gzip.open(packed, "wb") as out:
            out.write(f.read())
        run = self.gnssant("rinex", packed, "--format", "json")
        if run.rc == 1 and "built without zlib" in run.err:
            self.skipTest("gnssant was built without zlib")
        self.assertEqual(run.rc, 0, run.err)
        self.assertEqual(run.json()[0]["antenna"], "LEIAT504GG")


class Help(GnssantCase):
    COMMANDS = ["groups", "list", "show", "height", "offset", "pcv", "plot", "check", "info", "create-group",
                "delete-group", "create-antenna", "delete-antenna", "set", "add", "remove",
                "create-method", "set-method", "delete-method", "import", "rinex"]

    def test_program_help_names_every_command(self):
        run = self.run_plain("--help")
        self.assertEqual(run.rc, 0)
        for command in self.COMMANDS:
            self.assertRegex(run.out, r"(?m)^  %s " % re.escape(command))
        self.assertEqual(self.run_plain().rc, 2)

    def test_every_command_has_its_usage(self):
        for command in self.COMMANDS:
            with self.subTest(command=command):
                run = self.run_plain(command, "--help")
                self.assertEqual(run.rc, 0)
                self.assertTrue(run.out.startswith("Usage: gnssant %s" % command), run.out)
                self.assertIn("--db FOLDER", run.out)

    def test_version(self):
        run = self.run_plain("--version")
        self.assertEqual(run.rc, 0)
        self.assertRegex(run.out, r"^gnssant \d+\.\d+\.\d+\n$")


class ReadmeExamples(GnssantCase):
    """The README's examples print what the README shows."""

    def examples(self):
        with open(os.path.join(EXAMPLES, os.pardir, "README.md")) as f:
            text = f.read()
        section = text.split("### Examples (on the bundled example database)")[1].split("\n## ")[0]
        examples, command = [], None
        for line in section.split("\n"):
            if line.startswith("    $ "):
                command = line[len("    $ "):]
                examples.append((command, []))
            elif command is not None and (line.startswith("    ") or not line):
                examples[-1][1].append(line[4:])
            else:
                command = None
        return [(c, "\n".join(out).strip("\n").split("\n")) for c, out in examples]

    def test_examples_print_what_the_readme_shows(self):
        work = os.path.join(self.tmp, "work")
        shutil.copytree(EXAMPLES, os.path.join(work, "examples"))
        env = dict(self.env, PATH=os.path.dirname(GNSSANT) + os.pathsep + self.env.get("PATH", ""))
        examples = self.examples()
        self.assertGreaterEqual(len(examples), 5)
        for command, shown in examples:
            with self.subTest(command=command):
                completed = subprocess.run(command, shell=True, cwd=work, env=env, capture_output=True,
                                           text=True, timeout=120)
                printed = [line for line in (completed.stdout + completed.stderr).rstrip("\n").split("\n")
                           if "using the bundled example database" not in line]
                if "..." in shown:        # an elided middle: the first and the last lines
                    cut = shown.index("...")
                    head, tail = shown[:cut], shown[cut + 1:]
                    self.assertEqual(printed[:len(head)], head)
                    self.assertEqual(printed[len(printed) - len(tail):], tail)
                else:
                    self.assertEqual(printed, shown)


def main():
    global GNSSANT, EXAMPLES
    parser = argparse.ArgumentParser()
    parser.add_argument("--gnssant", required=True)
    parser.add_argument("--examples", required=True)
    args, rest = parser.parse_known_args()
    GNSSANT = os.path.abspath(args.gnssant)
    EXAMPLES = os.path.abspath(args.examples)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
