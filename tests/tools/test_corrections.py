#!/usr/bin/env python3
"""The corrections: heights, phase-centre offsets and variations, and their plot."""

import math
import os
import xml.etree.ElementTree as ElementTree

from gnssant_case import GnssantCase, antex_block, antex_values, main, status_pattern


class Corrections(GnssantCase):
    def test_height_reduction_by_slant_and_back(self):
        run = self.ok("height", "LEIAX1202GG", "1.5", "--method", "1", "--format", "json").json()
        expected = math.sqrt(1.5 ** 2 - 0.084 ** 2) - 0.034
        self.assertAlmostEqual(run["reduced_height"], expected, places=4)
        self.assertEqual((run["method"], run["kind"]), (1, "slant"))
        back = self.ok("height", "LEIAX1202GG", str(run["reduced_height"]), "--method", "1", "--inverse",
                       "--format", "json").json()
        self.assertAlmostEqual(back["measured_height"], 1.5, places=4)

    def test_heights_print_in_full_and_never_a_failure_as_a_number(self):
        # 1e200 by a vertical method: every digit, far beyond 63 characters.
        vertical = self.ok("height", "LEIAX1202GG", "1e200", "--method", "0")
        self.assertRegex(vertical.out, r"(?m)^reduced height:\s+%s$" % ("%.4f" % 1e200))
        # By a slant method the square overflows: a failure, not "reduced height: 0".
        for args, reason in ((["1e200"], "the result is not a finite number"),
                             (["-0.5", "--inverse"], "lies below the vertical offset of the method")):
            with self.subTest(args=args):
                run = self.gnssant("height", "LEIAX1202GG", *args, "--method", "1")
                self.assertEqual(run.rc, 1)
                self.assertEqual(run.out, "")
                self.assertRegex(run.err, reason + ".*" + status_pattern("ANT_E_HEIGHT"))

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
        # The table says what its numbers and its axes are before the numbers.
        table = self.ok("pcv", "LEIAT504GG", "--grid", "--model", "REL").out.splitlines()
        self.assertEqual(table[0], "phase-centre variation in millimetres: rows by elevation, columns by azimuth, "
                                   "in degrees")
        self.assertEqual(table[2].split()[:4], ["frequency", "elevation", "0", "30"])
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


SVG = "{http://www.w3.org/2000/svg}"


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


if __name__ == "__main__":
    main()
