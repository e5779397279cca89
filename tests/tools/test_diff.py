#!/usr/bin/env python3
"""diff and plot --minus: two calibrations compared."""

import math
import os
from xml.etree import ElementTree

from gnssant_case import ARGS, GnssantCase, antex_entry, antex_header, main, write_lines

SVG = "{http://www.w3.org/2000/svg}"


class Diff(GnssantCase):
    """The offsets and the variations of two calibrations, A - B."""

    def changed_copy(self):
        """An individual calibration of TRM57971.00 (serial 12345) whose offsets
        are 3 mm higher and whose L1 value at azimuth 45, zenith 30 (elevation
        60) is 2.5 mm larger; imported beside the type mean."""
        excerpt = os.path.join(ARGS.examples, "igs05_excerpt.atx")
        lines = antex_entry(excerpt, "TRM57971.00     NONE", "12345", shift_mm=3.0)
        k = next(i for i, l in enumerate(lines) if l[:8].strip() == "45.0")   # the G01 block comes first
        at = 8 + 8 * 6
        lines[k] = lines[k][:at] + "%8.2f" % (float(lines[k][at:at + 8]) + 2.5) + lines[k][at + 8:]
        path = os.path.join(self.tmp, "changed.atx")
        write_lines(path, antex_header(excerpt) + lines)
        self.ok("import", path, "--antenna", "TRM57971.00", "--group", "Trimble")
        return "TRM57971.00 12345"

    def diff(self, *args):
        return self.ok("diff", *args, "--format", "json").json()

    def test_an_antenna_against_itself_is_all_zero(self):
        result = self.diff("TRM57971.00")
        self.assertEqual(result["compared"]["a"], result["compared"]["b"])
        for row in result["offsets_a_b"]:
            self.assertEqual((row["north_mm"], row["east_mm"], row["up_mm"]), (0.0, 0.0, 0.0))
        for row in result["variations_a_b"]:
            self.assertEqual((row["points"], row["largest_mm"], row["rms_mm"]), (19 * 72, 0.0, 0.0))

    def test_a_known_change(self):
        changed = self.changed_copy()
        result = self.diff(changed, "TRM57971.00")
        self.assertIn("changed.atx", result["compared"]["a"])
        self.assertEqual([row["up_mm"] for row in result["offsets_a_b"]], [3.0, 3.0])
        self.assertEqual([row["north_mm"] for row in result["offsets_a_b"]], [0.0, 0.0])
        l1, l2 = result["variations_a_b"]
        self.assertEqual((l1["points"], l1["largest_mm"], l1["at_elevation"], l1["at_azimuth"]),
                         (19 * 72, 2.5, 60.0, 45.0))
        self.assertEqual(l1["rms_mm"], round(math.sqrt(2.5 ** 2 / (19 * 72)), 2))
        self.assertEqual((l2["largest_mm"], l2["rms_mm"]), (0.0, 0.0))
        # The other way round, the signs turn; --freq keeps one frequency.
        back = self.diff("TRM57971.00", changed, "--freq", "1")
        self.assertEqual([row["up_mm"] for row in back["offsets_a_b"]], [-3.0])
        self.assertEqual(back["variations_a_b"][0]["largest_mm"], -2.5)
        # A frequency code is its block (G01 is this file's L1); a combination is refused.
        by_code = self.diff(changed, "TRM57971.00", "--freq", "g01")
        self.assertEqual(by_code["offsets_a_b"][0]["frequency"], "G01")
        self.assertEqual((by_code["offsets_a_b"][0]["up_mm"], by_code["variations_a_b"][0]["largest_mm"]),
                         (3.0, 2.5))
        refused = self.gnssant("diff", changed, "TRM57971.00", "--freq", "IF:G01+G02")
        self.assertEqual(refused.rc, 2)
        self.assertIn("not the combination", refused.err)

    def test_one_antenna_under_two_sets(self):
        result = self.diff("TRM57971.00", "--model", "IFE", "--model", "REL")
        self.assertIn("model IFE, igs05_excerpt.atx", result["compared"]["a"])
        self.assertIn("model REL, rel_TRM57971_00.tbl", result["compared"]["b"])
        # The common grid: the table's elevations 10 to 90 by 5, at the table's
        # azimuths every 30 degrees, which the ANTEX grid of every 5 holds too.
        l1 = result["variations_a_b"][0]
        self.assertEqual(l1["points"], 17 * 12)
        self.assertEqual(l1["at_azimuth"] % 30, 0)
        self.assertGreater(l1["rms_mm"], 0.0)
        # An elevation-only calibration against one by azimuth: every azimuth of the latter.
        mixed = self.diff("TRM57971.00", "ASH701945E_M")
        self.assertEqual(mixed["variations_a_b"][0]["points"], 17 * 72)
        one = self.diff("LEIAX1202GG", "LEIAX1202GG", "--model", "REL")
        self.assertEqual(one["variations_a_b"][0]["rms_mm"], 0.0)

    def test_refusals(self):
        for args, rc in ((["diff"], 2), (["diff", "A", "B", "C"], 2), (["diff", "NOSUCH"], 1),
                         (["diff", "LEIAT504GG", "--model", "IFE", "--model", "REL", "--model", "IFE"], 2),
                         (["diff", "LEIAT504GG", "--freq", "7"], 2), (["diff", "LEIGS15", "--model", "REL"], 1)):
            with self.subTest(args=args):
                self.assertEqual(self.gnssant(*args).rc, rc)

    def test_plot_of_a_difference(self):
        changed = self.changed_copy()
        out = os.path.join(self.tmp, "difference.svg")
        run = self.ok("plot", changed, "--minus", "TRM57971.00", "-o", out)
        self.assertIn("TRM57971.00 NONE #12345 (TRM57971.00 12345) minus TRM57971.00 NONE (TRM57971.00)", run.out)
        root = ElementTree.parse(out).getroot()
        cells = [p for g in root.iter(SVG + "g") if g.get("id") == "cells" for p in g.findall(SVG + "path")]
        self.assertEqual(len(cells), 19 * 72)
        changed_cells = [c.find(SVG + "title").text for c in cells if c.get("fill") != "#f7f7f7"]
        self.assertEqual(changed_cells, ["elevation 60.00, azimuth 45: 2.50 mm"])


