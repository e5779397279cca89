#!/usr/bin/env python3
"""The output formats, and the notices on standard error."""

import os

from gnssant_case import GnssantCase, main


class Formats(GnssantCase):
    """Every command in every format; notices on standard error."""

    def test_editing_commands_give_their_changes_as_json_and_csv(self):
        created = self.ok("create-antenna", "MYANT", "--group", "Others", "--format", "json").json()
        self.assertEqual([(c["action"], c["antenna"], c["group"]) for c in created],
                         [("created", "MYANT", None), ("added", "MYANT", "Others")])
        self.assertEqual(created[0]["value"], 61)
        changes = [self.ok(*args, "--format", "json").json()[0] for args in
                   (["set", "MYANT", "Freq", "1"], ["set", "MYANT", "L5Capable", "yes"],
                    ["create-method", "MYANT"], ["create-group", "Mine"], ["delete-group", "Mine"])]
        self.assertEqual([(c["action"], c["attribute"], c["value"]) for c in changes],
                         [("set", "Freq", 1), ("set", "L5Capable", True), ("created", "method", 0),
                          ("created", None, None), ("deleted", None, None)])
        added = self.ok("add", "LEIGS15", "Others", "--methods", "0,1", "--default", "1", "--format", "json").json()
        self.assertEqual((added[0]["action"], added[0]["value"]), ("added", [0, 1]))
        leica = self.ok("list", "Leica", "--format", "json").json()
        self.assertEqual([a["methods"] for a in leica], [[0, 1], [0, 1], [0, 1, 2], [0, 1]])
        rows = self.ok("delete-antenna", "MYANT", "--format", "csv").csv()
        self.assertEqual((rows[0]["action"], rows[0]["antenna"], rows[0]["group"]), ("deleted", "MYANT", ""))
        plot = self.ok("plot", "LEIAT504GG", "-o", os.path.join(self.tmp, "p.svg"), "--format", "json").json()
        self.assertEqual(plot["file"], os.path.join(self.tmp, "p.svg"))

    def test_a_missing_value_prints_the_same_way_everywhere(self):
        self.ok("create-antenna", "BARE", "--group", "Others")
        shown = self.ok("show", "BARE", "--format", "json").json()["attributes"]
        self.assertIsNone(shown["manufacturer"])
        self.assertEqual(shown["rinexname"], [])
        table = self.ok("show", "BARE").out
        self.assertRegex(table, r"(?m)^Manufacturer:\s+-$")
        self.assertRegex(table, r"(?m)^RINEXName:\s+-$")
        listed = [r for r in self.ok("list", "Others", "--format", "csv").csv() if r["name"] == "BARE"][0]
        self.assertEqual((listed["code"], listed["RINEX name"], listed["methods"]), ("", "", ""))

    def test_control_bytes_from_the_database_never_reach_the_terminal(self):
        # Written into the file by another program: the command refuses such values.
        hostile = "red \x1b[31m\x07bell\x7f \u009b c1 end"
        path = os.path.join(self.db, "antenna.ini")
        with open(path, encoding="utf-8") as f:
            text = f.read()
        with open(path, "w", encoding="utf-8") as f:
            f.write(text.replace("[LEIGS15]\n", "[LEIGS15]\nManufacturer=%s\n" % hostile, 1))
        for args in (["show", "LEIGS15"], ["list", "Leica"], ["show", "LEIGS15", "--nonexistent-antenna"]):
            run = self.gnssant(*args)
            for stream in (run.out, run.err):
                self.assertNotRegex(stream, "[\x00-\x08\x0b-\x1f\x7f\x80-\x9f]")
        table = self.ok("show", "LEIGS15").out
        self.assertIn("red \\x1b[31m\\x07bell\\x7f \\u009b c1 end", table)
        shown = self.ok("show", "LEIGS15", "--format", "json").json()["attributes"]
        # JSON keeps the bytes, each above 127 as its Latin-1 character.
        self.assertEqual(shown["manufacturer"], hostile.encode("utf-8").decode("latin-1"))
        missing = self.gnssant("show", "NO\x1bSUCH")
        self.assertIn("NO\\x1bSUCH", missing.err)

    def test_directions_outside_the_grid_give_a_notice(self):
        cases = [("-30", r"elevation -30.00 lies outside the calibrated grid \(0 to 90 degrees\); the value "
                         r"given is the one at elevation 0.00"),
                 ("100", r"elevation 100.00 \(80.00 after folding over the zenith\) lies outside -90 to 90"),
                 ("45", None)]
        for elevation, message in cases:
            with self.subTest(elevation=elevation):
                run = self.ok("pcv", "LEIAT504GG", "--elev", elevation, "--az", "10", "--format", "json")
                self.assertEqual(len(run.json()), 2)
                if message:
                    self.assertRegex(run.err, message)
                else:
                    self.assertEqual(run.err, "")
        low = self.ok("pcv", "LEIAT504GG", "--elev", "-30", "--az", "10", "--format", "json").json()
        rim = self.ok("pcv", "LEIAT504GG", "--elev", "0", "--az", "10", "--format", "json").json()
        self.assertEqual([r["variation"] for r in low], [r["variation"] for r in rim])


if __name__ == "__main__":
    main()
