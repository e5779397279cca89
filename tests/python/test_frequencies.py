#!/usr/bin/env python3
"""Every frequency of a calibration: the codes, offsets, variations, grids and
line-of-sight corrections of any of them, the ionosphere-free combination, one
library call per array, and L2 of a single-frequency calibration."""

import ctypes
import math
import os
import shutil

from package_case import DatabaseCase, header_defines, main
import gnssant  # the package of the run, which package_case puts on the path
from gnssant import _library

try:
    import numpy
except ImportError:
    numpy = None

# The IGS20 calibration of TRM57971.00 NONE with 25 frequency blocks.
IGS20 = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "calibration",
                     "ngs20_TRM57971.00_NONE.atx")

DIRECTIONS = [(90.0, 0.0), (0.0, 0.0), (30.0, 45.0), (45.0, 135.0), (60.0, 225.0), (15.0, 315.0), (7.3, 359.9)]


class CountedCalls:
    """Counts the calls of one function of the loaded library while in use."""

    def __init__(self, name):
        self.name, self.calls = name, 0

    def __enter__(self):
        library = _library.library()
        self.original = getattr(library, self.name)

        def counted(*args):
            self.calls += 1
            return self.original(*args)

        setattr(library, self.name, counted)
        return self

    def __exit__(self, *exc):
        setattr(_library.library(), self.name, self.original)


