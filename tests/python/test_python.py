#!/usr/bin/env python3
"""Tests of the Python package gnssant, over the shared library of the build.

Each test opens a fresh copy of the example database in a temporary folder;
GNSSANT_CONFIG_DIR, GNSSANT_CUSTOM_DIR and HOME point into a folder of the run
before the library loads, so no database of the machine's user is read.

    test_python.py --package DIR --library FILE --gnssant PROGRAM --examples DIR
                   --layout PROGRAM --header FILE --readme FILE
                   [--build-dir DIR --python-dir REL] [TestCase ...]
"""

import argparse
import ctypes
import json
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

ARGS = None
RUN_FOLDER = None
gnssant = None

try:
    import numpy
except ImportError:
    numpy = None


def run_python(code, env=None, cwd=None):
    """Runs code in a new interpreter; returns the completed process."""
    return subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, env=env, cwd=cwd,
                          timeout=120)


class DatabaseCase(unittest.TestCase):
    """A copy of the example database in db/ of a temporary folder, opened."""

    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="gnssant-python-")
        self.db = os.path.join(self.tmp, "db")
        shutil.copytree(ARGS.examples, self.db)
        self.catalogue = gnssant.open(self.db)

    def tearDown(self):
        self.catalogue.close()
        for root, folders, files in os.walk(self.tmp):
            for name in folders + files:
                os.chmod(os.path.join(root, name), 0o755)
        shutil.rmtree(self.tmp, ignore_errors=True)

    def command(self, *args):
        """The gnssant command's JSON output on the copied database."""
        completed = subprocess.run([ARGS.gnssant] + list(args) + ["--db", self.db, "--format", "json"],
                                   capture_output=True, text=True, timeout=120)
        self.assertEqual(completed.returncode, 0, completed.stderr)
        return json.loads(completed.stdout)

    def ini(self):
        with open(os.path.join(self.db, "antenna.ini"), encoding="latin-1") as f:
            return f.read()


# ---- the bindings themselves ----

C_TYPES = {
    "int": ctypes.c_int, "void": None, "const char *": ctypes.c_char_p, "char *": ctypes.c_char_p,
    "uint16_t *": ctypes.POINTER(ctypes.c_uint16), "int16_t": ctypes.c_int16,
    "int16_t *": ctypes.POINTER(ctypes.c_int16), "int8_t": ctypes.c_int8, "int32_t": ctypes.c_int32,
    "uint32_t": ctypes.c_uint32, "double": ctypes.c_double, "double *": ctypes.POINTER(ctypes.c_double),
    "void *": ctypes.c_void_p, "const void *": ctypes.c_void_p,
}


