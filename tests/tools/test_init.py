#!/usr/bin/env python3
"""init: a new, empty catalogue of one's own, and the path from it to a catalogue
that finds every antenna of an ANTEX file."""

import os
import subprocess

from gnssant_case import (ARGS, GnssantCase, antex_block, antex_offsets, ini_items, main,
                          status_note)


class Init(GnssantCase):
    """A new catalogue: its sets, its empty group list, its information."""

    def test_a_new_catalogue_has_the_sets_and_nothing_else(self):
        folder = os.path.join(self.tmp, "mine", "catalogue")     # its parent is missing too
        run = self.run_plain("init", folder, "--set", "REL", "--set", "NGS,r", "--set", "rel")
        self.assertEqual(run.rc, 0, run.err)
        self.assertIn("next: gnssant import FILE.atx --db " + folder, run.out)
        with open(os.path.join(folder, "antenna.ini")) as f:
            items = ini_items(f.read())
        self.assertEqual([v for s, k, v in items if s == "PhaseCorrTables"],
                         ["Set1", 'IFE,PhaseCorrIFE,"Absolute calibrations (ANTEX)"',
                          'REL,PhaseCorrREL,"Relative calibrations (ANTEX or phase table files)"',
                          'NGS,PhaseCorrNGS,"Relative calibrations (ANTEX or phase table files)"'])
        info = self.run_plain("info", "--db", folder, "--format", "json").json()
        self.assertEqual([(s["model"], s["active"]) for s in info["phase_correction_sets"]],
                         [("IFE", True), ("REL", False), ("NGS", False)])
        self.assertEqual(info["main_database"]["version"], "1.0")
        groups = self.run_plain("groups", "--db", folder, "--format", "json")
        self.assertEqual((groups.rc, groups.json()), (0, []))

    def test_refusals(self):
        self.assertEqual(self.run_plain("init", os.path.join(self.tmp, "taken")).rc, 0)
        for args, rc, message in (
                (["init", self.db], 1, r'holds a catalogue already \(antenna.ini\): nothing is changed '
                 + status_note("ANT_E_IN_USE").replace("(", r"\(").replace(")", r"\)")),
                (["init", os.path.join(self.tmp, "taken")], 1, r"holds a catalogue already"),
                (["init", os.path.join(self.tmp, "x"), "--set", "NGS,A"], 2,
                 r"only the model IFE takes absolute calibrations"),
                (["init", os.path.join(self.tmp, "x"), "--set", "IFE,R"], 2, r"the model IFE takes absolute"),
                (["init", os.path.join(self.tmp, "x"), "--set", "REL,X"], 2, r"the PCV type is A .* or R"),
                (["init", os.path.join(self.tmp, "x"), "--set", "A,B,C"], 2, r"the PCV type is A"),
                (["init", os.path.join(self.tmp, "x"), "--set", "TWO WORDS"], 2, r"a model has 1 to 20"),
                (["init"], 2, r"missing FOLDER")):
            with self.subTest(args=args):
                before = self.ini()
                run = self.run_plain(*args)
                self.assertEqual(run.rc, rc, run.err)
                self.assertRegex(run.err, message)
                self.assertEqual(self.ini(), before)
                self.assertFalse(os.path.exists(os.path.join(self.tmp, "x")))

    def test_of_inits_at_the_same_moment_one_makes_the_catalogue(self):
        for round_ in range(5):
            folder = os.path.join(self.tmp, "race%d" % round_)
            runs = [subprocess.Popen([ARGS.gnssant, "init", folder], env=self.env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.PIPE, text=True) for _ in range(6)]
            results = [(run.wait(timeout=60), run.stderr.read()) for run in runs]
            for run in runs:
                run.stderr.close()
            with self.subTest(round=round_):
                self.assertEqual(sorted(rc for rc, _ in results), [0, 1, 1, 1, 1, 1], results)
                for rc, err in results:
                    if rc:
                        self.assertIn("holds a catalogue already", err)
                self.assertEqual(sorted(os.listdir(folder)), ["antenna.ini"], "no temporary file is left")

    def test_init_then_import_then_every_entry_is_found(self):
        folder = os.path.join(self.tmp, "own")
        self.assertEqual(self.run_plain("init", folder).rc, 0)
        excerpt = os.path.join(ARGS.examples, "igs05_excerpt.atx")
        run = self.run_plain("import", excerpt, "--db", folder, "--format", "json")
        self.assertEqual(run.rc, 0, run.err)
        self.assertIn("created group Imported for the imported antennas", run.err)
        self.assertEqual({(d["action"], d["calibration"]) for d in run.json()}, {("created", "imported")})
        for entry in run.json():
            with self.subTest(entry=entry["rinex_name"]):
                found = self.run_plain("offset", "--rinex", entry["rinex_name"], "--db", folder, "--freq", "1",
                                       "--format", "json")
                self.assertEqual((found.rc, found.err), (0, ""))
                up = found.json()[0]["up"]
                self.assertEqual(round(up * 1000, 2), antex_offsets(antex_block(excerpt, entry["rinex_name"]))[2])


if __name__ == "__main__":
    main()
