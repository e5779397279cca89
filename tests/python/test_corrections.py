#!/usr/bin/env python3
"""Heights and calibrations: reductions, offsets, variations and grids."""

import math
import os
import re
import unittest

from package_case import DatabaseCase, main
import gnssant  # the package of the run, which package_case puts on the path


try:
    import numpy
except ImportError:
    numpy = None


class Corrections(DatabaseCase):
    def test_heights_equal_the_command(self):
        for name in ("LEIAX1202GG", "TRM57971.00", "LEIAT504GG"):
            antenna = self.catalogue.antenna(name)
            for method in [None] + [m.number for m in antenna.all_methods]:
                with self.subTest(antenna=name, method=method):
                    options = [] if method is None else ["--method", str(method)]
                    shown = self.command("height", name, "1.5", *options)
                    reduced = antenna.reduce_height(1.5, method)
                    self.assertEqual(round(reduced, 4), shown["reduced_height"])
                    self.assertAlmostEqual(antenna.measured_height(reduced, method), 1.5, places=12)
        antenna = self.catalogue.antenna("LEIAX1202GG")
        self.assertAlmostEqual(antenna.reduce_height(1.5, 1), math.sqrt(1.5 ** 2 - 0.084 ** 2) - 0.034, places=12)
        self.assertEqual(antenna.reduce_height([1.0, (2.0, 3.0)], 2),
                         [antenna.reduce_height(1.0, 2), (antenna.reduce_height(2.0, 2), antenna.reduce_height(3.0, 2))])
        self.assertAlmostEqual(antenna.reduce_height(1.0, 2), 1.36, places=12)
        with self.assertRaises(gnssant.HeightError) as raised:
            antenna.reduce_height(0.05, 1)
        self.assertEqual(raised.exception.status, gnssant.ANT_E_HEIGHT)
        self.assertIn("the slant is shorter than the radius", str(raised.exception))
        with self.assertRaises(gnssant.MethodError):
            antenna.reduce_height(1.5, 9)

    def test_numbers_too_large_and_heights_that_cannot_be_reduced(self):
        antenna = self.catalogue.antenna("LEIAX1202GG")
        huge = 10 ** 400   # a whole number no double holds
        for call in (lambda: antenna.reduce_height(huge, 1), lambda: antenna.measured_height(huge, 1),
                     lambda: antenna.reduce_height([1.5, huge], 1), lambda: antenna.pcv(huge, 45),
                     lambda: antenna.pcv(30, huge), lambda: antenna.create_method(radius=huge),
                     lambda: antenna.set_method(1, slant=huge)):
            with self.assertRaises(gnssant.ArgumentError) as raised:
                call()
            self.assertEqual(raised.exception.status, gnssant.ANT_E_ARGUMENT)
        self.assertEqual(len(antenna.all_methods), 3, "nothing was created")
        for height, inverse, reason in ((1e200, False, "the result is not a finite number"),
                                        (-5.0, True, "it lies below the vertical offset of the method")):
            with self.assertRaises(gnssant.HeightError) as raised:
                (antenna.measured_height if inverse else antenna.reduce_height)(height, 1)
            self.assertEqual(raised.exception.status, gnssant.ANT_E_HEIGHT)
            self.assertIn(reason, str(raised.exception))

    def test_offsets_and_variations_equal_the_command(self):
        for name, model in (("TRM57971.00", "IFE"), ("LEIAT504GG", "IFE"), ("LEIAX1202GG", "REL"),
                            ("TPSHIPER_PLUS", "REL")):
            self.catalogue.model = model
            antenna = self.catalogue.antenna(name)
            offsets = self.command("offset", name, "--model", model)
            variations = self.command("pcv", name, "--elev", "37.5", "--az", "101", "--model", model)
            for f, (offset, variation) in enumerate(zip(offsets, variations), start=1):
                with self.subTest(antenna=name, frequency=f):
                    self.assertEqual([round(v, 5) for v in antenna.offset(freq=f)],
                                     [offset["north"], offset["east"], offset["up"]])
                    self.assertEqual(round(antenna.pcv(37.5, 101, freq="L%d" % f), 6), variation["variation"])

    def test_grids_equal_the_command(self):
        for name, model in (("LEIAT504GG", "IFE"), ("LEIAX1202GG", "REL"), ("TPSHIPER_PLUS", "REL")):
            self.catalogue.model = model
            antenna = self.catalogue.antenna(name)
            shown = self.command("pcv", name, "--grid", "--model", model)
            for f in (1, 2):
                with self.subTest(antenna=name, frequency=f):
                    grid = antenna.grid(f)
                    [part] = [p for p in shown if p["frequency"] == "L%d" % f]
                    self.assertEqual(part["unit"], "mm")
                    self.assertEqual([float(e) for e in grid.elevations], part["elevations"])
                    if grid.azimuth_dependent:
                        self.assertEqual([float(a) for a in grid.azimuths], part["azimuths"])
                    else:
                        self.assertEqual((list(grid.azimuths), part["azimuths"]), ([0.0], None))
                    self.assertEqual([[round(float(v), 2) for v in row] for row in grid.millimetres],
                                     part["values"])
                    # The grid points are the variations there.
                    i, j = len(grid.elevations) // 2, len(grid.azimuths) - 1
                    self.assertAlmostEqual(float(grid.metres[i][j]),
                                           antenna.pcv(float(grid.elevations[i]), float(grid.azimuths[j]), f),
                                           places=9)

    def test_calibration_failures(self):
        with open(os.path.join(self.db, "offsets.tbl"), "w") as f:
            f.write("L1NominalOffset = 1.5 -0.4 62.3 ; north east up\nAZ = 0\n")
        antenna = self.catalogue.antenna("LEIGS15")
        antenna.set("PhaseCorrIFE", "offsets.tbl")
        self.assertEqual([round(v, 7) for v in antenna.offset()], [0.0015, -0.0004, 0.0623])
        with self.assertRaises(gnssant.CalibrationError) as raised:
            antenna.grid()
        self.assertIn("has no variation grid", str(raised.exception))
        with self.assertRaises(gnssant.CalibrationError):
            antenna.set("PhaseCorrIFE", "missing.atx")
        self.assertEqual(antenna.phase_file, "missing.atx")
        with self.assertRaises(gnssant.CalibrationError) as raised:
            antenna.pcv(30, 10)
        self.assertRegex(str(raised.exception), r'cannot be loaded from "missing.atx": .*'
                         + re.escape("(status %d)" % gnssant.ANT_E_CALIBRATION) + "$")
        self.catalogue.model = "REL"
        with self.assertRaises(gnssant.NotFoundError) as raised:
            self.catalogue.antenna("NOV702GG").offset()
        self.assertIn("no calibration file in the active set (key PhaseCorrTable)", str(raised.exception))
        with self.assertRaises(gnssant.NotFoundError):
            self.catalogue.model = "XYZ"

    def test_sequences_give_what_numbers_give(self):
        antenna = self.catalogue.antenna("TRM57971.00")
        elevations, azimuths = [5.0, 12.5, 30.0, 47.3, 90.0], [0.0, 45.0, 101.0, 359.0, 360.0]
        scalar = [[antenna.pcv(e, a, 2) for a in azimuths] for e in elevations]
        self.assertEqual([antenna.pcv(e, azimuths, 2) for e in elevations], scalar)
        self.assertEqual(antenna.pcv(tuple(elevations), azimuths, 2),
                         tuple(antenna.pcv(e, a, 2) for e, a in zip(elevations, azimuths)))
        with self.assertRaises(gnssant.ArgumentError):
            antenna.pcv([1.0, 2.0], [1.0, 2.0, 3.0])
        with self.assertRaises(gnssant.ArgumentError):
            antenna.pcv("30", 45)

    @unittest.skipIf(numpy is None, "numpy is not installed")
    def test_arrays_give_what_numbers_give(self):
        antenna = self.catalogue.antenna("LEIAT504GG")
        elevations = numpy.linspace(0.0, 90.0, 19)[:, None]
        azimuths = numpy.arange(0.0, 361.0, 7.5)[None, :]
        values = antenna.pcv(elevations, azimuths, 1)
        self.assertIsInstance(values, numpy.ndarray)
        self.assertEqual(values.shape, (19, 49))
        scalar = [[antenna.pcv(float(e), float(a), 1) for a in azimuths[0]] for e in elevations[:, 0]]
        self.assertEqual(values.tolist(), scalar)
        heights = antenna.reduce_height(numpy.array([1.0, 2.0]), 0)
        self.assertEqual(heights.tolist(), [antenna.reduce_height(1.0, 0), antenna.reduce_height(2.0, 0)])
        grid = antenna.grid(2)
        self.assertEqual((grid.millimetres.shape, grid.elevations.shape, grid.azimuths.shape), ((19, 73), (19,), (73,)))
        self.assertEqual(grid.metres.dtype, numpy.float64)


if __name__ == "__main__":
    main()
