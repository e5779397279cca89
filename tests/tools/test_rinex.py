#!/usr/bin/env python3
"""RINEX names as users type them, and the antenna of RINEX observation files."""

import json
import os
import re

from gnssant_case import ARGS, GnssantCase, antex_entry, antex_header, main, write_lines


class RinexNames(GnssantCase):
    """RINEX names in their 20-column, blank-separated and model-only forms."""

    def test_every_form_names_the_same_antenna(self):
        for form in ("LEIAR25.R3      LEIT", "LEIAR25.R3 LEIT", "  LEIAR25.R3   LEIT "):
            with self.subTest(form=form):
                run = self.ok("show", "--rinex", form, "--format", "json")
                self.assertEqual(run.json()["attributes"]["antenna"], "LEIAR25.R3")
                self.assertEqual(run.err, "")
        for form in ("LEIAT504GG", "LEIAT504GG NONE", "leiat504gg none"):
            with self.subTest(form=form):
                self.assertEqual(self.ok("show", "--rinex", form, "--format", "json").json()["attributes"]["antenna"],
                                 "LEIAT504GG")

    def test_unknown_radome_falls_back_to_none_with_a_notice(self):
        run = self.ok("offset", "--rinex", "LEIAT504GG LEIS", "--format", "json")
        self.assertEqual(run.json(), self.ok("offset", "LEIAT504GG", "--format", "json").json())
        self.assertRegex(run.err, r'no antenna has the RINEX name "LEIAT504GG      LEIS"; using '
                                  r'"LEIAT504GG      NONE" \(antenna LEIAT504GG\)')

    def test_names_that_cannot_be_read(self):
        for form, message in (("ABCDEFGHIJKLMNOPQ NONE", "is no RINEX name"),
                              ("LEIAT504GG RADOME", "a radome of at most 4"),
                              ("A B C D", "is no RINEX name"), ("  ", "empty")):
            with self.subTest(form=form):
                run = self.gnssant("show", "--rinex", form)
                self.assertEqual(run.rc, 2)
                self.assertIn(message, run.err)
        run = self.gnssant("show", "--rinex", "NOPE XXXX")
        self.assertEqual(run.rc, 1)
        self.assertIn('no antenna has the RINEX name "NOPE            XXXX"', run.err)
        # A serial number after the name is tried first, then left off.
        run = self.ok("show", "--rinex", "LEIAT504GG NONE 12345", "--format", "json")
        self.assertEqual(run.json()["attributes"]["antenna"], "LEIAT504GG")


