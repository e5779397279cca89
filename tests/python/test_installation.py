#!/usr/bin/env python3
"""The installed package and a package installed by pip find their library."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from package_case import ARGS, header_defines, main
import gnssant  # the package of the run, which package_case puts on the path


def project_version():
    """The project's version, as the header's parts give it."""
    parts = header_defines(r"GNSSANT_VERSION_(MAJOR|MINOR|PATCH)")
    return "%d.%d.%d" % (parts["GNSSANT_VERSION_MAJOR"], parts["GNSSANT_VERSION_MINOR"],
                         parts["GNSSANT_VERSION_PATCH"])


# Builds wheels: pip and setuptools, and wheel for setuptools before 70.1.
BUILDS_WHEELS = ("import setuptools, pip\ntry:\n    import wheel\nexcept ImportError:\n"
                 "    import setuptools.command.bdist_wheel\n")


def wheel_building_python():
    """An interpreter that pip-installs a package offline: this one, else a python3 of the system."""
    candidates = [sys.executable, shutil.which("python3"), "/usr/bin/python3"]
    for python in dict.fromkeys(c for c in candidates if c and os.path.isfile(c)):
        if subprocess.run([python, "-c", BUILDS_WHEELS], capture_output=True, timeout=120).returncode == 0:
            return python
    return None


class Installation(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="gnssant-python-")
        self.env = {k: v for k, v in os.environ.items() if k not in ("GNSSANT_LIBRARY", "PYTHONPATH")}

    def tearDown(self):
        shutil.rmtree(self.tmp, ignore_errors=True)

    CHECK = ("import gnssant, os, sys\n"
             "with gnssant.open(sys.argv[1]) as c:\n"
             "    print(gnssant.__file__, gnssant.library_path(), c.antenna(code='LX').reduce_height(1.5, 1),\n"
             "          gnssant.__version__)\n")

    def test_checkout_package_has_the_project_version(self):
        self.assertEqual(gnssant.__version__, project_version())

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
        package, library, height, version = completed.stdout.split()
        self.assertTrue(package.startswith(os.path.join(prefix, ARGS.python_dir, "gnssant")), package)
        self.assertTrue(os.path.realpath(library).startswith(os.path.realpath(prefix)), library)
        self.assertEqual(round(float(height), 4), 1.4636)
        self.assertEqual(version, project_version())

    def test_pip_installs_the_package_offline(self):
        python = wheel_building_python()
        if python is None:
            self.skipTest("no python3 here has pip, setuptools and wheel")
        # The package as it stands in the checkout, beside the header that gives its version.
        source = os.path.join(self.tmp, "source")
        shutil.copytree(ARGS.package, os.path.join(source, "python"),
                        ignore=shutil.ignore_patterns("__pycache__", "*.egg-info", "build"))
        os.makedirs(os.path.join(source, "include"))
        shutil.copy(ARGS.header, os.path.join(source, "include", "gnssant.h"))
        target = os.path.join(self.tmp, "target")
        completed = subprocess.run([python, "-m", "pip", "install", "--no-build-isolation", "--no-index",
                                    "--no-deps", "--no-cache-dir", "--disable-pip-version-check", "--target",
                                    target, os.path.join(source, "python")],
                                   capture_output=True, text=True, env=self.env, timeout=300)
        self.assertEqual(completed.returncode, 0, completed.stdout + completed.stderr)
        env = dict(self.env, PYTHONPATH=target, GNSSANT_LIBRARY=ARGS.library)
        completed = subprocess.run([python, "-c", self.CHECK, ARGS.examples], capture_output=True,
                                   text=True, cwd=self.tmp, env=env, timeout=120)
        self.assertEqual(completed.returncode, 0, completed.stderr)
        self.assertTrue(completed.stdout.startswith(os.path.join(target, "gnssant")), completed.stdout)
        self.assertEqual(completed.stdout.split()[-1], project_version())
        self.assertTrue(os.path.isfile(os.path.join(target, "gnssant", "py.typed")))
        metadata = os.path.join(target, "gnssant-%s.dist-info" % project_version(), "METADATA")
        with open(metadata, encoding="utf-8") as f:
            self.assertIn("\nVersion: %s\n" % project_version(), f.read())


if __name__ == "__main__":
    main()
