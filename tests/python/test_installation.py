#!/usr/bin/env python3
"""The installed package and a package installed by pip find their library."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from package_case import ARGS, main, run_python
import gnssant  # the package of the run, which package_case puts on the path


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


if __name__ == "__main__":
    main()
