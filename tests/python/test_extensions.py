#!/usr/bin/env python3
"""What the package and the command take from the library and its header rather
than write out again: the statuses by their names, what each means in words, the
table of antenna attributes and the version."""

import ctypes
import json
import os
import re
import subprocess

from package_case import ARGS, DatabaseCase, header_defines, main
import gnssant  # the package of the run, which package_case puts on the path
from gnssant import _library

STATUS_PATTERN = r"ANT_(OK|END|E_\w+)"


def library():
    """The library of the run, with the extensions declared here, apart from the package."""
    lib = (ctypes.WinDLL if os.name == "nt" else ctypes.CDLL)(ARGS.library)
    lib.ant_GetVersion.restype, lib.ant_GetVersion.argtypes = ctypes.c_char_p, []
    lib.ant_StatusText.restype, lib.ant_StatusText.argtypes = ctypes.c_char_p, [ctypes.c_int]
    lib.ant_GetAttributeInfo.restype = ctypes.c_int
    lib.ant_GetAttributeInfo.argtypes = [ctypes.c_uint32, ctypes.POINTER(_library.AntAttributeInfo)]
    return lib


class Extensions(DatabaseCase):
    def setUp(self):
        super().setUp()
        self.lib = library()

    def described(self, number):
        """ant_GetAttributeInfo of an attribute number: its status and the record."""
        info = _library.AntAttributeInfo()
        return self.lib.ant_GetAttributeInfo(number, ctypes.byref(info)), info

    def keyed_attributes(self):
        """The library's attributes that have a key, in number order: (key, number, kind as the
        package names it, width, writeStatus)."""
        kinds = header_defines(r"ANT_KIND_\w+")
        names = {kinds["ANT_KIND_TEXT"]: "text", kinds["ANT_KIND_INT16"]: "int16", kinds["ANT_KIND_INT32"]: "flag"}
        count = header_defines("ANT_ATTR_COUNT")["ANT_ATTR_COUNT"]
        self.assertEqual(self.described(count)[0], gnssant.ANT_E_ARGUMENT)
        keyed = []
        for number in range(count):
            status, info = self.described(number)
            self.assertEqual(status, gnssant.ANT_OK, number)
            if info.key:
                keyed.append((info.key.decode(), number, names[info.kind], info.width, info.writeStatus))
        return keyed

    def test_status_names_are_the_headers(self):
        header = header_defines(STATUS_PATTERN)
        package = {name: getattr(gnssant, name) for name in dir(gnssant) if re.fullmatch(STATUS_PATTERN, name)}
        self.assertEqual(package, header)
        self.assertEqual(gnssant.STATUS_NAMES, {value: name for name, value in header.items()})
        self.assertEqual(set(header) - set(gnssant.__all__), set())

    def test_status_words_are_the_librarys(self):
        statuses = sorted(header_defines(STATUS_PATTERN).values())
        words = {status: self.lib.ant_StatusText(status).decode() for status in statuses}
        self.assertEqual(dict(gnssant.errors.STATUS_WORDS), words)
        int_min, int_max = -2 ** 31, 2 ** 31 - 1
        others = [statuses[0] - 1, statuses[-1] + 1, int_min, int_max]
        for status in statuses + others:
            with self.subTest(status=status):
                self.assertEqual(gnssant.status_words(status), self.lib.ant_StatusText(status).decode())
        # Numbers no C int holds are no status either.
        for status in (int_min - 1, int_max + 1, 2 ** 70):
            self.assertEqual(gnssant.status_words(status), self.lib.ant_StatusText(int_max).decode())
        error = gnssant.errors.error_for(gnssant.ANT_E_READ_ONLY, "refused")
        self.assertEqual(str(error), "refused: %s (status %d)" % (words[gnssant.ANT_E_READ_ONLY],
                                                                    gnssant.ANT_E_READ_ONLY))

    def test_the_packages_attributes_are_the_librarys(self):
        keyed = self.keyed_attributes()
        self.assertEqual([(key, tuple(attribute)) for key, attribute in gnssant.ATTRIBUTES.items()],
                         [(key, (number, kind, width)) for key, number, kind, width, _ in keyed])

    def test_the_command_shows_and_sets_the_librarys_attributes(self):
        keyed = self.keyed_attributes()
        antenna = self.catalogue.antenna("LEIAX1202GG")
        shown = self.command("show", antenna.name)["attributes"]
        self.assertEqual(set(shown), {"antenna", "database"} | {key.lower() for key, *_ in keyed})
        types = {"text": str, "int16": int, "flag": bool}
        values = {"text": ("X1", "X2"), "int16": ("1", 1), "flag": ("1", True)}
        for key, number, kind, width, write_status in keyed:
            with self.subTest(key=key):
                value = shown[key.lower()]
                if value is not None:
                    self.assertIs(type(value[0] if isinstance(value, list) else value), types[kind])
                # set takes the key in any case and names it as the library does; a
                # write the library refuses fails with the library's status.
                word, package_value = values[kind]
                completed = subprocess.run([ARGS.gnssant, "set", antenna.name, key.upper(), word, "--db", self.db,
                                            "--format", "json"], capture_output=True, text=True, timeout=120)
                if write_status == gnssant.ANT_OK:
                    self.assertEqual(completed.returncode, 0, completed.stderr)
                    self.assertEqual([change["attribute"] for change in json.loads(completed.stdout)], [key])
                    antenna.set(key, package_value)
                else:
                    self.assertEqual(completed.returncode, 1)
                    self.assertTrue(completed.stderr.endswith("(status %d)\n" % write_status), completed.stderr)
                    with self.assertRaises(gnssant.Error) as raised:
                        antenna.set(key, package_value)
                    self.assertEqual(raised.exception.status, write_status)

    def test_the_version_is_the_librarys(self):
        version = self.lib.ant_GetVersion().decode()
        for args in (["--version"], ["list", "--version"]):
            with self.subTest(args=args):
                completed = subprocess.run([ARGS.gnssant] + args, capture_output=True, text=True, timeout=120)
                self.assertEqual((completed.returncode, completed.stdout), (0, "gnssant %s\n" % version))


if __name__ == "__main__":
    main()
