#!/usr/bin/env python3
"""The example database that comes with gnssant, and which database a run reads."""

import hashlib
import os

from gnssant_case import ARGS, STATUS, GnssantCase, main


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


class DatabaseChoice(GnssantCase):
    def digest(self, folder):
        with open(os.path.join(folder, "antenna.ini"), "rb") as f:
            return hashlib.sha256(f.read()).hexdigest()

    def test_bundled_example_database_when_none_is_found(self):
        run = self.run_plain("list", "--format", "json")
        self.assertEqual(run.rc, 0, run.err)
        self.assertEqual(len(run.json()), 13)
        self.assertIn("using the bundled example database in " + ARGS.examples, run.err)

    def test_bundled_example_database_is_not_edited(self):
        before = self.digest(ARGS.examples)
        run = self.run_plain("create-group", "Survey")
        self.assertEqual(run.rc, 1)
        self.assertIn("the bundled example database is not changed", run.err)
        self.assertEqual(self.digest(ARGS.examples), before)

    def test_configured_database_is_used(self):
        env = dict(self.env, GNSSANT_CONFIG_DIR=self.db)
        run = self.run_plain("info", "--format", "json", env=env)
        self.assertEqual(run.rc, 0, run.err)
        self.assertEqual(run.err, "")
        self.assertEqual(run.json()["main_database"]["path"], os.path.join(self.db, "antenna.ini"))

    def test_a_database_of_several_names_is_never_saved(self):
        # A save would replace one name's file and leave the other on the old one.
        path = os.path.join(self.db, "antenna.ini")
        second = os.path.join(self.tmp, "second.ini")
        os.link(path, second)
        before = self.digest(self.db)
        info = self.gnssant("info", "--format", "json")
        self.assertEqual(info.rc, 0, info.err)
        self.assertEqual((info.json()["main_database"]["read_only"], info.json()["main_database"]["names"]),
                         (True, 2))
        note = 'the database "%s" has 2 names (hard links): the library refuses to save it' % path
        self.assertIn(note, info.err)
        self.assertIn(note, self.gnssant("check", "LEIAT504GG").err)
        edit = self.gnssant("create-group", "Survey")
        self.assertEqual(edit.rc, 1)
        self.assertIn("(status %d)" % STATUS["ANT_E_WRITE"], edit.err)
        self.assertEqual(self.digest(self.db), before)
        self.assertEqual(os.stat(path).st_nlink, 2)
        os.remove(second)
        self.ok("create-group", "Survey")
        self.assertEqual(self.ok("info", "--format", "json").json()["main_database"]["names"], 1)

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


if __name__ == "__main__":
    main()
