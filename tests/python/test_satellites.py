#!/usr/bin/env python3
"""Satellite antennas: cat.satellite at a datetime or a modified Julian date, its interval,
SVN and offsets as the command gives them, pcv vectorised in one library call, the errors of
an epoch no entry holds, an explicit file, and the set's satellite file."""

import datetime
import math
import os
import shutil

from package_case import DatabaseCase, main
import gnssant
from gnssant import _library

try:
    import numpy
except ImportError:
    numpy = None

from test_frequencies import CountedCalls

# The NOAZI row of SVN G050 (G05 since 2009-08-17), millimetres by nadir 0 to 14.
G050 = [10.70, 10.10, 8.00, 4.60, 0.50, -3.80, -7.50, -9.70, -10.30, -9.50, -7.40, -4.10, 0.30, 6.00, 12.10]


class Satellites(DatabaseCase):
    def test_by_datetime_and_by_modified_julian_date(self):
        by_datetime = self.catalogue.satellite("G05", datetime.datetime(2010, 1, 1))
        by_date = self.catalogue.satellite("G05", datetime.date(2010, 1, 1))
        by_mjd = self.catalogue.satellite("G05", 55197.0)
        aware = self.catalogue.satellite("G05", datetime.datetime(2010, 1, 1, 1, tzinfo=datetime.timezone(
            datetime.timedelta(hours=1))))
        for satellite in (by_datetime, by_date, by_mjd, aware):
            self.assertEqual(satellite.epoch, 55197.0)
            self.assertEqual((satellite.code, satellite.svn, satellite.cospar, satellite.type),
                             ("G05", "G050", "2009-043A", "BLOCK IIR-M"))
        self.assertEqual(by_mjd.valid_from, datetime.datetime(2009, 8, 17))
        self.assertIsNone(by_mjd.valid_until)
        self.assertEqual(by_mjd.valid_until_mjd, math.inf)
        self.assertEqual(by_mjd.frequencies, ["G01", "G02"])
        self.assertEqual(by_mjd.nadir_grid, (0.0, 14.0, 1.0))
        older = self.catalogue.satellite("G05", datetime.datetime(2009, 6, 8, 23, 59, 59))
        self.assertEqual(older.svn, "G035")
        self.assertEqual(older.valid_until, datetime.datetime(2009, 6, 8, 23, 59, 59, 999999))
        self.assertEqual(self.catalogue.satellite("g050", 55197.0).code, "G05")
        self.assertEqual(gnssant.modified_julian_date(datetime.datetime(2009, 6, 18, 12)), 55000.5)

    def test_offsets_and_variations_as_the_command_gives_them(self):
        satellite = self.catalogue.satellite("R01", datetime.datetime(2010, 1, 1))
        shown = self.command("satellite", "R01", "--epoch", "2010-01-01")
        for frequency in shown["offsets_in_the_body_frame_m"]:
            with self.subTest(frequency=frequency["frequency"]):
                self.assertEqual(satellite.offset(frequency["frequency"]),
                                 (frequency["x"], frequency["y"], frequency["z"]))
        self.assertEqual(satellite.offset("R02"), (-0.545, 0.0, 2.3))
        rows = [row["r01"] for row in shown["nadir_variations_mm"]]
        self.assertEqual([round(v * 1000.0, 2) for v in satellite.pcv(list(range(15)), "R01")], rows)

    def test_pcv_is_vectorised_linear_between_nodes_and_clamped(self):
        satellite = self.catalogue.satellite("G05", 55197.0)
        self.assertEqual(satellite.pcv(3.0, "G01"), G050[3] / 1000.0)
        self.assertAlmostEqual(satellite.pcv(2.5, "G01"), (G050[2] + G050[3]) / 2000.0, places=12)
        self.assertEqual(satellite.pcv(-5.0, "G01"), G050[0] / 1000.0)
        self.assertEqual(satellite.pcv(30.0, "G01"), G050[14] / 1000.0)
        nested = satellite.pcv([[0.0, 1.0], (14.0,)], 1)
        self.assertEqual(nested, [[G050[0] / 1000.0, G050[1] / 1000.0], (G050[14] / 1000.0,)])
        with CountedCalls("ant_GetSatelliteVariations") as counted:
            values = satellite.pcv([k / 10.0 for k in range(141)], "IF:G01+G02")
        self.assertEqual(counted.calls, 1)
        self.assertEqual(len(values), 141)
        if numpy is not None:
            grid = numpy.linspace(0.0, 14.0, 29).reshape(29, 1)
            array = satellite.pcv(grid, "G02", azimuth=numpy.array([0.0, 90.0]))
            self.assertEqual(array.shape, (29, 2))
            self.assertEqual(array[4, 1], G050[2] / 1000.0)

    def test_errors_say_why(self):
        with self.assertRaises(gnssant.NotValidError) as caught:
            self.catalogue.satellite("G01", datetime.datetime(2009, 2, 1))
        self.assertEqual(caught.exception.status, gnssant.ANT_E_NOT_VALID)
        self.assertIsInstance(caught.exception, gnssant.NotFoundError)
        with self.assertRaises(gnssant.NotFoundError) as caught:
            self.catalogue.satellite("E11", 55197.0)
        self.assertEqual(caught.exception.status, gnssant.ANT_E_NO_ANTENNA)
        satellite = self.catalogue.satellite("G05", 55197.0)
        with self.assertRaises(gnssant.NotFoundError) as caught:
            satellite.offset("E05")
        self.assertIn("its frequencies are G01 G02", str(caught.exception))
        for epoch in (math.nan, math.inf, "2010-01-01", True):
            with self.subTest(epoch=epoch), self.assertRaises(gnssant.ArgumentError):
                self.catalogue.satellite("G05", epoch)
        with self.assertRaises(gnssant.ArgumentError):
            satellite.pcv(math.nan)

    def test_an_explicit_file_and_the_sets_satellite_file(self):
        self.assertEqual(self.catalogue.satellite_file, "igs05_satellites.atx")
        elsewhere = os.path.join(self.tmp, "elsewhere.atx")
        shutil.copy(os.path.join(self.db, "igs05_satellites.atx"), elsewhere)
        self.catalogue.satellite_file = None
        self.assertIsNone(self.catalogue.satellite_file)
        self.assertNotIn("SatelliteFile", self.ini())
        with self.assertRaises(gnssant.NotFoundError) as caught:
            self.catalogue.satellite("G05")
        self.assertEqual(caught.exception.status, gnssant.ANT_E_ABSENT)
        by_path = self.catalogue.satellite("G05", 55197.0, atx=elsewhere)
        self.assertEqual(by_path.svn, "G050")
        self.assertEqual(by_path.file, elsewhere)
        self.catalogue.satellite_file = "igs05_satellites.atx"
        self.assertIn("SatelliteFile=igs05_satellites.atx", self.ini())
        self.assertEqual(self.catalogue.satellite("G05", 55197.0).offset(2), by_path.offset(2))


if __name__ == "__main__":
    main()