class Bindings(unittest.TestCase):
    def header_prototypes(self):
        with open(ARGS.header) as f:
            text = re.sub(r"/\*.*?\*/", "", f.read(), flags=re.S)
        found = {}
        for result, name, params in re.findall(
                r"GNSSANT_API\s+((?:const\s+)?\w+(?:\s*\*)?)\s*ANT_CALL\s+(ant_\w+)\s*\(([^)]*)\)", text):
            result = re.sub(r"\s*\*", " *", result)
            types = []
            for param in params.split(","):
                param = " ".join(param.split())
                if param == "void":
                    continue
                kind = re.sub(r"\s*\b\w+$", "", param).replace(" *", " *").strip()
                kind = re.sub(r"\s*\*", " *", kind)
                types.append(kind)
            found[name] = (result, types)
        return found

    def test_prototypes_match_the_header(self):
        from gnssant import _library
        records = {"AntNextEntry": _library.AntNextEntry, "AntMethod": _library.AntMethod,
                   "AntPhaseTable": _library.AntPhaseTable, "AntAttributeInfo": _library.AntAttributeInfo}
        header = self.header_prototypes()
        self.assertEqual(len([name for name in header if name in _library.PROTOTYPES]), len(header))
        self.assertEqual(sorted(header), sorted(_library.PROTOTYPES))
        for name, (result, params) in header.items():
            with self.subTest(function=name):
                restype, argtypes = _library.PROTOTYPES[name]
                self.assertIs(restype, C_TYPES[result])
                expected = []
                for kind in params:
                    record = kind.replace("const ", "").replace(" *", "")
                    expected.append(ctypes.POINTER(records[record]) if record in records else C_TYPES[kind])
                self.assertEqual(argtypes, expected)
                function = getattr(gnssant._library.library(), name)
                self.assertEqual((function.restype, function.argtypes), (restype, argtypes))

    def test_records_have_the_layout_of_the_header(self):
        from gnssant import _library
        completed = subprocess.run([ARGS.layout], capture_output=True, text=True, check=True)
        for line in completed.stdout.split("\n"):
            if not line:
                continue
            parts = line.split()
            with self.subTest(line=line):
                if "." in parts[0]:
                    record, member = parts[0].split(".")
                    descriptor = getattr(getattr(_library, record), member)
                    self.assertEqual((descriptor.offset, descriptor.size), (int(parts[1]), int(parts[2])))
                else:
                    self.assertEqual(ctypes.sizeof(getattr(_library, parts[0])), int(parts[1]))

    def test_library_is_found_by_the_variable_and_its_failure_names_the_places(self):
        env = dict(os.environ, PYTHONPATH=ARGS.package)
        code = "import gnssant; print(gnssant.library_path())"
        completed = run_python(code, env)
        self.assertEqual(completed.stdout.strip(), ARGS.library, completed.stderr)
        # A file named by the variable that is not there is reported, not passed over.
        env["GNSSANT_LIBRARY"] = os.path.join(RUN_FOLDER, "nowhere", "libgnssant.so")
        completed = run_python("import gnssant\ntry:\n    gnssant.open()\nexcept gnssant.LibraryNotFoundError as e:\n"
                               "    print(e.tried, isinstance(e, gnssant.Error))\n", env)
        self.assertEqual(completed.stdout.strip(), "[%r] True" % env["GNSSANT_LIBRARY"], completed.stderr)
        # Without the variable, a package outside any checkout or installation
        # names every place it tried, the loader's search last.
        copy = os.path.join(RUN_FOLDER, "lonely")
        shutil.rmtree(copy, ignore_errors=True)
        shutil.copytree(os.path.join(ARGS.package, "gnssant"), os.path.join(copy, "gnssant"),
                        ignore=shutil.ignore_patterns("__pycache__", "_installed.py"))
        env = {k: v for k, v in os.environ.items() if k not in ("GNSSANT_LIBRARY", "LD_LIBRARY_PATH")}
        env["PYTHONPATH"] = copy
        completed = run_python("import gnssant\ntry:\n    print('loaded', gnssant.library_path())\n"
                               "except gnssant.LibraryNotFoundError as e:\n    print(e)\n", env)
        message = completed.stdout.strip()
        if message.startswith("loaded "):
            self.skipTest("the system's loader finds a gnssant library: " + message)
        self.assertTrue(message.startswith("cannot find the gnssant library; set GNSSANT_LIBRARY"), completed)
        self.assertIn(os.path.join(copy, "gnssant", "libgnssant.so"), message)
        self.assertTrue(message.endswith("libgnssant.so"), message)

    def test_help_reads_well(self):
        completed = run_python("import gnssant; help(gnssant)", dict(os.environ, PYTHONPATH=ARGS.package,
                                                                     PAGER="cat", TERM="dumb"))
        self.assertEqual(completed.returncode, 0, completed.stderr)
        for words in ("gnssant: antenna information", "open(folder", "class Antenna", "reduce_height",
                      "class NotFoundError", "GNSSANT_LIBRARY"):
            self.assertIn(words, completed.stdout)


# ---- the catalogue ----

