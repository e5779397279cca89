#!/usr/bin/env python3
"""satellite: the satellite antenna entry valid at an epoch, its offsets and nadir variations
against the file, --nadir, --list, --atx, the satellite file that set and import name, and what
an epoch no entry holds says."""

import os
import shutil

from gnssant_case import ARGS, GnssantCase, main, status_pattern

SATELLITES = "igs05_satellites.atx"


def read_satellites(path):
    """The satellite entries of an ANTEX file: dicts of code, svn, valid from/until (texts as the
    file has them), offsets and NOAZI rows in mm by frequency code."""
    entries, entry, code = [], None, None
    with open(path) as f:
        for line in f.read().split("\n"):
            label = line[60:].strip()
            if label == "TYPE / SERIAL NO" and line[40:50].strip():
                entry = {"code": line[20:23], "svn": line[40:50].strip(), "from": None, "until": None,
                         "offsets": {}, "rows": {}}
                entries.append(entry)
            elif entry is None:
                continue
            elif label in ("VALID FROM", "VALID UNTIL"):
                entry["from" if label == "VALID FROM" else "until"] = line[:43].split()
            elif label == "START OF FREQUENCY":
                code = line[3:6]
            elif label == "NORTH / EAST / UP":
                entry["offsets"][code] = [float(v) for v in line[:30].split()]
            elif line.startswith("   NOAZI"):
                entry["rows"][code] = [float(line[k:k + 8]) for k in range(8, len(line.rstrip()), 8)]
            elif label == "END OF ANTENNA":
                entry = None
    return entries


