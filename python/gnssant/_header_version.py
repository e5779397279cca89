"""The version of the project in a source checkout: GNSSANT_VERSION of the header
include/gnssant.h beside the package's python/ folder.

The package's version is the project's, and the header is where the project
keeps it. A built or installed package carries it in _version.py instead; a
package run from the checkout, and its build (setup.py), read it here.
"""

import os
import re
from typing import Optional

UNKNOWN = "0+unknown"


def header_version(header: str) -> Optional[str]:
    """GNSSANT_VERSION of a gnssant.h, or None when the file or the definition is missing."""
    try:
        with open(header, encoding="utf-8") as f:
            text = f.read()
    except OSError:
        return None
    found = re.search(r'^#define\s+GNSSANT_VERSION\s+"([^"]+)"', text, flags=re.M)
    return found.group(1) if found else None


def checkout_version(package_folder: str = os.path.dirname(os.path.abspath(__file__))) -> str:
    """The version of the checkout that holds the package folder, or UNKNOWN outside one."""
    header = os.path.join(package_folder, os.pardir, os.pardir, "include", "gnssant.h")
    return header_version(header) or UNKNOWN
