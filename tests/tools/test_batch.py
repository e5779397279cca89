#!/usr/bin/env python3
"""Batch work: requests from standard input, one a line."""

import json

from gnssant_case import GnssantCase, main, status_pattern


class Batch(GnssantCase):
    """Requests from standard input with "-": one result a line, bad lines reported by number."""

    def test_pcv_lines_give_what_single_requests_give(self):
        run = self.gnssant("pcv", "TRM57971.00", "-", "--format", "json",
                           stdin="30 45\n# a comment\n\n12.5 200 2\n")
        self.assertEqual(run.rc, 0, run.err)
        results = [json.loads(line) for line in run.out.splitlines()]
        single = self.ok("pcv", "TRM57971.00", "--elev", "30", "--az", "45", "--format", "json").json()
        single += self.ok("pcv", "TRM57971.00", "--elev", "12.5", "--az", "200", "--freq", "2", "--format", "json").json()
        self.assertEqual(results, single)

    def test_bad_lines_are_reported_and_the_others_answered(self):
        run = self.gnssant("pcv", "TRM57971.00", "-", "--freq", "1", "--format", "csv",
                           stdin="30 45\nthirty 45\n30 45 3\n-30 0\n60 90\n")
        self.assertEqual(run.rc, 1)
        rows = run.csv()
        self.assertEqual([(r["elevation"], r["azimuth"]) for r in rows],
                         [("30.00", "45.00"), ("-30.00", "0.00"), ("60.00", "90.00")])
        self.assertRegex(run.err, r"(?m)^gnssant: line 2: give \"elevation azimuth \[freq\]\"")
        self.assertRegex(run.err, r"(?m)^gnssant: line 3: give \"elevation azimuth \[freq\]\"")
        self.assertRegex(run.err, r"(?m)^gnssant: line 4: elevation -30.00 lies outside the calibrated grid")
        height = self.gnssant("height", "-", "--format", "json",
                              stdin="LEIAX1202GG 1.5 1\nNOPE 1.0\nLEIAX1202GG 0.05 1\nLEIAT504GG NONE 1.25\n")
        self.assertEqual(height.rc, 1)
        results = [json.loads(line) for line in height.out.splitlines()]
        self.assertEqual([(r["antenna"], r["method"]) for r in results], [("LEIAX1202GG", 1), ("LEIAT504GG", 0)])
        expected = self.ok("height", "LEIAX1202GG", "1.5", "--method", "1", "--format", "json").json()
        self.assertEqual(results[0]["reduced_height"], expected["reduced_height"])
        self.assertRegex(height.err, r'(?m)^gnssant: line 2: antenna "NOPE" not found')
        self.assertRegex(height.err, r"(?m)^gnssant: line 3: .*cannot be reduced "
                         + status_pattern("ANT_E_HEIGHT") + "$")

    def test_lines_are_measured_by_what_was_read(self):
        # A NUL byte hides neither a line's length nor where the next line begins.
        lines = ["30 45", "\0" + "x" * 5000, "30 45 3", "60\x0090", "60 90"]
        run = self.gnssant("pcv", "TRM57971.00", "-", "--freq", "1", "--format", "csv",
                           stdin="".join(line + "\n" for line in lines))
        self.assertEqual(run.rc, 1)
        self.assertEqual([(r["elevation"], r["azimuth"]) for r in run.csv()], [("30.00", "45.00"), ("60.00", "90.00")])
        self.assertEqual(run.err.splitlines(),
                         ["gnssant: line 2: the line is too long",
                          'gnssant: line 3: give "elevation azimuth [freq]": degrees, and for the frequency 1 (L1), '
                          '2 (L2), a frequency code of the calibration such as G01 or E05, or IF:G01+G02',
                          "gnssant: line 4: the line holds a NUL byte"])

    def test_numbers_print_as_printf_prints_them(self):
        heights = ["1.23455", "0.00005", "0.000049", "-0.00004", "123456.78905", "2.5", "-7.77775", "1e-12", "98765432.1"]
        run = self.gnssant("height", "-", "--method", "-1", "--format", "csv",
                           stdin="".join("LEIAX1202GG %s\n" % h for h in heights))
        self.assertEqual(run.rc, 0, run.err)
        printed = [r["measured height"] for r in run.csv()]
        expected = [("%.4f" % float(h)).replace("-0.0000", "0.0000") for h in heights]
        self.assertEqual(printed, expected)

    def test_offset_lines_in_a_table(self):
        run = self.gnssant("offset", "-", stdin="LEIAT504GG\nTRM57971.00 2\n")
        self.assertEqual(run.rc, 0, run.err)
        lines = run.out.splitlines()
        self.assertEqual(lines[0].split(), ["antenna", "frequency", "north", "east", "up"])
        self.assertEqual([line.split()[:2] for line in lines[2:]],
                         [["LEIAT504GG", "L1"], ["LEIAT504GG", "L2"], ["TRM57971.00", "L2"]])
        self.assertEqual(lines[4].split()[2:], ["-0.00028", "0.00081", "0.05783"])


if __name__ == "__main__":
    main()
