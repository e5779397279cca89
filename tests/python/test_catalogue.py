#!/usr/bin/env python3
"""The catalogue: groups, antennas and their attributes, the database, and a
catalogue's life from open to close."""

import os
import re
import shutil
import sys
import tempfile
import unittest

from package_case import ARGS, DatabaseCase, main, run_python
import gnssant  # the package of the run, which package_case puts on the path


class Catalogue(DatabaseCase):
    def test_groups_and_antennas_equal_the_command(self):
        groups = self.command("groups")
        self.assertEqual([(g.name, g.display_name, g.read_only) for g in self.catalogue.groups()],
                         [(g["group"], g["name"], g["read_only"]) for g in groups])
        for group in [None] + [g["group"] for g in groups]:
            with self.subTest(group=group):
                listed = self.command("list", *([group] if group else []))
                antennas = self.catalogue.antennas(group)
                self.assertEqual(
                    [(a.name, a.display_name, a.type, a.code, a.RINEXName,
                      list(a.method_numbers) or None, a.default_method) for a in antennas],
                    [(a["name"], a["display_name"], a["type"], a["code"], a["rinex_name"], a["methods"],
                      a["default"]) for a in listed])

    def test_attributes_and_methods_equal_the_command(self):
        for antenna in self.catalogue.antennas():
            with self.subTest(antenna=antenna.name):
                shown = self.command("show", antenna.name)
                attributes = shown["attributes"]
                for key in gnssant.ATTRIBUTES:
                    expected = attributes[key.lower()]
                    if key == "RINEXName":
                        self.assertEqual(antenna.rinex_names, expected)
                        self.assertEqual(antenna.RINEXName, antenna.rinex_names[0])
                    else:
                        self.assertEqual(antenna[key], expected, key)
                        self.assertEqual(getattr(antenna, key), expected, key)
                self.assertEqual(antenna.database, attributes["database"])
                self.assertEqual(
                    [(m.number, m.kind, round(m.radius, 5), round(m.vertical_offset, 5), round(m.slant_offset, 5),
                      m.description) for m in antenna.all_methods],
                    [(m["method"], m["kind"], m["radius"], m["vertical_offset"], m["slant_offset"],
                      m["description"]) for m in shown["methods"]])
                self.assertEqual([tuple(c) for c in antenna.calibrations],
                                 [(c["model"], c["file"], c["active"]) for c in shown["calibrations"]])

    def test_antenna_by_each_selector(self):
        for selector in ({"name": "trm57971.00"}, {"type": 20}, {"code": "Z2"}, {"rinex": "TRM57971.00     NONE"}):
            with self.subTest(selector=selector):
                antenna = self.catalogue.antenna(**selector)
                self.assertEqual((antenna.name.upper(), antenna.type, antenna.display_name),
                                 ("TRM57971.00", 20, "Trimble Zephyr Geodetic 2"))
                self.assertEqual(antenna.method_numbers, (0, 1))
        self.assertIn("LEIGS15", self.catalogue)
        self.assertEqual(self.catalogue["LEIGS15"], self.catalogue.antenna(code="LG"))

    def test_lookups_that_fail_raise_the_class_of_their_status(self):
        cases = [
            (lambda: self.catalogue.antenna("NOSUCH"), gnssant.NotFoundError, gnssant.ANT_E_NO_ANTENNA,
             'antenna "NOSUCH" not found'),
            (lambda: self.catalogue.antenna(type=999), gnssant.NotFoundError, gnssant.ANT_E_NO_ANTENNA,
             "type code 999"),
            (lambda: self.catalogue.antenna(code="QQ"), gnssant.NotFoundError, gnssant.ANT_E_NO_ANTENNA,
             'the code "QQ"'),
            (lambda: self.catalogue.antenna("Leica"), gnssant.NotFoundError, gnssant.ANT_E_NO_ANTENNA,
             '"Leica" is a group'),
            (lambda: self.catalogue.antenna(type=70000), gnssant.ArgumentError, gnssant.ANT_E_ARGUMENT,
             "type code must be"),
            (lambda: self.catalogue.antenna(), gnssant.ArgumentError, gnssant.ANT_E_ARGUMENT, "one of name"),
            (lambda: self.catalogue.antennas("Nobody"), gnssant.NotFoundError, gnssant.ANT_E_NO_GROUP,
             'group "Nobody" not found'),
            (lambda: self.catalogue["LEIGS15"].method(7), gnssant.MethodError, gnssant.ANT_E_METHOD,
             "no measurement method 7"),
            (lambda: self.catalogue["LEIGS15"].offset(3), gnssant.ArgumentError, gnssant.ANT_E_ARGUMENT, "frequency"),
            (lambda: self.catalogue["LEIGS15"]["Colour"], KeyError, None, "Colour"),
        ]
        for call, kind, status, words in cases:
            with self.subTest(words=words):
                with self.assertRaises(kind) as raised:
                    call()
                self.assertIn(words, str(raised.exception))
                if status is not None:
                    self.assertEqual(raised.exception.status, status)
                    self.assertTrue(str(raised.exception).endswith("(status %d)" % status))
        self.assertTrue(issubclass(gnssant.NotFoundError, LookupError))
        self.assertTrue(issubclass(gnssant.ArgumentError, ValueError))

    def test_database_information(self):
        shown = self.command("info")
        info = self.catalogue.info()
        main = shown["main_database"]
        self.assertEqual((info.path, info.version, info.language, info.comment, self.catalogue.read_only),
                         (main["path"], main["version"], main["language"], main["comment"], main["read_only"]))
        self.assertEqual([(s.model, s.name, s.description, s.active) for s in self.catalogue.sets()],
                         [(s["model"], s["name"], s["description"], s["active"])
                          for s in shown["phase_correction_sets"]])
        self.assertIsNone(self.catalogue.custom_info())

    def test_empty_texts_read_as_missing_as_the_command_shows_them(self):
        # Keys present without a text, in a database of their own: the library keeps
        # the file it read last for as long as the process runs.
        self.catalogue.close()
        text = self.ini().replace("Comment=gnssant example database", "Comment=\n;")
        text = text.replace("[LEIGS15]\n", "[LEIGS15]\nPartNumber=\nSerialNumber=\n")
        self.db = os.path.join(self.tmp, "blank")
        shutil.copytree(ARGS.examples, self.db)
        with open(os.path.join(self.db, "antenna.ini"), "w", encoding="latin-1") as f:
            f.write(text)
        self.catalogue = gnssant.open(self.db)
        antenna = self.catalogue.antenna("LEIGS15")
        shown = self.command("show", "LEIGS15")["attributes"]
        for key in ("PartNumber", "SerialNumber"):
            with self.subTest(key=key):
                self.assertIsNone(shown[key.lower()])
                self.assertEqual((antenna[key], getattr(antenna, key), antenna.attributes()[key],
                                  antenna.get(key, "unset")), (None, None, None, "unset"))
        self.assertEqual(antenna.DCName, "GS15")
        self.assertIsNone(self.command("info")["main_database"]["comment"])
        self.assertEqual((self.catalogue.info().comment, self.catalogue.info().version), (None, "1.0"))


