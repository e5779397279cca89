#!/usr/bin/env python3
"""The bindings themselves: the prototypes and records of the header, and where the
library is found."""

import ctypes
import os
import re
import shutil
import subprocess
import unittest

from package_case import ARGS, main, run_python
import gnssant  # the package of the run, which package_case puts on the path


C_TYPES = {
    "int": ctypes.c_int, "void": None, "const char *": ctypes.c_char_p, "char *": ctypes.c_char_p,
    "uint16_t *": ctypes.POINTER(ctypes.c_uint16), "int16_t": ctypes.c_int16,
    "int16_t *": ctypes.POINTER(ctypes.c_int16), "int8_t": ctypes.c_int8, "int32_t": ctypes.c_int32,
    "uint32_t": ctypes.c_uint32, "double": ctypes.c_double, "double *": ctypes.POINTER(ctypes.c_double),
    "const double *": ctypes.POINTER(ctypes.c_double), "int32_t *": ctypes.POINTER(ctypes.c_int32),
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
                   "AntPhaseTable": _library.AntPhaseTable, "AntAttributeInfo": _library.AntAttributeInfo,
                   "AntFrequencyTable": _library.AntFrequencyTable,
                   "AntSatelliteInfo": _library.AntSatelliteInfo}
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
        env["GNSSANT_LIBRARY"] = os.path.join(ARGS.run_folder, "nowhere", "libgnssant.so")
        completed = run_python("import gnssant\ntry:\n    gnssant.open()\nexcept gnssant.LibraryNotFoundError as e:\n"
                               "    print(e.tried, isinstance(e, gnssant.Error))\n", env)
        self.assertEqual(completed.stdout.strip(), "[%r] True" % env["GNSSANT_LIBRARY"], completed.stderr)
        # Without the variable, a package outside any checkout or installation
        # names every place it tried, the loader's search last.
        copy = os.path.join(ARGS.run_folder, "lonely")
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


if __name__ == "__main__":
    main()
