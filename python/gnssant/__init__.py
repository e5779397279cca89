"""gnssant: antenna information for GNSS post-processing, over the gnssant library.

The package reaches the shared library (libgnssant.so, gnssant.dll) through
ctypes: the antenna catalogue of an antenna.ini, the reduction of measured
antenna heights, and phase-centre offsets and variations from the antennas'
calibration files, and editing the catalogue.

    import gnssant

    with gnssant.open("examples") as catalogue:       # the folder of antenna.ini
        antenna = catalogue.antenna("LEIAX1202GG")    # or code=, type=, rinex=
        antenna.reduce_height(1.5, method=1)          # metres
        antenna.offset(freq=1)                        # (north, east, up), metres
        antenna.pcv([10, 30, 60], 45.0)               # metres, shaped as given

A RINEX name found only as the same model with radome NONE, and a direction
outside the calibrated grid, give a warning (gnssant.GnssantWarning and its
subclasses), as the gnssant command gives a notice.

Lengths are in metres and angles in degrees throughout; a Grid also gives its
values in millimetres, as the calibration stores them. Every failure raises
gnssant.Error, or one of its subclasses by the library's status (NotFoundError,
ReadOnlyError, ArgumentError, WriteError, ...), carrying the status number and
what it means. The statuses have the names of include/gnssant.h
(gnssant.ANT_E_NO_ANTENNA, ...; gnssant.STATUS_NAMES names each number); their
words and the table of antenna attributes (gnssant.ATTRIBUTES) come from the
library itself.

The library holds one database per process and is used from one thread at a
time: one catalogue is open at a time, and its antennas serve while it is open.

The library is found through GNSSANT_LIBRARY (the file), else beside the
package, in the installation the package belongs to, in the build tree of a
source checkout (build/default), and last by the system's loader. numpy is used
when it is installed: grids are arrays then, and queries take arrays.
"""

from ._library import library_path
from .antenna import ATTRIBUTES, Antenna, Calibration, Difference, Method
from .calibration import HAVE_NUMPY, Grid
from .catalogue import Catalogue, DatabaseInfo, Group, PhaseSet, open
from .satellite import SatelliteAntenna, modified_julian_date
from .errors import (ArgumentError, CalibrationError, Error, GnssantWarning, HeightError, InUseError,
                     LibraryNotFoundError, MethodError, NotFoundError, NotValidError, OutsideGridWarning, RadomeFallbackWarning,
                     ReadOnlyError, StateError, WriteError, status_words)
from .status import (ANT_E_ABSENT, ANT_E_ARGUMENT, ANT_E_CALIBRATION, ANT_E_HEIGHT, ANT_E_IN_USE, ANT_E_METHOD,
                     ANT_E_NO_ANTENNA, ANT_E_NOT_VALID, ANT_E_NO_GROUP, ANT_E_READ_ONLY, ANT_E_STATE, ANT_E_WRITE, ANT_END, ANT_OK,
                     STATUS_NAMES)

try:
    from ._version import __version__  # written when the package was built or installed
except ImportError:  # run from a source checkout: the version in the project's header
    from ._header_version import checkout_version

    __version__ = checkout_version()

__all__ = [
    "open", "Catalogue", "Antenna", "Group", "Method", "Grid", "PhaseSet", "Calibration", "DatabaseInfo",
    "SatelliteAntenna", "modified_julian_date",
    "ATTRIBUTES", "HAVE_NUMPY", "library_path", "status_words",
    "Error", "StateError", "ArgumentError", "NotFoundError", "MethodError", "HeightError", "CalibrationError",
    "WriteError", "ReadOnlyError", "InUseError", "NotValidError", "LibraryNotFoundError",
    "GnssantWarning", "RadomeFallbackWarning", "OutsideGridWarning", "Difference",
    "STATUS_NAMES", "ANT_OK", "ANT_END", "ANT_E_STATE", "ANT_E_ARGUMENT", "ANT_E_ABSENT", "ANT_E_NO_GROUP",
    "ANT_E_NO_ANTENNA", "ANT_E_METHOD", "ANT_E_HEIGHT", "ANT_E_CALIBRATION", "ANT_E_WRITE", "ANT_E_READ_ONLY",
    "ANT_E_IN_USE", "ANT_E_NOT_VALID",
]
