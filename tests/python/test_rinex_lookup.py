#!/usr/bin/env python3
"""One rule for finding an antenna from RINEX text, through each of its front
doors on one table of texts: the library's function, the command's --rinex,
'gnssant rinex' on a RINEX header, and the package's antenna(rinex=...)."""

import ctypes
import json
import os
import shutil
import subprocess
import tempfile
import unittest
import warnings

from package_case import ARGS, header_defines, main
import gnssant  # the package of the run, which package_case puts on the path
from gnssant import _library

FIXTURE = os.path.join(ARGS.examples, os.pardir, "tests", "data", "catalogue", "rinex_text")
MATCHES = {_library.ANT_MATCH_SERIAL: "serial", _library.ANT_MATCH_NAME: "name",
           _library.ANT_MATCH_RADOME_NONE: "radome-none"}
HOW = {"serial": "with its serial number", "name": "by its RINEX name",
       "radome-none": "with radome NONE"}


def cases():
    """The rows of cases.txt: (text, antenna or "-" or "!", match)."""
    rows = []
    with open(os.path.join(FIXTURE, "cases.txt")) as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            close = line.index("] | ")
            text = line[1:close]
            antenna, _, match = line[close + 4:].partition(" |")
            rows.append((text, antenna, match.strip()))
    return rows


class RinexLookup(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="gnssant-rinex-lookup-")
        self.db = os.path.join(self.tmp, "db")
        shutil.copytree(FIXTURE, self.db)
        self.catalogue = gnssant.open(self.db)

    def tearDown(self):
        self.catalogue.close()
        shutil.rmtree(self.tmp, ignore_errors=True)

    def command(self, *args):
        completed = subprocess.run([ARGS.gnssant] + list(args) + ["--db", self.db, "--format", "json"],
                                   capture_output=True, text=True, timeout=120)
        return completed.returncode, completed.stdout, completed.stderr

    def rinex_file(self, rinex_name, serial):
        """A RINEX header whose ANT # / TYPE gives the serial number and the type."""
        with open(os.path.join(ARGS.examples, os.pardir, "tests", "data", "rinex", "pillar_211.20o")) as f:
            lines = f.read().split("\n")
        lines = ["%-20s%-20s%-20sANT # / TYPE" % (serial, rinex_name, "") if l[60:].strip() == "ANT # / TYPE" else l
                 for l in lines]
        path = os.path.join(self.tmp, "header.20o")
        with open(path, "w") as f:
            f.write("\n".join(lines))
        return path

    def test_the_match_constants_are_the_headers(self):
        self.assertEqual(header_defines(r"ANT_MATCH_\w+"),
                         {"ANT_MATCH_SERIAL": 1, "ANT_MATCH_NAME": 2, "ANT_MATCH_RADOME_NONE": 3})

    def test_every_door_gives_the_same_answer(self):
        lib = gnssant._library.library()
        rows = cases()
        self.assertGreater(len(rows), 20)
        for text, antenna, how in rows:
            with self.subTest(text=text):
                match = _library.AntRinexMatch()
                status = lib.ant_FindAntennaByRinexText(text.encode(), ctypes.byref(match))
                rc, out, err = self.command("show", "--rinex", text)
                with warnings.catch_warnings(record=True) as caught:
                    warnings.simplefilter("always")
                    try:
                        package = self.catalogue.antenna(rinex=text).name
                    except gnssant.ArgumentError:
                        package = "!"
                    except gnssant.NotFoundError:
                        package = "-"
                fallback = [w for w in caught if issubclass(w.category, gnssant.RadomeFallbackWarning)]
                if antenna == "!":
                    self.assertEqual((status, rc, package), (gnssant.ANT_E_ARGUMENT, 2, "!"))
                    continue
                if antenna == "-":
                    self.assertEqual((status, rc, package), (gnssant.ANT_E_NO_ANTENNA, 1, "-"))
                    self.assertIn("no antenna has the RINEX name", err)
                else:
                    self.assertEqual(status, gnssant.ANT_OK)
                    self.assertEqual(match.antenna.decode(), antenna)
                    self.assertEqual(MATCHES[match.match], how)
                    self.assertEqual(rc, 0, err)
                    self.assertEqual(json.loads(out)["attributes"]["antenna"], antenna)
                    self.assertEqual(package, antenna)
                    # The fallback is said by the command and warned of by the package, and only it.
                    self.assertEqual(bool(fallback), how == "radome-none")
                    self.assertEqual("the same model with radome NONE" in err, how == "radome-none")
                # A RINEX header that gives the same type and serial number.
                rc, out, err = self.command("rinex", self.rinex_file(match.rinexName.decode(),
                                                                     match.serialNumber.decode()))
                if antenna == "-":
                    self.assertEqual(rc, 1)
                    self.assertIn("no antenna of the catalogue has the RINEX name", err)
                    continue
                self.assertEqual(rc, 0, err)
                result = json.loads(out)[0]
                self.assertEqual(result["antenna"], antenna)
                self.assertTrue(result["matched"].startswith(HOW[how]), result["matched"])


if __name__ == "__main__":
    main()
