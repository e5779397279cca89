#!/usr/bin/env python3
"""Failures: one line on standard error with the status, and the exit status."""

import os
import subprocess

from gnssant_case import ARGS, GnssantCase, ini_items, main, status_pattern


class Failures(GnssantCase):
    """Each kind of failure: one line on standard error, with the status, and a non-zero exit."""

    # The command line, the exit status, what the message says and the status
    # it ends with (none for a command line that cannot be used).
    CASES = [
        (["show", "NOPE"], 1, r'antenna "NOPE" not found', "ANT_E_NO_ANTENNA"),
        (["show", "--type", "999"], 1, r"no antenna has the type code 999", "ANT_E_NO_ANTENNA"),
        (["show", "--code", "QQ"], 1, r'no antenna has the code "QQ"', "ANT_E_NO_ANTENNA"),
        (["show", "--rinex", "NOPE            NONE"], 1, r"no antenna has the RINEX name .*", "ANT_E_NO_ANTENNA"),
        (["list", "Nope"], 1, r'group "Nope" not found', "ANT_E_NO_GROUP"),
        (["delete-group", "Reference"], 1, r'group "Reference" is read-only', "ANT_E_READ_ONLY"),
        (["add", "NOV702GG", "Reference"], 1, r'group "Reference" is read-only', "ANT_E_READ_ONLY"),
        (["delete-antenna", "LEIAT504GG"], 1, r"listed by a read-only group", "ANT_E_READ_ONLY"),
        (["delete-method", "LEIAT504GG", "0"], 1, r"listed by a read-only group", "ANT_E_READ_ONLY"),
        (["set", "LEIAT504GG", "Type", "7"], 1, r"Type cannot be changed", "ANT_E_READ_ONLY"),
        (["set", "NOV702GG", "CharCode", "la"], 1, r'"la" belongs to another antenna', "ANT_E_IN_USE"),
        (["create-antenna", "NOV702GG"], 1, r'antenna "NOV702GG" exists already', "ANT_E_IN_USE"),
        (["set", "NOV702GG", "Freq", "3"], 1, r"Freq takes 1 or 2.*", "ANT_E_ARGUMENT"),
        (["height", "NOV702GG", "1.0", "--method", "5"], 1, r"has no measurement method 5", "ANT_E_METHOD"),
        (["height", "LEIAX1202GG", "0.05", "--method", "1"], 1, r"cannot be reduced.*", "ANT_E_HEIGHT"),
        (["offset", "LEIGS15", "--model", "REL"], 1, r"no calibration file in the active set.*", "ANT_E_ABSENT"),
        (["set", "LEIGS15", "PhaseCorrIFE", "missing.atx"], 1, r"cannot be opened", "ANT_E_CALIBRATION"),
        (["info", "--model", "NGS"], 1, r'no phase-correction set has the model "NGS"', "ANT_E_ABSENT"),
        (["remove", "NOV702GG", "Leica"], 1, r'"NOV702GG" is not listed in group "Leica"', "ANT_E_NO_ANTENNA"),
        (["frobnicate"], 2, r'unknown command "frobnicate"', None),
        (["show"], 2, r"missing ANTENNA", None),
        (["height", "NOV702GG", "high"], 2, r"HEIGHT must be a number", None),
        (["list", "--format", "xml"], 2, r"--format takes table, csv or json", None),
        (["groups", "--elev", "5"], 2, r"--elev does not belong to this command", None),
        (["pcv", "NOV702GG"], 2, r"give --elev E and --az A, or --grid", None),
        (["plot", "NOV702GG"], 2, r"missing -o FILE.svg", None),
        (["list", "--bogus"], 2, r"unknown option '--bogus'", None),
        (["height", "--type", "10", "-"], 2, r"with - each line names its antenna", None),
        (["import", "examples.atx", "--set", "IFE", "--model", "REL"], 2, r"--set and --model name different sets", None),
        (["create-group", "bad]name"], 2, r"holds one of the characters", None),
        # Every section of the file reads like an antenna's or a group's to the
        # library: a group, an antenna and the file's own sections are not
        # taken for one another, or deleting one would delete the other.
        (["delete-antenna", "Leica"], 1, r'"Leica" is a group, not an antenna', "ANT_E_NO_ANTENNA"),
        (["delete-antenna", "PhaseCorrTables"], 1, r'"PhaseCorrTables" is .*, not an antenna', "ANT_E_NO_ANTENNA"),
        (["delete-antenna", "ife"], 1, r'"ife" is .*model.*, not an antenna', "ANT_E_NO_ANTENNA"),
        (["set", "AntennaGroup", "Name", "x"], 1, r"not an antenna", "ANT_E_NO_ANTENNA"),
        (["create-method", "Others"], 1, r'"Others" is a group, not an antenna', "ANT_E_NO_ANTENNA"),
        (["delete-group", "NOV702GG"], 1, r'group "NOV702GG" not found', "ANT_E_NO_GROUP"),
        (["delete-group", "PhaseCorrTables"], 1, r'group "PhaseCorrTables" not found', "ANT_E_NO_GROUP"),
        (["add", "NOV702GG", "TRM57971.00"], 1, r'group "TRM57971.00" not found', "ANT_E_NO_GROUP"),
        (["remove", "NOV702GG", "AntDatabaseInfo"], 1, r'group "AntDatabaseInfo" not found', "ANT_E_NO_GROUP"),
        (["list", "NOV702GG"], 1, r'group "NOV702GG" not found', "ANT_E_NO_GROUP"),
        (["create-group", "nov702gg"], 1, r'"nov702gg" is already an antenna', "ANT_E_IN_USE"),
        (["create-group", "AntDatabaseInfo"], 1, r'"AntDatabaseInfo" is already .*', "ANT_E_IN_USE"),
        # Refused before the antenna is created, not after.
        (["create-antenna", "MYANT", "--group", "Reference"], 1, r'group "Reference" is read-only', "ANT_E_READ_ONLY"),
    ]

    def test_each_kind_of_failure(self):
        before = ini_items(self.ini())
        for args, rc, message, status in self.CASES:
            with self.subTest(args=args):
                run = self.gnssant(*args)
                self.assertEqual(run.rc, rc, run.err)
                self.assertEqual(run.out, "")
                self.assertEqual(len(run.err.strip().split("\n")), 1, run.err)
                self.assertRegex(run.err, message if status is None else message + " " + status_pattern(status))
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
                                  r'can read: .* ' + status_pattern("ANT_E_CALIBRATION"))

    def test_calibration_without_grid(self):
        with open(os.path.join(self.db, "offsets.tbl"), "w") as f:
            f.write("; offsets only\nL1NominalOffset = 1.5 -0.4 62.3 ; north east up\nAZ = 0\n")
        self.ok("set", "LEIGS15", "PhaseCorrIFE", "offsets.tbl")
        # L2, which the calibration lacks, shows as missing, never as 0.
        offsets = self.ok("offset", "LEIGS15", "--format", "json").json()
        self.assertEqual(offsets, [{"frequency": "L1", "north": 0.0015, "east": -0.0004, "up": 0.0623},
                                   {"frequency": "L2", "north": None, "east": None, "up": None}])
        variation = self.ok("pcv", "LEIGS15", "--elev", "30", "--az", "10", "--format", "json").json()
        self.assertEqual([(v["frequency"], v["variation"]) for v in variation], [("L1", 0.0), ("L2", None)])
        for args in (["pcv", "LEIGS15", "--grid"], ["plot", "LEIGS15", "-o", os.path.join(self.tmp, "x.svg")]):
            run = self.gnssant(*args)
            self.assertEqual(run.rc, 1)
            self.assertRegex(run.err, r"has no variation grid: its calibration gives offsets only "
                                      + status_pattern("ANT_E_CALIBRATION"))
        self.assertFalse(os.path.exists(os.path.join(self.tmp, "x.svg")))

    def test_entry_of_a_missing_antenna_is_reported_and_passed_over(self):
        text = self.ini().replace("Ant1=NOV702GG\n", "Ant1=NOV702GG\nAnt2=GHOST,0,default=0\n")
        text = text.replace("Ant2=ASH701945E_M\nAnt3=AOAD/M_T", "Ant3=ASH701945E_M\nAnt4=AOAD/M_T")
        with open(os.path.join(self.db, "antenna.ini"), "w", encoding="latin-1") as f:
            f.write(text)
        run = self.gnssant("list", "Others", "--format", "json")
        self.assertEqual(run.rc, 0)
        self.assertEqual([a["name"] for a in run.json()], ["NOV702GG", "ASH701945E_M", "AOAD/M_T"])
        self.assertRegex(run.err, r'warning: cannot read the entry for antenna "GHOST".* '
                                  + status_pattern("ANT_E_NO_ANTENNA"))

    def test_output_that_cannot_be_written(self):
        if not os.path.exists("/dev/full"):
            self.skipTest("no /dev/full")
        for args in (["list"], ["show", "NOV702GG", "--format", "json"], ["plot", "NOV702GG", "-o", "-"]):
            with self.subTest(args=args), open("/dev/full", "w") as full:
                completed = subprocess.run([ARGS.gnssant] + args + ["--db", self.db], stdout=full,
                                           stderr=subprocess.PIPE, text=True, env=self.env, timeout=120)
                self.assertEqual(completed.returncode, 1)
                self.assertRegex(completed.stderr, r"^gnssant: cannot write .*\n$")

    def test_missing_database(self):
        run = self.run_plain("list", "--db", os.path.join(self.tmp, "nowhere"))
        self.assertEqual(run.rc, 1)
        self.assertRegex(run.err, r"no antenna database .*nowhere/antenna.ini.* " + status_pattern("ANT_E_STATE"))

    def test_read_only_database_file(self):
        path = os.path.join(self.db, "antenna.ini")
        os.chmod(path, 0o444)
        self.assertIs(self.ok("info", "--format", "json").json()["main_database"]["read_only"], True)
        run = self.gnssant("create-group", "Survey")
        self.assertEqual(run.rc, 1)
        self.assertRegex(run.err, r"could not be written " + status_pattern("ANT_E_WRITE"))
        os.chmod(path, 0o644)
        self.assertNotIn("Survey", self.ini())


if __name__ == "__main__":
    main()