class Rinex(GnssantCase):
    """The antenna of RINEX observation headers: versions 2.11, 3.04 and 4.01."""

    def fixture(self, name):
        return os.path.join(ARGS.examples, os.pardir, "tests", "data", "rinex", name)

    def test_headers_of_each_version(self):
        cases = [("pillar_211.20o", 2.11, "LEIAT504GG", "LEIAT504GG      NONE", "09170012",
                  "by its RINEX name, without the serial number", 1.2345),
                 ("reference_304.20o", 3.04, "LEIAR25.R3", "LEIAR25.R3      LEIT", "09340019",
                  "by its RINEX name, without the serial number", 0.0915),
                 ("rooftop_401.23o", 4.01, "TRM57971.00", "TRM57971.00     SCIS", "4K1Q2W3E", "with radome NONE", 0.5)]
        run = self.gnssant("rinex", *[self.fixture(c[0]) for c in cases], "--format", "json")
        self.assertEqual(run.rc, 0, run.err)
        results = run.json()
        for result, (name, version, antenna, rinex, serial, matched, height) in zip(results, cases):
            with self.subTest(file=name):
                self.assertEqual((result["rinex_version"], result["antenna"], result["rinex_antenna"],
                                  result["serial_number"], result["matched"], result["marker_to_arp_height"]),
                                 (version, antenna, rinex, serial, matched, height))
                offsets = self.ok("offset", antenna, "--format", "json").json()
                self.assertEqual([result["l1_up"], result["l2_up"]], [o["up"] for o in offsets])
                self.assertAlmostEqual(result["l1_phase_centre_height"], height + offsets[0]["up"], places=4)
                self.assertEqual(result["calibration_file"], "igs05_excerpt.atx")
        self.assertIn('"TRM57971.00     SCIS" is not in the catalogue; using the same model with radome NONE',
                      run.err)
        table = self.ok("rinex", self.fixture("reference_304.20o")).out
        self.assertRegex(table, r"(?m)^marker to ARP height:\s+0.0915$")

    def test_the_serial_number_is_tried_first(self):
        atx = os.path.join(self.tmp, "individual.atx")
        excerpt = os.path.join(ARGS.examples, "igs05_excerpt.atx")
        write_lines(atx, antex_header(excerpt) + antex_entry(excerpt, "LEIAR25.R3      LEIT", "09340019", 3.0))
        self.ok("import", atx, "--group", "Others")
        result = self.ok("rinex", self.fixture("reference_304.20o"), "--format", "json").json()[0]
        self.assertEqual((result["antenna"], result["matched"]), ("LEIAR25.R3 LEIT 09340019", "with its serial number"))
        self.assertEqual(result["calibration_file"], "individual.atx")

    def test_files_that_give_no_antenna(self):
        unknown = os.path.join(self.tmp, "unknown.20o")
        with open(self.fixture("rooftop_401.23o")) as f:
            text = f.read().replace("TRM57971.00     SCIS", "NOVATEL42       NONE")
        with open(unknown, "w") as f:
            f.write(text)
        cases = [(unknown, r'no antenna of the catalogue has the RINEX name "NOVATEL42       NONE" \(with or '
                           r'without serial number "4K1Q2W3E"\)'),
                 (os.path.join(self.db, "antenna.ini"), r"is not a RINEX file"),
                 (os.path.join(self.tmp, "absent.20o"), r"cannot be opened")]
        for path, message in cases:
            with self.subTest(path=path):
                run = self.gnssant("rinex", path)
                self.assertEqual(run.rc, 1)
                self.assertEqual(run.out, "")
                self.assertRegex(run.err, "gnssant: " + re.escape(path) + ": " + message)
        # The other files of the command are still answered.
        run = self.gnssant("rinex", unknown, self.fixture("pillar_211.20o"), "--format", "json")
        self.assertEqual(run.rc, 1)
        self.assertEqual([r["antenna"] for r in run.json()], ["LEIAT504GG"])

    def test_nul_bytes_in_header_lines_hide_no_line(self):
        import gzip
        with open(self.fixture("pillar_211.20o"), "rb") as f:
            lines = f.read().split(b"\n")
        at = next(i for i, line in enumerate(lines) if line.rstrip().endswith(b"ANT # / TYPE"))
        # A NUL at the start of the line before ANT # / TYPE, and one inside the marker's name.
        lines.insert(at, b"\0" + b" " * 59 + b"COMMENT")
        lines = [line.replace(b"PILLAR 1", b"PIL\0AR 1") for line in lines]
        plain = os.path.join(self.tmp, "nul.20o")
        with open(plain, "wb") as f:
            f.write(b"\n".join(lines))
        packed = plain + ".gz"
        with gzip.open(packed, "wb") as f:
            f.write(b"\n".join(lines))
        for path in (plain, packed):
            with self.subTest(path=path):
                run = self.gnssant("rinex", path, "--format", "json")
                if run.rc == 1 and "built without zlib" in run.err:
                    continue
                self.assertEqual(run.rc, 0, run.err)
                self.assertEqual(run.json()[0]["antenna"], "LEIAT504GG")
                self.assertEqual(run.json()[0]["marker"], "PIL\0AR 1")

    def test_only_regular_files_are_read(self):
        import subprocess
        fifo = os.path.join(self.tmp, "waiting.20o")
        os.mkfifo(fifo)
        for path in (fifo, "/dev/zero", self.tmp):
            with self.subTest(path=path):
                # A FIFO without a writer would hold a reader for ever: the run must end.
                completed = subprocess.run([ARGS.gnssant, "rinex", path, self.fixture("pillar_211.20o"),
                                            "--db", self.db, "--format", "json"],
                                           capture_output=True, text=True, env=self.env, timeout=20)
                self.assertEqual(completed.returncode, 1)
                self.assertIn(path + ": is no regular file", completed.stderr)
                self.assertEqual([r["antenna"] for r in json.loads(completed.stdout)], ["LEIAT504GG"])

    def test_gzip_compressed_header(self):
        import gzip
        packed = os.path.join(self.tmp, "pillar.20o.gz")
        with open(self.fixture("pillar_211.20o"), "rb") as f, gzip.open(packed, "wb") as out:
            out.write(f.read())
        run = self.gnssant("rinex", packed, "--format", "json")
        if run.rc == 1 and "built without zlib" in run.err:
            self.skipTest("gnssant was built without zlib")
        self.assertEqual(run.rc, 0, run.err)
        self.assertEqual(run.json()[0]["antenna"], "LEIAT504GG")


if __name__ == "__main__":
    main()
