#!/usr/bin/env python3
"""Every frequency of a calibration: --freq with any code and the ionosphere-free
combination, the line-of-sight correction, the frequencies show lists, L2 of a
single-frequency calibration printed as missing, and what an unusable frequency says."""

import json
import math
import os
import shutil

from gnssant_case import GnssantCase, main, status_pattern

# The IGS20 calibration of TRM57971.00 NONE with 25 frequency blocks.
IGS20 = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "calibration",
                     "ngs20_TRM57971.00_NONE.atx")


def read_blocks(path):
    """The frequency blocks of the file's one entry: code -> (offsets in mm, rows by azimuth
    of values by zenith), RMS blocks left out; and the codes in file order."""
    blocks, order, code, rms = {}, [], None, False
    with open(path) as f:
        for line in f.read().split("\n"):
            label = line[60:].strip()
            if label == "START OF FREQ RMS":
                rms = True
            elif label == "END OF FREQ RMS":
                rms = False
            elif rms:
                continue
            elif label == "START OF FREQUENCY":
                code = line[3:6]
                order.append(code)
                blocks[code] = ([], [])
            elif label == "NORTH / EAST / UP":
                blocks[code][0].extend(float(v) for v in line.split()[:3])
            elif label == "END OF FREQUENCY":
                code = None
            elif code and line[:8].strip() and not line.startswith("   NOAZI"):
                blocks[code][1].append([float(line[k:k + 8]) for k in range(8, len(line), 8)])
    return blocks, order