class Frequencies(DatabaseCase):
    def setUp(self):
        super().setUp()
        shutil.copy(IGS20, os.path.join(self.db, "igs20.atx"))
        self.antenna = self.catalogue.antenna("TRM57971.00")
        self.antenna.set("PhaseCorrIFE", "igs20.atx")

    def test_the_frequencies_and_their_offsets_as_the_command_shows_them(self):
        shown = self.command("show", "TRM57971.00")["calibrated_frequencies"]
        self.assertEqual(self.antenna.frequencies, [f["frequency"] for f in shown])
        self.assertEqual(len(self.antenna.frequencies), 25)
        for code in ("G01", "e05", "C07", "R06"):
            with self.subTest(code=code):
                [offset] = self.command("offset", "TRM57971.00", "--freq", code)
                self.assertEqual([round(v, 5) for v in self.antenna.offset(code)],
                                 [offset["north"], offset["east"], offset["up"]])
                [pcv] = self.command("pcv", "TRM57971.00", "--elev", "37.5", "--az", "101", "--freq", code)
                self.assertEqual(round(self.antenna.pcv(37.5, 101, code), 6), pcv["variation"])
        # L1 and L2 of the interface are the G01 and G02 blocks.
        self.assertEqual(self.antenna.offset(1), self.antenna.offset("G01"))
        self.assertEqual(self.antenna.pcv(20.0, 20.0, "L2"), self.antenna.pcv(20.0, 20.0, "G02"))
        self.assertEqual(header_defines("ANT_FREQUENCY_LIST_SIZE")["ANT_FREQUENCY_LIST_SIZE"],
                         _library.ANT_FREQUENCY_LIST_SIZE)

    def test_the_line_of_sight_correction_against_its_formula(self):
        for freq in (1, "E05", "IF:G01+G02"):
            neu = self.antenna.offset(freq)
            for elevation, azimuth in DIRECTIONS:
                with self.subTest(freq=freq, direction=(elevation, azimuth)):
                    e, a = math.radians(elevation), math.radians(azimuth)
                    unit = (math.cos(e) * math.cos(a), math.cos(e) * math.sin(a), math.sin(e))
                    expected = -sum(u * n for u, n in zip(unit, neu)) + self.antenna.pcv(elevation, azimuth, freq)
                    self.assertAlmostEqual(self.antenna.correction(elevation, azimuth, freq), expected, places=12)

    def test_the_ionosphere_free_combination_against_its_formula(self):
        library = _library.library()
        for first, second in (("G01", "G02"), ("E01", "E05"), ("C02", "C06")):
            f1, f2 = ctypes.c_double(), ctypes.c_double()
            library.ant_GetCarrierFrequency(first.encode(), ctypes.byref(f1))
            library.ant_GetCarrierFrequency(second.encode(), ctypes.byref(f2))
            w1, w2 = f1.value ** 2 / (f1.value ** 2 - f2.value ** 2), -f2.value ** 2 / (f1.value ** 2 - f2.value ** 2)
            both = "IF:%s+%s" % (first, second)
            for k, value in enumerate(self.antenna.offset(both)):
                self.assertAlmostEqual(value, w1 * self.antenna.offset(first)[k] + w2 * self.antenna.offset(second)[k],
                                       places=12)
            for elevation, azimuth in DIRECTIONS:
                self.assertAlmostEqual(self.antenna.pcv(elevation, azimuth, both),
                                       w1 * self.antenna.pcv(elevation, azimuth, first)
                                       + w2 * self.antenna.pcv(elevation, azimuth, second), places=12)

    def test_one_library_call_per_array_and_the_values_of_single_calls(self):
        elevations = [d[0] for d in DIRECTIONS] * 40
        azimuths = [d[1] for d in DIRECTIONS] * 40
        single = [self.antenna.pcv(e, a, "E05") for e, a in zip(elevations, azimuths)]
        with CountedCalls("ant_GetFrequencyVariationsByName") as counted:
            values = self.antenna.pcv(elevations, azimuths, "E05")
        self.assertEqual(counted.calls, 1)
        self.assertEqual(values, single)
        nested = self.antenna.correction([[10.0, 20.0], (30.0,)], 45.0, "G01")
        self.assertEqual(nested, [[self.antenna.correction(10.0, 45.0, "G01"),
                                   self.antenna.correction(20.0, 45.0, "G01")],
                                  (self.antenna.correction(30.0, 45.0, "G01"),)])
        if numpy is None:
            return
        grid_e, grid_a = numpy.meshgrid(numpy.linspace(-5, 95, 37), numpy.linspace(-10, 370, 51))
        for method, function in ((self.antenna.pcv, "ant_GetFrequencyVariationsByName"),
                                 (self.antenna.correction, "ant_GetLineOfSightCorrectionsByName")):
            with CountedCalls(function) as counted:
                array = method(grid_e, grid_a, 2)
            self.assertEqual(counted.calls, 1)
            self.assertEqual(array.shape, grid_e.shape)
            self.assertEqual(array[3, 4], method(float(grid_e[3, 4]), float(grid_a[3, 4]), 2))
        # A number against an array broadcasts.
        self.assertEqual(self.antenna.pcv(numpy.array([30.0, 60.0]), 45.0).tolist(),
                         [self.antenna.pcv(30.0, 45.0), self.antenna.pcv(60.0, 45.0)])

    def test_the_grid_of_any_frequency(self):
        grid = self.antenna.grid("E05")
        self.assertEqual(grid.frequency, "E05")
        [shown] = self.command("pcv", "TRM57971.00", "--grid", "--freq", "E05")
        values = grid.millimetres.tolist() if numpy is not None else [list(row) for row in grid.millimetres]
        self.assertEqual([[round(v, 2) for v in row] for row in values], shown["values"])
        self.assertEqual(self.antenna.grid(1).frequency, 1)
        with self.assertRaises(gnssant.ArgumentError):
            self.antenna.grid("IF:G01+G02")

    def test_l2_of_a_single_frequency_calibration_and_unknown_frequencies(self):
        ash = self.catalogue.antenna("ASH701945E_M")
        with open(IGS20) as f:
            lines = f.read().split("\n")
        kept, inside = [], None
        for line in lines:
            label = line[60:].strip()
            if label in ("START OF FREQUENCY", "START OF FREQ RMS"):
                inside = line[3:6]
            if inside in (None, "G01"):
                kept.append(line)
            if label in ("END OF FREQUENCY", "END OF FREQ RMS"):
                inside = None
        with open(os.path.join(self.db, "single.atx"), "w") as f:
            f.write("\n".join(kept))
        self.antenna.set("PhaseCorrIFE", "single.atx")
        self.assertFalse(self.antenna.has_l2)
        self.assertEqual(self.antenna.frequencies, ["G01"])
        self.assertEqual(len(self.antenna.offset(1)), 3)
        for call in (lambda: self.antenna.offset(2), lambda: self.antenna.pcv(30.0, 0.0, "L2"),
                     lambda: self.antenna.correction([30.0], [0.0], 2), lambda: self.antenna.grid(2),
                     lambda: self.antenna.offset("E05"), lambda: self.antenna.pcv(30.0, 0.0, "IF:G01+G02")):
            with self.assertRaises(gnssant.NotFoundError) as raised:
                call()
            self.assertEqual(raised.exception.status, gnssant.ANT_E_ABSENT)
            self.assertIn("its calibrated frequencies are G01", str(raised.exception))
        for bad in ("G03", "L5", 3, True, "IF:G01", "IF:G01+L1"):
            with self.subTest(freq=bad):
                with self.assertRaises(gnssant.ArgumentError):
                    self.antenna.offset(bad)
        self.assertEqual(len(ash.offset(2)), 3)   # other antennas are as they were


if __name__ == "__main__":
    main()
