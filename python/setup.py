"""Builds the package with the project's version: GNSSANT_VERSION of
include/gnssant.h in the checkout (python/ beside include/), or the _version.py
that a build wrote into the package (an sdist). The package that is built
carries the version in gnssant/_version.py.

Everything else is in pyproject.toml.
"""

import importlib.util
import os

from setuptools import setup
from setuptools.command.build_py import build_py
from setuptools.command.sdist import sdist

HERE = os.path.dirname(os.path.abspath(__file__))
PACKAGE = os.path.join(HERE, "gnssant")


def _project_version():
    written = os.path.join(PACKAGE, "_version.py")
    if os.path.isfile(written):
        namespace = {}
        with open(written, encoding="utf-8") as f:
            exec(f.read(), namespace)
        return namespace["__version__"]
    spec = importlib.util.spec_from_file_location("gnssant_header_version",
                                                  os.path.join(PACKAGE, "_header_version.py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    version = module.checkout_version(PACKAGE)
    if version == module.UNKNOWN:
        raise SystemExit("gnssant: the version is unknown: build the package from the project's checkout, "
                         "where include/gnssant.h stands beside python/")
    return version


VERSION = _project_version()


def _write_version(folder):
    path = os.path.join(folder, "gnssant", "_version.py")
    if os.path.exists(path):
        os.remove(path)   # a link to a source file is not written through
    with open(path, "w", encoding="utf-8") as f:
        f.write('"""The version of the package: the project\'s, written when it was built."""\n\n'
                '__version__ = "%s"\n' % VERSION)


class BuildWithVersion(build_py):
    def run(self):
        super().run()
        if not self.dry_run:
            _write_version(self.build_lib)


class SdistWithVersion(sdist):
    def make_release_tree(self, base_dir, files):
        super().make_release_tree(base_dir, files)
        if not self.dry_run:
            _write_version(base_dir)


setup(version=VERSION, cmdclass={"build_py": BuildWithVersion, "sdist": SdistWithVersion})
