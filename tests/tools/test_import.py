#!/usr/bin/env python3
"""import: antennas from the receiver antennas of an ANTEX file."""

import os
import shutil

from gnssant_case import (ARGS, GnssantCase, antex_block, antex_entry, antex_header,
                          main, status_note, status_pattern, write_lines)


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


class Import(GnssantCase):
    """Catalogue entries from the receiver antennas of an ANTEX file."""

    def excerpt(self):
        return os.path.join(ARGS.examples, "igs05_excerpt.atx")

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
        path = os.path.join(ARGS.examples, os.pardir, os.pardir, "shared", "data", "igs05.atx")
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
        self.assertIn("does not load %s: see 'gnssant check LEIGS15'" % status_note("ANT_E_CALIBRATION"),
                      updated[0]["message"])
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
        self.assertRegex(run.err, r"^gnssant: the database cannot be written: nothing is imported "
                         + status_pattern("ANT_E_WRITE") + r"\n$")
        os.chmod(os.path.join(self.db, "antenna.ini"), 0o644)
        self.assertEqual(self.gnssant("import", relative, "--set", "REL", "--antenna", "LEIGS15").rc, 0)


if __name__ == "__main__":
    main()