class Frequencies(GnssantCase):
    def setUp(self):
        super().setUp()
        shutil.copy(IGS20, os.path.join(self.db, "igs20.atx"))
        self.ok("set", "TRM57971.00", "PhaseCorrIFE", "igs20.atx")
        self.blocks, self.order = read_blocks(IGS20)

    def single_frequency_file(self):
        """The entry with its G01 block alone: a single-frequency calibration."""
        with open(IGS20) as f:
            lines = f.read().split("\n")
        kept, inside = [], None
        for line in lines:
            label = line[60:].strip()
            if label in ("START OF FREQUENCY", "START OF FREQ RMS"):
                inside = line[3:6]
            if inside in (None, "G01"):
                kept.append(line.replace("    25   ", "     1   ") if label == "# OF FREQUENCIES" else line)
            if label in ("END OF FREQUENCY", "END OF FREQ RMS"):
                inside = None
        with open(os.path.join(self.db, "single.atx"), "w") as f:
            f.write("\n".join(kept))
        self.ok("set", "TRM57971.00", "PhaseCorrIFE", "single.atx")

    def test_show_lists_the_calibrated_frequencies(self):
        shown = self.ok("show", "TRM57971.00", "--format", "json").json()["calibrated_frequencies"]
        self.assertEqual([f["frequency"] for f in shown], self.order)
        served = {f["frequency"]: f["serves_as"] for f in shown if f["serves_as"]}
        self.assertEqual(served, {"G01": "L1", "G02": "L2"})
        carriers = {f["frequency"]: f["carrier_mhz"] for f in shown}
        self.assertEqual((carriers["G01"], carriers["E05"], carriers["C02"]), (1575.42, 1176.45, 1561.098))

    def test_any_code_for_offsets_variations_grids_and_plots(self):
        for code in ("E05", "c07", "R04", "I05"):
            with self.subTest(code=code):
                name = code.upper()
                neu, rows = self.blocks[name]
                [offset] = self.ok("offset", "TRM57971.00", "--freq", code, "--format", "json").json()
                self.assertEqual(offset["frequency"], name)
                for axis, mm in zip(("north", "east", "up"), neu):
                    self.assertAlmostEqual(offset[axis], mm / 1000, places=9)
                # A grid node: azimuth 10 is the third row, elevation 30 zenith 60.
                [pcv] = self.ok("pcv", "TRM57971.00", "--elev", "30", "--az", "10", "--freq", code,
                                "--format", "json").json()
                self.assertAlmostEqual(pcv["variation"], rows[2][12] / 1000, delta=1e-9)
                [grid] = self.ok("pcv", "TRM57971.00", "--grid", "--freq", code, "--format", "json").json()
                self.assertEqual(grid["frequency"], name)
                # The grid rows run by rising elevation: row i is zenith 90 - 5 i.
                self.assertEqual([row[10] for row in grid["values"]], [v for v in reversed(rows[10])])
                out = os.path.join(self.tmp, "plot.svg")
                run = self.ok("plot", "TRM57971.00", "--freq", code, "-o", out)
                self.assertIn(name + " phase-centre variation", run.out)

    def test_the_ionosphere_free_combination(self):
        shown = self.ok("show", "TRM57971.00", "--format", "json").json()["calibrated_frequencies"]
        carriers = {f["frequency"]: f["carrier_mhz"] for f in shown}
        for first, second in (("G01", "G02"), ("E01", "E05")):
            with self.subTest(pair=first + "+" + second):
                f1, f2 = carriers[first] ** 2, carriers[second] ** 2
                rows = {}
                for freq in (first, second, "IF:%s+%s" % (first, second)):
                    [rows[freq]] = self.ok("offset", "TRM57971.00", "--freq", freq, "--format", "json").json()
                    [pcv] = self.ok("pcv", "TRM57971.00", "--elev", "40", "--az", "77", "--freq", freq,
                                    "--format", "json").json()
                    rows[freq]["variation"] = pcv["variation"]
                combined = rows["IF:%s+%s" % (first, second)]
                self.assertEqual(combined["frequency"], "IF:%s+%s" % (first, second))
                for key in ("north", "east", "up", "variation"):
                    expected = (f1 * rows[first][key] - f2 * rows[second][key]) / (f1 - f2)
                    # The single values are printed rounded: the combination of the rounded ones.
                    self.assertAlmostEqual(combined[key], expected, delta=3e-5)

    def test_the_line_of_sight_correction(self):
        for freq in ("1", "E05", "IF:G01+G02"):
            for elevation, azimuth in ((90, 0), (0, 0), (30, 45), (45, 135), (60, 225), (15, 315)):
                with self.subTest(freq=freq, direction=(elevation, azimuth)):
                    [offset] = self.ok("offset", "TRM57971.00", "--freq", freq, "--format", "json").json()
                    [pcv] = self.ok("pcv", "TRM57971.00", "--elev", str(elevation), "--az", str(azimuth),
                                    "--freq", freq, "--format", "json").json()
                    [correction] = self.ok("correction", "TRM57971.00", "--elev", str(elevation), "--az",
                                           str(azimuth), "--freq", freq, "--format", "json").json()
                    e, a = math.radians(elevation), math.radians(azimuth)
                    unit = (math.cos(e) * math.cos(a), math.cos(e) * math.sin(a), math.sin(e))
                    expected = -sum(u * offset[k] for u, k in zip(unit, ("north", "east", "up"))) + \
                        pcv["variation"]
                    self.assertAlmostEqual(correction["correction"], expected, delta=2e-5)
        rows = self.ok("correction", "TRM57971.00", "--elev", "30", "--az", "45", "--format", "json").json()
        self.assertEqual([r["frequency"] for r in rows], ["L1", "L2"])

    def test_batch_forms_give_what_single_requests_give(self):
        stdin = "30 45\n12.5 200 E05\n80 359 IF:G01+G02\n"
        for command in ("pcv", "correction"):
            with self.subTest(command=command):
                run = self.gnssant(command, "TRM57971.00", "-", "--format", "json", stdin=stdin)
                self.assertEqual(run.rc, 0, run.err)
                results = [json.loads(line) for line in run.out.splitlines()]
                single = []
                for line in stdin.splitlines():
                    words = line.split()
                    extra = ["--freq", words[2]] if len(words) > 2 else []
                    single += self.ok(command, "TRM57971.00", "--elev", words[0], "--az", words[1], *extra,
                                      "--format", "json").json()
                self.assertEqual(results, single)
        offsets = self.gnssant("offset", "-", "--format", "csv", stdin="TRM57971.00 C06\nTRM57971.00\n")
        self.assertEqual(offsets.rc, 0, offsets.err)
        self.assertEqual([r["frequency"] for r in offsets.csv()], ["C06", "L1", "L2"])

    def test_l2_of_a_single_frequency_calibration_is_missing(self):
        self.single_frequency_file()
        self.assertEqual([f["frequency"] for f in
                          self.ok("show", "TRM57971.00", "--format", "json").json()["calibrated_frequencies"]],
                         ["G01"])
        for command in (["offset"], ["pcv", "--elev", "30", "--az", "10"], ["correction", "--elev", "30", "--az", "10"]):
            with self.subTest(command=command[0]):
                name, rest = command[0], command[1:]
                rows = self.ok(name, "TRM57971.00", *rest, "--format", "json").json()
                self.assertEqual([r["frequency"] for r in rows], ["L1", "L2"])
                self.assertTrue(all(v is None for k, v in rows[1].items() if k not in ("frequency", "elevation",
                                                                                      "azimuth")))
                self.assertTrue(all(v is not None for v in rows[0].values()))
                csv_rows = self.ok(name, "TRM57971.00", *rest, "--freq", "2", "--format", "csv").csv()
                self.assertEqual(len(csv_rows), 1)
                self.assertIn("", csv_rows[0].values())
                table = self.ok(name, "TRM57971.00", *rest, "--freq", "L2").out.splitlines()[-1]
                self.assertRegex(table, r"^L2 .* -$")
                self.assertNotIn("0.0", table.split("-")[-1])
        batch = self.gnssant("pcv", "TRM57971.00", "-", "--format", "csv", stdin="30 10\n")
        self.assertEqual(batch.rc, 0, batch.err)
        self.assertEqual([(r["frequency"], r["variation"] == "") for r in batch.csv()], [("L1", False), ("L2", True)])
        check = self.ok("check", "TRM57971.00", "--format", "json").json()
        self.assertEqual({s["result"] for s in check}, {"ok"})

    def test_a_frequency_that_cannot_be_used_names_what_can(self):
        self.single_frequency_file()
        codes = "its calibrated frequencies are G01 "
        cases = [
            (["offset", "TRM57971.00", "--freq", "E05"], 1, r'has no "E05"; ' + codes + status_pattern("ANT_E_ABSENT")),
            (["pcv", "TRM57971.00", "--elev", "30", "--az", "0", "--freq", "IF:G01+G02"], 1,
             r"has no L2 \(one of its two frequencies\)|has no \"IF:G01\+G02\""),
            (["pcv", "TRM57971.00", "--grid", "--freq", "2"], 1, r"has no L2; " + codes),
            (["plot", "TRM57971.00", "--freq", "G05", "-o", os.path.join(self.tmp, "x.svg")], 1, r'has no "G05"'),
            (["offset", "TRM57971.00", "--freq", "X07"], 2, r"--freq takes 1 \(L1\), 2 \(L2\), a frequency code"),
            (["offset", "TRM57971.00", "--freq", "G03"], 2, r'not "G03"'),
            (["offset", "TRM57971.00", "--freq", "IF:G01+L1"], 1, r"needs two frequencies of different carriers"),
            (["pcv", "TRM57971.00", "--grid", "--freq", "IF:G01+G02"], 2, r"a grid is of one frequency"),
        ]
        for args, rc, message in cases:
            with self.subTest(args=args):
                run = self.gnssant(*args)
                self.assertEqual(run.rc, rc, run.err)
                self.assertRegex(run.err, message)


if __name__ == "__main__":
    main()