class Catalogue(DatabaseCase):
    def test_groups_and_antennas_equal_the_command(self):
        groups = self.command("groups")
        self.assertEqual([(g.name, g.display_name, g.read_only) for g in self.catalogue.groups()],
                         [(g["group"], g["name"], g["read_only"]) for g in groups])
        for group in [None] + [g["group"] for g in groups]:
            with self.subTest(group=group):
                listed = self.command("list", *([group] if group else []))
                antennas = self.catalogue.antennas(group)
                self.assertEqual(
                    [(a.name, a.display_name, a.type, a.code, a.RINEXName,
                      list(a.method_numbers) or None, a.default_method) for a in antennas],
                    [(a["name"], a["display_name"], a["type"], a["code"], a["rinex_name"], a["methods"],
                      a["default"]) for a in listed])

    def test_attributes_and_methods_equal_the_command(self):
        for antenna in self.catalogue.antennas():
            with self.subTest(antenna=antenna.name):
                shown = self.command("show", antenna.name)
                attributes = shown["attributes"]
                for key in gnssant.ATTRIBUTES:
                    expected = attributes[key.lower()]
                    if key == "RINEXName":
                        self.assertEqual(antenna.rinex_names, expected)
                        self.assertEqual(antenna.RINEXName, antenna.rinex_names[0])
                    else:
                        self.assertEqual(antenna[key], expected, key)
                        self.assertEqual(getattr(antenna, key), expected, key)
                self.assertEqual(antenna.database, attributes["database"])
                self.assertEqual(
                    [(m.number, m.kind, round(m.radius, 5), round(m.vertical_offset, 5), round(m.slant_offset, 5),
                      m.description) for m in antenna.all_methods],
                    [(m["method"], m["kind"], m["radius"], m["vertical_offset"], m["slant_offset"],
                      m["description"]) for m in shown["methods"]])
                self.assertEqual([tuple(c) for c in antenna.calibrations],
                                 [(c["model"], c["file"], c["active"]) for c in shown["calibrations"]])

    def test_antenna_by_each_selector(self):
        for selector in ({"name": "trm57971.00"}, {"type": 20}, {"code": "Z2"}, {"rinex": "TRM57971.00     NONE"}):
            with self.subTest(selector=selector):
                antenna = self.catalogue.antenna(**selector)
                self.assertEqual((antenna.name.upper(), antenna.type, antenna.display_name),
                                 ("TRM57971.00", 20, "Trimble Zephyr Geodetic 2"))
                self.assertEqual(antenna.method_numbers, (0, 1))
        self.assertIn("LEIGS15", self.catalogue)
        self.assertEqual(self.catalogue["LEIGS15"], self.catalogue.antenna(code="LG"))

    def test_lookups_that_fail_raise_the_class_of_their_status(self):
        cases = [
            (lambda: self.catalogue.antenna("NOSUCH"), gnssant.NotFoundError, -5, 'antenna "NOSUCH" not found'),
            (lambda: self.catalogue.antenna(type=999), gnssant.NotFoundError, -5, "type code 999"),
            (lambda: self.catalogue.antenna(code="QQ"), gnssant.NotFoundError, -5, 'the code "QQ"'),
            (lambda: self.catalogue.antenna("Leica"), gnssant.NotFoundError, -5, '"Leica" is a group'),
            (lambda: self.catalogue.antenna(type=70000), gnssant.ArgumentError, -2, "type code must be"),
            (lambda: self.catalogue.antenna(), gnssant.ArgumentError, -2, "one of name"),
            (lambda: self.catalogue.antennas("Nobody"), gnssant.NotFoundError, -4, 'group "Nobody" not found'),
            (lambda: self.catalogue["LEIGS15"].method(7), gnssant.MethodError, -6, "no measurement method 7"),
            (lambda: self.catalogue["LEIGS15"].offset(3), gnssant.ArgumentError, -2, "frequency"),
            (lambda: self.catalogue["LEIGS15"]["Colour"], KeyError, None, "Colour"),
        ]
        for call, kind, status, words in cases:
            with self.subTest(words=words):
                with self.assertRaises(kind) as raised:
                    call()
                self.assertIn(words, str(raised.exception))
                if status is not None:
                    self.assertEqual(raised.exception.status, status)
                    self.assertTrue(str(raised.exception).endswith("(status %d)" % status))
        self.assertTrue(issubclass(gnssant.NotFoundError, LookupError))
        self.assertTrue(issubclass(gnssant.ArgumentError, ValueError))

    def test_database_information(self):
        shown = self.command("info")
        info = self.catalogue.info()
        main = shown["main_database"]
        self.assertEqual((info.path, info.version, info.language, info.comment, self.catalogue.read_only),
                         (main["path"], main["version"], main["language"], main["comment"], main["read_only"]))
        self.assertEqual([(s.model, s.name, s.description, s.active) for s in self.catalogue.sets()],
                         [(s["model"], s["name"], s["description"], s["active"])
                          for s in shown["phase_correction_sets"]])
        self.assertIsNone(self.catalogue.custom_info())

    def test_empty_texts_read_as_missing_as_the_command_shows_them(self):
        # Keys present without a text, in a database of their own: the library keeps
        # the file it read last for as long as the process runs.
        self.catalogue.close()
        text = self.ini().replace("Comment=gnssant example database", "Comment=\n;")
        text = text.replace("[LEIGS15]\n", "[LEIGS15]\nPartNumber=\nSerialNumber=\n")
        self.db = os.path.join(self.tmp, "blank")
        shutil.copytree(ARGS.examples, self.db)
        with open(os.path.join(self.db, "antenna.ini"), "w", encoding="latin-1") as f:
            f.write(text)
        self.catalogue = gnssant.open(self.db)
        antenna = self.catalogue.antenna("LEIGS15")
        shown = self.command("show", "LEIGS15")["attributes"]
        for key in ("PartNumber", "SerialNumber"):
            with self.subTest(key=key):
                self.assertIsNone(shown[key.lower()])
                self.assertEqual((antenna[key], getattr(antenna, key), antenna.attributes()[key],
                                  antenna.get(key, "unset")), (None, None, None, "unset"))
        self.assertEqual(antenna.DCName, "GS15")
        self.assertIsNone(self.command("info")["main_database"]["comment"])
        self.assertEqual((self.catalogue.info().comment, self.catalogue.info().version), (None, "1.0"))


