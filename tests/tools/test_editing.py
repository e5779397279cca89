#!/usr/bin/env python3
"""The editing commands: groups, antennas, entries, attributes and methods."""

import os

from gnssant_case import GnssantCase, main


class Editing(GnssantCase):
    def test_groups_come_and_go(self):
        self.assertIn("created group Survey", self.ok("create-group", "Survey").out)
        self.assertIn("exists already", self.ok("create-group", "survey").out)
        names = [g["group"] for g in self.ok("groups", "--format", "json").json()]
        self.assertEqual(names[-1], "Survey")
        self.ok("delete-group", "Survey")
        self.assertNotIn("Survey", self.ini())

    def test_antennas_created_one_after_the_other_in_no_group_get_their_own_codes(self):
        # Each run starts afresh: the second must count the first, which no group lists yet.
        codes = [self.ok("create-antenna", name, "--format", "json").json()[0]["value"]
                 for name in ("FIRST", "SECOND", "THIRD")]
        self.assertEqual(codes, [61, 62, 63])
        for code in codes:
            self.assertEqual(self.ini().count("\nType=%d\n" % code), 1)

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

    def test_no_edit_leaves_a_lock_file(self):
        lock = os.path.join(self.db, "antenna.ini.lock")
        for args in (["delete-group", "Reference"], ["delete-antenna", "LEIAT504GG"],
                     ["create-group", "Leica"], ["set", "NOSUCH", "Name", "x"]):
            with self.subTest(args=args):
                self.gnssant(*args)
                self.assertFalse(os.path.exists(lock), "a refused edit or one without a change")
        self.ok("create-group", "Mine")
        self.assertFalse(os.path.exists(lock), "a save locks the database file itself, with no lock file")


if __name__ == "__main__":
    main()
