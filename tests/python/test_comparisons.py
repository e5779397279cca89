#!/usr/bin/env python3
"""Calibrations compared (Antenna.diff, as 'gnssant diff'), and the warnings that
stand for the command's notices."""

import os
import warnings

from package_case import DatabaseCase, main
import gnssant  # the package of the run, which package_case puts on the path


class Comparisons(DatabaseCase):
    def test_diff_gives_the_figures_of_the_command(self):
        cases = [("TRM57971.00", "TRM57971.00", [], None, None),
                 ("TRM57971.00", "TRM55971.00", [], None, None),
                 ("TRM57971.00", "ASH701945E_M", [], None, None),           # by azimuth against elevation only
                 ("TRM57971.00", "TRM57971.00", ["--model", "IFE", "--model", "REL"], "IFE", "REL"),
                 ("LEIAX1202GG", "LEIAT504GG", ["--model", "REL"], "REL", "REL")]
        for a, b, options, model, other_model in cases:
            shown = self.command("diff", a, b, *options)
            for f in (1, 2):
                with self.subTest(a=a, b=b, options=options, frequency=f):
                    d = self.catalogue.antenna(a).diff(self.catalogue.antenna(b), f, model=model,
                                                       other_model=other_model)
                    offsets = shown["offsets_a_b"][f - 1]
                    self.assertEqual([round(v, 2) + 0.0 for v in d.offset],
                                     [offsets["north_mm"], offsets["east_mm"], offsets["up_mm"]])
                    figures = shown["variations_a_b"][f - 1]
                    self.assertEqual((d.points, round(d.largest, 2) + 0.0, d.elevation, d.azimuth, round(d.rms, 2)),
                                     (figures["points"], figures["largest_mm"], figures["at_elevation"],
                                      figures["at_azimuth"], figures["rms_mm"]))
        self.assertEqual(self.catalogue.model, "IFE", "the active set is selected again")
        itself = self.catalogue.antenna("LEIAT504GG")
        self.assertEqual((itself.diff(itself).largest, itself.diff(itself).rms), (0.0, 0.0))
        with self.assertRaises(gnssant.ArgumentError):
            itself.diff("LEIAT504GG")
        # A frequency code names its block (G01 is the example file's L1); no combinations.
        a, b = self.catalogue.antenna("TRM57971.00"), self.catalogue.antenna("TRM55971.00")
        by_code, by_number = a.diff(b, "G01"), a.diff(b, 1)
        self.assertEqual((by_code.frequency, by_code.offset, by_code.largest, by_code.rms),
                         ("G01", by_number.offset, by_number.largest, by_number.rms))
        with self.assertRaises(gnssant.ArgumentError):
            a.diff(b, "IF:G01+G02")

    def test_a_direction_outside_the_grid_warns_as_the_command_notices(self):
        antenna = self.catalogue.antenna("TRM57971.00")
        self.catalogue.model = "REL"                          # elevations 10 to 90
        for elevation, notice in ((5.0, "elevation 5.00 lies outside the calibrated grid (10 to 90 degrees); "
                                        "the value given is the one at elevation 10.00"),
                                  (100.0, "elevation 100.00 (80.00 after folding over the zenith) lies outside "
                                          "-90 to 90 degrees; the value given is the one at elevation 80.00")):
            with self.subTest(elevation=elevation):
                with warnings.catch_warnings(record=True) as caught:
                    warnings.simplefilter("always")
                    value = antenna.pcv(elevation, 45.0)
                self.assertEqual([w.category for w in caught], [gnssant.OutsideGridWarning])
                self.assertEqual(str(caught[0].message), "TRM57971.00: " + notice)
                completed = self.command_notice("pcv", "TRM57971.00", "--elev", str(elevation), "--az", "45",
                                                "--freq", "1", "--model", "REL")
                self.assertIn(notice, completed)
                self.assertEqual(round(value, 6), round(antenna.pcv(80.0 if elevation > 90 else 10.0, 45.0), 6))
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter("always")
            antenna.pcv([30.0, 5.0, 0.0, 60.0], 45.0)
            antenna.pcv(30.0, [0.0, 90.0])
        self.assertEqual(len(caught), 1, "one warning a call")
        self.assertIn("(and 1 more directions outside the grid)", str(caught[0].message))
        self.assertTrue(issubclass(gnssant.OutsideGridWarning, gnssant.GnssantWarning))
        self.assertTrue(issubclass(gnssant.RadomeFallbackWarning, UserWarning))

    def command_notice(self, *args):
        import subprocess
        from package_case import ARGS
        completed = subprocess.run([ARGS.gnssant] + list(args) + ["--db", self.db], capture_output=True, text=True,
                                   timeout=120)
        self.assertEqual(completed.returncode, 0, completed.stderr)
        return completed.stderr

    def test_a_fallback_to_radome_none_warns(self):
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter("always")
            antenna = self.catalogue.antenna(rinex="LEIAT504GG LEIS")
        self.assertEqual(antenna.name, "LEIAT504GG")
        self.assertEqual([w.category for w in caught], [gnssant.RadomeFallbackWarning])
        self.assertIn('using "LEIAT504GG      NONE" (antenna LEIAT504GG), the same model with radome NONE',
                      str(caught[0].message))
        with self.assertRaises(gnssant.ArgumentError) as raised:
            self.catalogue.antenna(rinex="A B C D")
        self.assertIn("is no RINEX name", str(raised.exception))


class EditingOperation(DatabaseCase):
    """Catalogue.editing(): the edits of a block saved once, all or nothing."""

    def test_a_block_is_saved_once_or_not_at_all(self):
        path = os.path.join(self.db, "antenna.ini")
        before = self.ini()
        with self.catalogue.editing():
            self.catalogue.create_group("Block")
            self.catalogue.antenna("LEIGS15").add_to("Block")
            self.assertEqual(self.ini(), before, "nothing saved inside the block")
            self.assertEqual([a.name for a in self.catalogue.antennas("Block")], ["LEIGS15"])
        self.assertIn("Group6=Block", self.ini())
        saved = self.ini()
        with self.assertRaises(KeyError):
            with self.catalogue.editing():
                self.catalogue.create_group("Dropped")
                raise KeyError("an error of the caller")
        self.assertEqual(self.ini(), saved)
        self.assertNotIn("Dropped", [g.name for g in self.catalogue.groups()])
        with self.catalogue.editing():
            with self.assertRaises(gnssant.InUseError):
                with self.catalogue.editing():
                    pass
        # A refused edit inside the block keeps the others.
        with self.catalogue.editing():
            self.catalogue.create_group("Kept")
            with self.assertRaises(gnssant.ReadOnlyError):
                self.catalogue.delete_group("Reference")
        self.assertIn("Kept", [g.name for g in self.catalogue.groups()])
        self.assertTrue(os.path.exists(path))

    def test_a_refused_edit_leaves_no_lock_file(self):
        # As in the README's example: the read-only group is refused.
        with self.assertRaises(gnssant.ReadOnlyError):
            self.catalogue.delete_group("Reference")
        self.assertFalse(os.path.exists(os.path.join(self.db, "antenna.ini.lock")))


if __name__ == "__main__":
    main()