class Lifecycle(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="gnssant-python-")
        self.db = os.path.join(self.tmp, "db")
        shutil.copytree(ARGS.examples, self.db)

    def tearDown(self):
        shutil.rmtree(self.tmp, ignore_errors=True)

    def test_one_catalogue_at_a_time_and_none_after_closing(self):
        with gnssant.open(self.db) as catalogue:
            antenna = catalogue.antenna("LEIGS15")
            with self.assertRaises(gnssant.StateError) as raised:
                gnssant.open(self.db)
            self.assertIn("open already", str(raised.exception))
        self.assertTrue(catalogue.closed)
        self.assertEqual(gnssant._library.library().ant_IsInitialized(), 0)
        for call in (catalogue.groups, lambda: antenna.offset(1), lambda: antenna.Name):
            with self.assertRaises(gnssant.StateError):
                call()
        with gnssant.open(self.db) as again:       # a closed one makes room for the next
            self.assertEqual(len(again.antennas()), 13)

    def test_interpreter_exits_cleanly_with_a_catalogue_never_closed(self):
        # As a notebook leaves it: the catalogue open, calibrations of both kinds
        # loaded, one edit made, and the interpreter ends without closing it.
        code = ("import gnssant\n"
                "c = gnssant.open(%r).__enter__()\n"
                "a = c.antenna('TRM57971.00')\n"
                "print(a.offset(1), a.pcv(30, 0, 1))\n"
                "c.model = 'REL'\n"
                "print(a.offset(1))\n"
                "a.set('Manufacturer', 'Trimble Navigation')\n" % self.db)
        env = dict(os.environ, PYTHONPATH=ARGS.package)
        for ending in ("", "import sys; sys.exit(0)\n", "import os; os._exit(0)\n"):
            with self.subTest(ending=ending):
                completed = run_python(code + ending, env)
                self.assertEqual(completed.returncode, 0, completed.stderr)
                self.assertEqual(completed.stderr, "")

    def test_missing_database(self):
        with self.assertRaises(gnssant.StateError) as raised:
            gnssant.open(os.path.join(self.tmp, "nowhere"))
        self.assertEqual(raised.exception.status, gnssant.ANT_E_STATE)
        self.assertRegex(str(raised.exception), r"no antenna database .*nowhere/antenna.ini.*"
                         + re.escape("(status %d)" % gnssant.ANT_E_STATE))
        with gnssant.open(self.db):                # a failed open leaves none open
            pass

    def test_custom_database_overlays_the_main_one_unless_left_out(self):
        path = os.path.join(os.environ["GNSSANT_CUSTOM_DIR"], "antenna.ini")
        with open(path, "w") as f:
            f.write("[AntDatabaseInfo]\nVersion=0.1\n[AntennaGroup]\nGroup1=Mine\n[Mine]\nName=My antennas\n"
                    "Ant1=MYANT\n[MYANT]\nName=My antenna\nType=100\nCharCode=MY\n"
                    "MeasMethod0=0.00000,0.10000,0.00000,\"Vertical to the top\"\n")
        try:
            with gnssant.open(self.db) as catalogue:
                mine = catalogue.antenna(code="MY")
                self.assertEqual((mine.name, mine.database, mine.reduce_height(1.0)), ("MYANT", "custom", 1.1))
                self.assertEqual(catalogue.custom_info().version, "0.1")
            with gnssant.open(self.db, custom=False) as catalogue:
                self.assertNotIn("MYANT", catalogue)
                self.assertEqual(len(catalogue.antennas()), 13)
        finally:
            os.remove(path)


if __name__ == "__main__":
    main()