class Lifecycle(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="gnssant-python-")
        self.db = os.path.join(self.tmp, "db")
        shutil.copytree(ARGS.examples, self.db)

    def tearDown(self):
        shutil.rmtree(self.tmp, ignore_errors=True)

    def test_one_catalogue_at_a_time_and_none_after_closing(self):
        with gnssant.open(self.db) as catalogue:
            antenna = catalogue.antenna("LEIGS15")
            with self.assertRaises(gnssant.StateError) as raised:
                gnssant.open(self.db)
            self.assertIn("open already", str(raised.exception))
        self.assertTrue(catalogue.closed)
        self.assertEqual(gnssant._library.library().ant_IsInitialized(), 0)
        for call in (catalogue.groups, lambda: antenna.offset(1), lambda: antenna.Name):
            with self.assertRaises(gnssant.StateError):
                call()
        with gnssant.open(self.db) as again:       # a closed one makes room for the next
            self.assertEqual(len(again.antennas()), 13)

    def test_interpreter_exits_cleanly_with_a_catalogue_never_closed(self):
        # As a notebook leaves it: the catalogue open, calibrations of both kinds
        # loaded, one edit made, and the interpreter ends without closing it.
        code = ("import gnssant\n"
                "c = gnssant.open(%r).__enter__()\n"
                "a = c.antenna('TRM57971.00')\n"
                "print(a.offset(1), a.pcv(30, 0, 1))\n"
                "c.model = 'REL'\n"
                "print(a.offset(1))\n"
                "a.set('Manufacturer', 'Trimble Navigation')\n" % self.db)
        env = dict(os.environ, PYTHONPATH=ARGS.package)
        for ending in ("", "import sys; sys.exit(0)\n", "import os; os._exit(0)\n"):
            with self.subTest(ending=ending):
                completed = run_python(code + ending, env)
                self.assertEqual(completed.returncode, 0, completed.stderr)
                self.assertEqual(completed.stderr, "")

    def test_missing_database(self):
        with self.assertRaises(gnssant.StateError) as raised:
            gnssant.open(os.path.join(self.tmp, "nowhere"))
        self.assertEqual(raised.exception.status, -1)
        self.assertRegex(str(raised.exception), r"no antenna database .*nowhere/antenna.ini.*\(status -1\)")
        with gnssant.open(self.db):                # a failed open leaves none open
            pass

    def test_custom_database_overlays_the_main_one_unless_left_out(self):
        path = os.path.join(os.environ["GNSSANT_CUSTOM_DIR"], "antenna.ini")
        with open(path, "w") as f:
            f.write("[AntDatabaseInfo]\nVersion=0.1\n[AntennaGroup]\nGroup1=Mine\n[Mine]\nName=My antennas\n"
                    "Ant1=MYANT\n[MYANT]\nName=My antenna\nType=100\nCharCode=MY\n"
                    "MeasMethod0=0.00000,0.10000,0.00000,\"Vertical to the top\"\n")
        try:
            with gnssant.open(self.db) as catalogue:
                mine = catalogue.antenna(code="MY")
                self.assertEqual((mine.name, mine.database, mine.reduce_height(1.0)), ("MYANT", "custom", 1.1))
                self.assertEqual(catalogue.custom_info().version, "0.1")
            with gnssant.open(self.db, custom=False) as catalogue:
                self.assertNotIn("MYANT", catalogue)
                self.assertEqual(len(catalogue.antennas()), 13)
        finally:
            os.remove(path)


# ---- heights and calibrations ----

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
        self.assertEqual(raised.exception.status, -7)
        self.assertIn("the slant is shorter than the radius", str(raised.exception))
        with self.assertRaises(gnssant.MethodError):
            antenna.reduce_height(1.5, 9)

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
        self.assertRegex(str(raised.exception), r'cannot be loaded from "missing.atx": .*\(status -8\)$')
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