class Satellite(GnssantCase):
    def setUp(self):
        super().setUp()
        self.entries = read_satellites(os.path.join(self.db, SATELLITES))

    def entry(self, svn, code=None):
        return next(e for e in self.entries if e["svn"] == svn and code in (None, e["code"]))

    def test_each_satellite_at_its_epoch_with_the_files_offsets_and_rows(self):
        cases = [("G01", "2000-01-01T00:00:00", "G032", "G01"), ("G01", "2008-12-01", "G037", "G01"),
                 ("G01", "2009-03-24T00:00:00", "G049", "G01"), ("G01", "2100-01-01T12:00:00", "G049", "G01"),
                 ("G037", "2000-01-01", "G037", "G07"), ("g05", "54900.5", "G035", "G05"),
                 ("R01", "2010-01-01", "R730", "R01")]
        for satellite, epoch, svn, code in cases:
            with self.subTest(satellite=satellite, epoch=epoch):
                shown = self.ok("satellite", satellite, "--epoch", epoch, "--format", "json").json()
                entry = self.entry(svn, code)
                record = shown["satellite_antenna"]
                self.assertEqual((record["svn"], record["satellite"]), (svn, entry["code"]))
                codes = list(entry["offsets"])
                self.assertEqual(record["frequencies"], " ".join(codes))
                self.assertEqual(record["valid_until"] is None, entry["until"] is None)
                offsets = {o["frequency"]: [o["x"], o["y"], o["z"]] for o in shown["offsets_in_the_body_frame_m"]}
                for code in codes:
                    self.assertEqual(offsets[code], [v / 1000.0 for v in entry["offsets"][code]])
                    rows = [r[code.lower()] for r in shown["nadir_variations_mm"]]
                    self.assertEqual(rows, entry["rows"][code])
                self.assertEqual([r["nadir"] for r in shown["nadir_variations_mm"]],
                                 [float(n) for n in range(15)])

    def test_variation_at_a_nadir_angle_is_linear_between_nodes_and_clamped(self):
        row = self.entry("G050")["rows"]["G01"]
        cases = [("0", row[0]), ("3", row[3]), ("2.5", (row[2] + row[3]) / 2), ("13.75", row[13] + 0.75 * (row[14] - row[13])),
                 ("-4", row[0]), ("17", row[14]), ("90", row[14])]
        for nadir, expected in cases:
            with self.subTest(nadir=nadir):
                run = self.ok("satellite", "G05", "--epoch", "2012-06-01", "--nadir", nadir, "--freq", "G01",
                              "--format", "json")
                values = run.json()
                self.assertEqual(len(values), 1)
                self.assertAlmostEqual(values[0]["variation"], expected / 1000.0, places=9)

    def test_list_gives_every_entry_with_its_interval(self):
        listed = self.ok("satellite", "G01", "--list", "--format", "json").json()
        self.assertEqual([e["svn"] for e in listed], ["G032", "G037", "G049"])
        self.assertEqual(listed[0]["valid_until"], "2008-10-16T23:59:59.9999999")
        self.assertEqual(listed[2]["valid_from"], "2009-03-24T00:00:00.0000000")
        self.assertIsNone(listed[2]["valid_until"])
        by_svn = self.ok("satellite", "G037", "--list", "--format", "csv").csv()
        self.assertEqual([e["satellite"] for e in by_svn], ["G01", "G07"])

    def test_an_epoch_no_entry_holds_and_other_failures(self):
        cases = [
            (["G01", "--epoch", "1990-01-01"], 1, r"no entry of satellite \"G01\".* is valid at 1990-01-01T00:00:00.*"
                                                 + status_pattern("ANT_E_NOT_VALID")),
            (["G01", "--epoch", "2009-02-01T12:00"], 1, status_pattern("ANT_E_NOT_VALID")),
            (["E11", "--epoch", "2009-02-01"], 1, r"has no satellite \"E11\""),
            (["G01", "--epoch", "2000-01-01", "--freq", "E05"], 1, status_pattern("ANT_E_ABSENT")),
            (["G01", "--epoch", "2009-02-30"], 2, r"--epoch takes"),
            (["G01", "--epoch", "yesterday"], 2, r"--epoch takes"),
            (["G01", "--az", "10"], 2, r"--az goes with --nadir"),
            (["G01", "--list", "--epoch", "2000-01-01"], 2, r"--list takes no"),
            (["G01", "--atx", os.path.join("no", "such.atx")], 1, status_pattern("ANT_E_CALIBRATION")),
        ]
        for args, rc, message in cases:
            with self.subTest(args=args):
                run = self.gnssant("satellite", *args)
                self.assertEqual(run.rc, rc, run.err)
                self.assertRegex(run.err, message)

    def test_atx_names_the_file_and_set_names_the_active_sets(self):
        elsewhere = os.path.join(self.tmp, "elsewhere.atx")
        shutil.move(os.path.join(self.db, SATELLITES), elsewhere)
        self.assertEqual(self.ok("info", "--format", "json").json()["satellite_antennas"]["file"], SATELLITES)
        self.ok("set", "--satellite-file", "")
        self.assertNotIn("SatelliteFile", self.ini())
        self.assertIsNone(self.ok("info", "--format", "json").json()["satellite_antennas"]["file"])
        run = self.gnssant("satellite", "G05")
        self.assertEqual(run.rc, 1)
        self.assertRegex(run.err, r"names no satellite file .*--satellite-file")
        by_path = self.ok("satellite", "G05", "--epoch", "2010-01-01", "--atx", elsewhere, "--format", "json")
        self.assertEqual(by_path.json()["satellite_antenna"]["svn"], "G050")
        shutil.copy(elsewhere, os.path.join(self.db, "mine.atx"))
        self.ok("set", "--satellite-file", "mine.atx")
        self.assertIn("[IFE]\nDescription=IGS05 absolute calibrations, excerpt of igs05.atx\nSatelliteFile=mine.atx",
                      self.ini())
        self.assertIn("satellite antennas:\nfile:  mine.atx", self.ok("info").out)
        by_key = self.ok("satellite", "G05", "--epoch", "2010-01-01", "--format", "json")
        self.assertEqual(by_key.json(), by_path.json())
        self.assertEqual(self.gnssant("set", "--satellite-file", "x.atx", "extra").rc, 2)

    def test_import_of_a_file_with_satellites_records_it(self):
        fresh = os.path.join(self.tmp, "fresh")
        os.makedirs(fresh)
        with open(os.path.join(fresh, "antenna.ini"), "w") as f:
            f.write("[AntennaGroup]\nGroup1=Imported\n[Imported]\nName=Imported antennas\n"
                    "[PhaseCorrTables]\nActive=Set1\nSet1=IFE,PhaseCorrIFE\n")
        run = self.run_plain("import", os.path.join(ARGS.examples, SATELLITES), "--db", fresh)
        self.assertEqual(run.rc, 0, run.err)
        self.assertIn("the set's satellite file is now %s (9 satellite antennas)" % SATELLITES, run.err)
        with open(os.path.join(fresh, "antenna.ini")) as f:
            self.assertIn("[IFE]\nSatelliteFile=%s" % SATELLITES, f.read())
        shown = self.run_plain("satellite", "R01", "--epoch", "2005-01-01", "--db", fresh, "--format", "json")
        self.assertEqual(shown.json()["satellite_antenna"]["svn"], "R796")
        # A file of receiver antennas alone leaves the key as it was.
        run = self.run_plain("import", os.path.join(ARGS.examples, "igs05_excerpt.atx"), "--db", fresh)
        self.assertEqual(run.rc, 0, run.err)
        with open(os.path.join(fresh, "antenna.ini")) as f:
            self.assertIn("SatelliteFile=%s" % SATELLITES, f.read())


if __name__ == "__main__":
    main()