class PlotScale(GnssantCase):
    """Every plot has the horizon on its rim and names the antenna by its RINEX name."""

    def plot(self, *args):
        out = os.path.join(self.tmp, "plot.svg")
        self.ok("plot", *args, "-o", out)
        return ElementTree.parse(out).getroot()

    def rim_and_cells(self, root):
        rings = next(g for g in root.iter(SVG + "g") if g.get("id") == "rings")
        rim = float(rings.find(SVG + "circle").get("r"))
        labels = [t.text for t in root.iter(SVG + "text")]
        return rim, labels

    def test_the_rim_is_the_horizon_for_every_grid(self):
        full = self.plot("LEIAT504GG")                      # ANTEX: elevation 0 to 90
        table = self.plot("LEIAT504GG", "--model", "REL")   # phase table: elevation 10 to 90
        for root in (full, table):
            rim, labels = self.rim_and_cells(root)
            self.assertEqual(rim, 260.0)
            self.assertIn("0\u00b0", labels)
        # The lowest row of the table starts above the rim: the band below it is blank.
        cells = [p for g in table.iter(SVG + "g") if g.get("id") == "cells" for p in g.findall(SVG + "path")]
        lowest = [c for c in cells if c.find(SVG + "title").text.startswith("elevation 10.00")]
        self.assertTrue(lowest)
        outer = float(lowest[0].get("d").split(" A")[1].split(",")[0])
        self.assertAlmostEqual(outer, 260.0 * (90 - 7.5) / 90, places=1)

    def test_the_title_names_the_rinex_name_and_the_section(self):
        root = self.plot("LEIAR25.R3")
        self.assertEqual(root.find(SVG + "title").text, "LEIAR25.R3 LEIT (LEIAR25.R3): L1 phase-centre variation")


if __name__ == "__main__":
    main()