# ---- editing ----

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
            (lambda: catalogue.delete_group("Reference"), gnssant.ReadOnlyError, -10, 'group "Reference" is read-only'),
            (lambda: catalogue.delete_antenna("LEIAT504GG"), gnssant.ReadOnlyError, -10, "listed by a read-only group"),
            (lambda: reference.delete_method(0), gnssant.ReadOnlyError, -10, "listed by a read-only group"),
            (lambda: reference.set_method(0, vertical=0.1), gnssant.ReadOnlyError, -10, "listed by a read-only group"),
            (lambda: catalogue.create_antenna("X1", group="Reference"), gnssant.ReadOnlyError, -10, "read-only"),
            (lambda: catalogue.create_antenna("LEIGS15"), gnssant.InUseError, -11, "exists already"),
            (lambda: catalogue.create_group("LEIGS15"), gnssant.InUseError, -11, "is already an antenna"),
            (lambda: catalogue.create_group("PhaseCorrTables"), gnssant.InUseError, -11, "is already the list"),
            (lambda: catalogue.create_group("a=b"), gnssant.ArgumentError, -2, "one of the characters"),
            (lambda: catalogue["LEIGS15"].set("CharCode", "LA"), gnssant.InUseError, -11, "belongs to another"),
            (lambda: catalogue["LEIGS15"].set("Freq", 3), gnssant.ArgumentError, -2, "Freq takes 1 or 2"),
            (lambda: catalogue["LEIGS15"].set("Type", 70000), gnssant.ArgumentError, -2, "from -32768 to 32767"),
            (lambda: catalogue["LEIGS15"].set("Colour", "red"), gnssant.ArgumentError, -2, 'unknown attribute'),
            (lambda: catalogue["LEIGS15"].set("PhaseCorrTable", "x.tbl"), gnssant.ArgumentError, -2, "model REL"),
            (lambda: catalogue["LEIGS15"].add_to("Leica", methods=[0], default=1), gnssant.ArgumentError, -2,
             "not among the listed methods"),
            (lambda: catalogue["LEIGS15"].remove_from("Trimble"), gnssant.NotFoundError, -5, "is not listed"),
            (lambda: catalogue["LEIGS15"].create_method(radius=1e6), gnssant.ArgumentError, -2, "less than 1000"),
            (lambda: catalogue["LEIGS15"].set_method(5, radius=0.1), gnssant.MethodError, -6, "no measurement method 5"),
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
        self.assertEqual(raised.exception.status, -9)
        self.assertIn("could not be written (status -9)", str(raised.exception))
        self.assertNotIn("Survey", self.ini())


# ---- the README and the installation ----

def readme_python_example():
    """The README's Python example and what it says the example prints."""
    with open(ARGS.readme) as f:
        section = f.read().split("## Using the library from Python\n")[1].split("\n## ")[0]
    blocks, block, after_prints, printed = [], None, False, None
    for line in section.split("\n"):
        if line.startswith("    ") or (block is not None and not line):
            if block is None:
                block = []
                blocks.append((after_prints, block))
            block.append(line[4:])
        else:
            block = None
            if line.strip():
                after_prints = line.strip() == "It prints:"
    code = "\n".join(blocks[0][1]).strip("\n") + "\n"
    printed = next("\n".join(b).strip("\n") + "\n" for prints, b in blocks if prints)
    return code, printed


class ReadmeExample(unittest.TestCase):
    def test_python_example_prints_what_the_readme_shows(self):
        code, shown = readme_python_example()
        work = tempfile.mkdtemp(prefix="gnssant-python-")
        try:
            shutil.copytree(ARGS.examples, os.path.join(work, "examples"))
            completed = subprocess.run([sys.executable, "-"], input=code, capture_output=True, text=True,
                                       cwd=work, env=dict(os.environ, PYTHONPATH=ARGS.package), timeout=120)
            self.assertEqual(completed.stderr, "")
            self.assertEqual(completed.stdout, shown)
        finally:
            shutil.rmtree(work, ignore_errors=True)


