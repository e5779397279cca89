#!/usr/bin/env python3
"""The catalogue commands: groups, list, show, info."""

import os

from gnssant_case import GnssantCase, main


class Catalogue(GnssantCase):
    def test_groups(self):
        run = self.ok("groups")
        self.assertRegex(run.out, r"(?m)^Reference\s+Reference station antennas\s+yes\s+5$")
        groups = self.ok("groups", "--format", "json").json()
        self.assertEqual([g["group"] for g in groups], ["Reference", "Leica", "Trimble", "Topcon", "Others"])
        self.assertEqual([g["read_only"] for g in groups], [True, False, False, False, False])
        self.assertEqual([g["antennas"] for g in groups], [5, 4, 4, 2, 3])

    def test_list_all_antennas_by_type_code(self):
        antennas = self.ok("list", "--format", "json").json()
        self.assertEqual(len(antennas), 13)
        self.assertEqual([a["type"] for a in antennas], sorted(a["type"] for a in antennas))
        by_name = {a["name"]: a for a in antennas}
        self.assertEqual(by_name["LEIAT504GG"]["rinex_name"], "LEIAT504GG      NONE")
        self.assertEqual(by_name["LEIAT504GG"]["code"], "LA")
        self.assertTrue(by_name["LEIAT504GG"]["read_only"])   # the Reference group lists it
        self.assertFalse(by_name["NOV702GG"]["read_only"])

    def test_list_group_in_csv(self):
        rows = self.ok("list", "Leica", "--format", "csv").csv()
        self.assertEqual([r["name"] for r in rows], ["LEIAT504GG", "LEIAR25.R3", "LEIAX1202GG", "LEIGS15"])
        ax = rows[2]
        self.assertEqual((ax["methods"], ax["default"], ax["read-only"]), ("0,1,2", "1", "no"))
        self.assertEqual(rows[0]["read-only"], "yes")   # the read-only Reference group lists it too
        # A display name with a comma survives the CSV quoting.
        self.assertEqual(rows[1]["display name"], "Leica AR25 choke ring, LEIT radome")

    def test_show_by_every_selector(self):
        shown = [self.ok("show", *selector, "--format", "json").json() for selector in
                 (["LEIAT504GG"], ["--type", "10"], ["--code", "la"], ["--rinex", "LEIAT504GG      NONE"],
                  ["--rinex", "LEIAT504GG"])]
        for other in shown[1:]:
            self.assertEqual(other, shown[0])
        attributes = shown[0]["attributes"]
        self.assertEqual(attributes["name"], "Leica AT504 GG choke ring")
        self.assertEqual((attributes["type"], attributes["dcid"], attributes["freq"]), (10, 1010, 2))
        self.assertEqual(attributes["rinexmethod"], 0)
        self.assertIs(attributes["l5capable"], False)
        self.assertIsNone(attributes["graphicsfile"])
        self.assertEqual(attributes["database"], "main")
        methods = shown[0]["methods"]
        self.assertEqual([(m["method"], m["kind"]) for m in methods], [(0, "vertical"), (1, "slant")])
        self.assertEqual((methods[1]["radius"], methods[1]["vertical_offset"]), (0.19, -0.056))
        self.assertEqual(shown[0]["calibrations"],
                         [{"model": "IFE", "file": "igs05_excerpt.atx", "active": True},
                          {"model": "REL", "file": "rel_LEIAT504GG.tbl", "active": False}])

    def test_info(self):
        info = self.ok("info", "--format", "json").json()
        main = info["main_database"]
        self.assertEqual(main["path"], os.path.join(self.db, "antenna.ini"))
        self.assertEqual((main["version"], main["language"]), ("1.0", "English"))
        self.assertIs(main["read_only"], False)
        self.assertIs(info["custom_database"]["in_use"], False)
        self.assertIsNone(info["custom_database"]["version"])
        sets = info["phase_correction_sets"]
        self.assertEqual([(s["model"], s["name"], s["active"]) for s in sets],
                         [("IFE", "PhaseCorrIFE", True), ("REL", "PhaseCorrTable", False)])
        sets = self.ok("info", "--model", "REL", "--format", "json").json()["phase_correction_sets"]
        self.assertEqual([s["active"] for s in sets], [False, True])
        self.assertIn("phase-correction sets:", self.ok("info").out)


if __name__ == "__main__":
    main()
