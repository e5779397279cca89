#!/usr/bin/env python3
"""Editing the catalogue, and the refusals."""

import os

from package_case import DatabaseCase, main
import gnssant  # the package of the run, which package_case puts on the path


class Editing(DatabaseCase):
    def test_groups_antennas_entries_and_methods(self):
        catalogue = self.catalogue
        self.assertEqual(catalogue.create_group("Survey").name, "Survey")
        antenna = catalogue.create_antenna("MYANT", group="Survey")
        self.assertEqual(antenna.type, self.command("show", "MYANT")["attributes"]["type"])
        antenna["CharCode"] = "MY"
        antenna.set("Name", "My antenna")
        antenna.set("Freq", 2)
        antenna.set("LowVoltage", True)
        antenna.set("RINEXName", "MYANT           NONE")
        slant = antenna.create_method(radius=0.1, vertical=-0.02, description="Slant to the rim")
        vertical = antenna.create_method(vertical=0.25, description="Vertical to the hook")
        self.assertEqual((slant.number, vertical.number, slant.kind, vertical.kind), (0, 1, "slant", "vertical"))
        antenna.set_method(1, vertical=0.3)
        antenna.add_to("Survey", methods=[0, 1], default=1)

        shown = self.command("show", "--code", "MY")["attributes"]
        self.assertEqual((shown["name"], shown["freq"], shown["lowvoltage"], shown["rinexname"]),
                         ("My antenna", 2, True, ["MYANT           NONE"]))
        listed = self.command("list", "Survey")
        self.assertEqual([(a["name"], a["methods"], a["default"]) for a in listed], [("MYANT", [0, 1], 1)])
        entry = catalogue.antennas("Survey")[0]
        self.assertEqual((entry.method_numbers, entry.default_method, entry.group), ((0, 1), 1, "Survey"))
        self.assertEqual(round(catalogue.antenna(code="MY").reduce_height(1.0, 1), 4),
                         self.command("height", "MYANT", "1.0", "--method", "1")["reduced_height"])

        antenna.remove_from("Survey")
        antenna.delete_method(0)
        self.assertEqual([m.description for m in antenna.all_methods], ["Vertical to the hook"])
        antenna.delete()
        catalogue.delete_group("Survey")
        self.assertNotIn("MYANT", self.ini())
        self.assertNotIn("Survey", [g.name for g in catalogue.groups()])

    def test_refusals_raise_their_class_and_change_nothing(self):
        before = self.ini()
        catalogue = self.catalogue
        reference = catalogue.antenna("LEIAT504GG")
        cases = [
            (lambda: catalogue.delete_group("Reference"), gnssant.ReadOnlyError, gnssant.ANT_E_READ_ONLY,
             'group "Reference" is read-only'),
            (lambda: catalogue.delete_antenna("LEIAT504GG"), gnssant.ReadOnlyError, gnssant.ANT_E_READ_ONLY,
             "listed by a read-only group"),
            (lambda: reference.delete_method(0), gnssant.ReadOnlyError, gnssant.ANT_E_READ_ONLY,
             "listed by a read-only group"),
            (lambda: reference.set_method(0, vertical=0.1), gnssant.ReadOnlyError, gnssant.ANT_E_READ_ONLY,
             "listed by a read-only group"),
            (lambda: catalogue.create_antenna("X1", group="Reference"),
             gnssant.ReadOnlyError, gnssant.ANT_E_READ_ONLY, "read-only"),
            (lambda: catalogue.create_antenna("LEIGS15"), gnssant.InUseError, gnssant.ANT_E_IN_USE, "exists already"),
            (lambda: catalogue.create_group("LEIGS15"), gnssant.InUseError, gnssant.ANT_E_IN_USE,
             "is already an antenna"),
            (lambda: catalogue.create_group("PhaseCorrTables"), gnssant.InUseError, gnssant.ANT_E_IN_USE,
             "is already the list"),
            (lambda: catalogue.create_group("a=b"), gnssant.ArgumentError, gnssant.ANT_E_ARGUMENT,
             "one of the characters"),
            (lambda: catalogue["LEIGS15"].set("CharCode", "LA"), gnssant.InUseError, gnssant.ANT_E_IN_USE,
             "belongs to another"),
            (lambda: catalogue["LEIGS15"].set("Freq", 3), gnssant.ArgumentError, gnssant.ANT_E_ARGUMENT,
             "Freq takes 1 or 2"),
            (lambda: catalogue["LEIGS15"].set("Type", 70000), gnssant.ArgumentError, gnssant.ANT_E_ARGUMENT,
             "from -32768 to 32767"),
            (lambda: catalogue["LEIGS15"].set("Colour", "red"), gnssant.ArgumentError, gnssant.ANT_E_ARGUMENT,
             'unknown attribute'),
            (lambda: catalogue["LEIGS15"].set("PhaseCorrTable", "x.tbl"),
             gnssant.ArgumentError, gnssant.ANT_E_ARGUMENT, "model REL"),
            (lambda: catalogue["LEIGS15"].add_to("Leica", methods=[0], default=1),
             gnssant.ArgumentError, gnssant.ANT_E_ARGUMENT, "not among the listed methods"),
            (lambda: catalogue["LEIGS15"].remove_from("Trimble"), gnssant.NotFoundError, gnssant.ANT_E_NO_ANTENNA,
             "is not listed"),
            (lambda: catalogue["LEIGS15"].create_method(radius=1e6), gnssant.ArgumentError, gnssant.ANT_E_ARGUMENT,
             "less than 1000"),
            (lambda: catalogue["LEIGS15"].set_method(5, radius=0.1), gnssant.MethodError, gnssant.ANT_E_METHOD,
             "no measurement method 5"),
        ]
        for call, kind, status, words in cases:
            with self.subTest(words=words):
                with self.assertRaises(kind) as raised:
                    call()
                self.assertEqual(raised.exception.status, status)
                self.assertIn(words, str(raised.exception))
        self.assertEqual(self.ini(), before)

    def test_database_that_cannot_be_written(self):
        self.catalogue.close()
        os.chmod(os.path.join(self.db, "antenna.ini"), 0o444)
        self.catalogue = gnssant.open(self.db)
        self.assertTrue(self.catalogue.read_only)
        with self.assertRaises(gnssant.WriteError) as raised:
            self.catalogue.create_group("Survey")
        self.assertEqual(raised.exception.status, gnssant.ANT_E_WRITE)
        self.assertIn("could not be written (status %d)" % gnssant.ANT_E_WRITE, str(raised.exception))
        self.assertNotIn("Survey", self.ini())


if __name__ == "__main__":
    main()