class Installation(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="gnssant-python-")
        self.env = {k: v for k, v in os.environ.items() if k not in ("GNSSANT_LIBRARY", "PYTHONPATH")}

    def tearDown(self):
        shutil.rmtree(self.tmp, ignore_errors=True)

    CHECK = ("import gnssant, os, sys\n"
             "with gnssant.open(sys.argv[1]) as c:\n"
             "    print(gnssant.__file__, gnssant.library_path(), c.antenna(code='LX').reduce_height(1.5, 1))\n")

    def test_installed_package_finds_the_installed_library(self):
        if not ARGS.build_dir:
            self.skipTest("no build folder given")
        prefix = os.path.join(self.tmp, "prefix")
        subprocess.run(["cmake", "--install", ARGS.build_dir, "--prefix", prefix], check=True,
                       capture_output=True, timeout=120)
        env = dict(self.env, PYTHONPATH=os.path.join(prefix, ARGS.python_dir))
        completed = subprocess.run([sys.executable, "-c", self.CHECK, os.path.join(prefix, "share/gnssant/examples")],
                                   capture_output=True, text=True, cwd=self.tmp, env=env, timeout=120)
        self.assertEqual(completed.returncode, 0, completed.stderr)
        package, library, height = completed.stdout.split()
        self.assertTrue(package.startswith(os.path.join(prefix, ARGS.python_dir, "gnssant")), package)
        self.assertTrue(os.path.realpath(library).startswith(os.path.realpath(prefix)), library)
        self.assertEqual(round(float(height), 4), 1.4636)

    def test_pip_installs_the_package_offline(self):
        # setuptools builds wheels itself from version 70.1 on, with the wheel package before.
        if run_python("import setuptools, pip\ntry:\n    import wheel\nexcept ImportError:\n"
                      "    import setuptools.command.bdist_wheel\n").returncode != 0:
            self.skipTest("pip, setuptools or wheel is not installed for %s" % sys.executable)
        source = os.path.join(self.tmp, "source")
        shutil.copytree(ARGS.package, source, ignore=shutil.ignore_patterns("__pycache__", "*.egg-info", "build"))
        target = os.path.join(self.tmp, "target")
        completed = subprocess.run([sys.executable, "-m", "pip", "install", "--no-build-isolation", "--no-index",
                                    "--no-deps", "--no-cache-dir", "--disable-pip-version-check", "--target",
                                    target, source], capture_output=True, text=True, env=self.env, timeout=300)
        self.assertEqual(completed.returncode, 0, completed.stdout + completed.stderr)
        env = dict(self.env, PYTHONPATH=target, GNSSANT_LIBRARY=ARGS.library)
        completed = subprocess.run([sys.executable, "-c", self.CHECK, ARGS.examples], capture_output=True,
                                   text=True, cwd=self.tmp, env=env, timeout=120)
        self.assertEqual(completed.returncode, 0, completed.stderr)
        self.assertTrue(completed.stdout.startswith(os.path.join(target, "gnssant")), completed.stdout)
        self.assertTrue(os.path.isfile(os.path.join(target, "gnssant", "py.typed")))


def main():
    global ARGS, RUN_FOLDER, gnssant
    parser = argparse.ArgumentParser()
    for option in ("package", "library", "gnssant", "examples", "layout", "header", "readme"):
        parser.add_argument("--" + option, required=True)
    parser.add_argument("--build-dir")
    parser.add_argument("--python-dir")
    ARGS, rest = parser.parse_known_args()
    for option in ("package", "library", "gnssant", "examples", "layout", "header", "readme"):
        setattr(ARGS, option, os.path.abspath(getattr(ARGS, option)))

    # The library reads its environment when it loads: point it into the run's folder.
    RUN_FOLDER = tempfile.mkdtemp(prefix="gnssant-python-run-")
    for folder in ("config", "custom", "home"):
        os.makedirs(os.path.join(RUN_FOLDER, folder))
    for name in ("XDG_CONFIG_HOME", "GNSSANT_PCV_DIR", "GNSSANT_SYSTEM_DIR"):
        os.environ.pop(name, None)
    os.environ.update({
        "GNSSANT_CONFIG_DIR": os.path.join(RUN_FOLDER, "config"),
        "GNSSANT_CUSTOM_DIR": os.path.join(RUN_FOLDER, "custom"),
        "HOME": os.path.join(RUN_FOLDER, "home"),
        "GNSSANT_LIBRARY": ARGS.library,
    })
    sys.path.insert(0, ARGS.package)
    import gnssant as package
    gnssant = package
    try:
        unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
    finally:
        shutil.rmtree(RUN_FOLDER, ignore_errors=True)


if __name__ == "__main__":
    main()
