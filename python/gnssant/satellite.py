"""Satellite antennas: the entry of an ANTEX file valid for a satellite at an epoch."""

from __future__ import annotations

import ctypes
import datetime
import math
from typing import TYPE_CHECKING, Any, List, Optional, Tuple, Union

from . import _library as native
from ._native import encode, field, frequency_selector, quoted
from .calibration import apply_directions
from .errors import ArgumentError, Error, error_for
from .status import ANT_E_ABSENT, ANT_E_ARGUMENT, ANT_E_NO_ANTENNA, ANT_E_NOT_VALID, ANT_OK

if TYPE_CHECKING:  # pragma: no cover
    from .catalogue import Catalogue

__all__ = ["SatelliteAntenna", "modified_julian_date"]

_MJD_OF_UNIX_EPOCH = 40587.0
_UNIX_EPOCH = datetime.datetime(1970, 1, 1)

Epoch = Union[None, float, int, datetime.datetime, datetime.date]


def modified_julian_date(epoch: Epoch) -> float:
    """The epoch as the library takes it: a modified Julian date in days, GPS time.

    A number is taken as a modified Julian date already; a datetime as a time in GPS
    time (an aware one is first brought to UTC and then read the same way, since the
    difference between the two scales does not matter at the scale of validity
    intervals); a date as its midnight; None as now, by the system clock.
    """
    if epoch is None:
        epoch = datetime.datetime.now(datetime.timezone.utc)
    if isinstance(epoch, bool):
        raise ArgumentError("the epoch is a datetime or a modified Julian date, not %r" % epoch, ANT_E_ARGUMENT)
    if isinstance(epoch, (int, float)):
        value = float(epoch)
    elif isinstance(epoch, datetime.datetime):
        if epoch.tzinfo is not None:
            epoch = epoch.astimezone(datetime.timezone.utc).replace(tzinfo=None)
        value = (epoch - _UNIX_EPOCH) / datetime.timedelta(days=1) + _MJD_OF_UNIX_EPOCH
    elif isinstance(epoch, datetime.date):
        value = float((epoch - _UNIX_EPOCH.date()).days) + _MJD_OF_UNIX_EPOCH
    else:
        raise ArgumentError("the epoch is a datetime or a modified Julian date, not %s" % type(epoch).__name__,
                            ANT_E_ARGUMENT)
    if not math.isfinite(value):
        raise ArgumentError("the epoch is not a finite number", ANT_E_ARGUMENT)
    return value


def _file_time(text: str) -> Optional[datetime.datetime]:
    """A validity epoch as the library gives the file's, "2009-06-08T23:59:59.9999999"."""
    if not text:
        return None
    date, clock = text.split("T")
    year, month, day = (int(part) for part in date.split("-"))
    hour, minute, second = clock.split(":")
    whole, _, fraction = second.partition(".")
    return datetime.datetime(year, month, day, int(hour), int(minute), int(whole),
                             int((fraction + "000000")[:6]))


class SatelliteAntenna:
    """The satellite antenna entry valid for a satellite at an epoch (Catalogue.satellite).

    Attributes:
        satellite: the satellite as asked ("G05" or an SVN such as "G050").
        code, svn, cospar, type: the entry's satellite code, SVN, COSPAR id and type ("BLOCK IIR-M").
        epoch: the epoch asked, a modified Julian date in days (GPS time).
        valid_from, valid_until: the entry's interval as datetimes (GPS time), both included;
            None where the file gives no VALID FROM (from the start of time) or VALID UNTIL
            (to its end). valid_from_mjd and valid_until_mjd give them as modified Julian
            dates (-inf and inf without).
        frequencies: the calibrated frequency codes, in file order.
        nadir_grid: (first, last, step) of the nadir angles of its variations, degrees.
        file: the ANTEX file given, or None for the active set's satellite file.
    """

    def __init__(self, catalogue: "Catalogue", satellite: str, epoch: Epoch, file: Optional[str]) -> None:
        self._catalogue = catalogue
        self.satellite = satellite
        self.epoch = modified_julian_date(epoch)
        self.file = file
        self._raw = encode(satellite, "the satellite")
        self._raw_file = None if file is None else encode(file, "the ANTEX file")
        info = native.AntSatelliteInfo()
        status = self._lib().ant_GetSatelliteAntenna(self._raw_file, self._raw, self.epoch, ctypes.byref(info))
        if status != ANT_OK:
            raise self._error(status)
        self.code = field(info.code)
        self.svn = field(info.svn)
        self.cospar = field(info.cospar)
        self.type = field(info.type)
        self.valid_from = _file_time(field(info.validFromText))
        self.valid_until = _file_time(field(info.validUntilText))
        self.valid_from_mjd = info.validFrom
        self.valid_until_mjd = info.validUntil
        self.frequencies: List[str] = field(info.frequencies).split()
        self.nadir_grid = (info.nadirMin, info.nadirMax, info.nadirStep)
        self.azimuth_step = info.azimuthStep

    def __repr__(self) -> str:
        return "<gnssant.SatelliteAntenna %s (SVN %s, %s) from %s until %s>" % (
            self.code, self.svn, self.type, self.valid_from, self.valid_until or "further notice")

    def _lib(self) -> ctypes.CDLL:
        return self._catalogue._lib()

    def _where(self) -> str:
        return quoted(self.file) if self.file is not None else "the active set's satellite file"

    def _error(self, status: int, selector: Optional[str] = None) -> Error:
        if status == ANT_E_NOT_VALID:
            return error_for(status, "no entry of satellite %s in %s is valid at MJD %.6f"
                             % (quoted(self.satellite), self._where(), self.epoch))
        if status == ANT_E_NO_ANTENNA:
            return error_for(status, "%s has no satellite %s" % (self._where(), quoted(self.satellite)))
        if status == ANT_E_ABSENT and selector is not None:
            return error_for(status, "the entry of satellite %s has no %s; its frequencies are %s"
                             % (quoted(self.satellite), quoted(selector), " ".join(self.frequencies)))
        if status == ANT_E_ABSENT:
            return error_for(status, "the active phase-correction set names no satellite file")
        return error_for(status, "cannot read satellite %s from %s" % (quoted(self.satellite), self._where()))

    def offset(self, freq: Any = 1) -> Tuple[float, float, float]:
        """The phase-centre offset of a frequency in the body frame: (x, y, z) in metres.
        freq as for Antenna.offset: 1, 2, "L1", "L2", a code ("G01", "R02") or "IF:G01+G02"."""
        selector = frequency_selector(freq)
        xyz = (ctypes.c_double * 3)()
        status = self._lib().ant_GetSatelliteOffset(xyz, self._raw_file, self._raw, self.epoch,
                                                     encode(selector, "the frequency"))
        if status != ANT_OK:
            raise self._error(status, selector)
        return (xyz[0], xyz[1], xyz[2])

    def pcv(self, nadir: Any, freq: Any = 1, azimuth: Any = 0.0) -> Any:
        """The phase-centre variation in metres at a nadir angle, degrees: linear between the
        grid's nodes, clamped beyond the grid. nadir (and azimuth, used where the entry has
        azimuth rows) may be numbers or sequences (arrays with numpy, broadcast against each
        other); the result has their shape, in one call of the library. freq as for offset."""
        selector = frequency_selector(freq)
        call = self._lib().ant_GetSatelliteVariations
        raw_frequency = encode(selector, "the frequency")

        def array_call(values: Any, nadirs: Any, azimuths: Any, count: int) -> int:
            return call(values, nadirs, azimuths, count, self._raw_file, self._raw, self.epoch, raw_frequency)

        def raise_for(status: int) -> None:
            if status != ANT_OK:
                raise self._error(status, selector)

        return apply_directions(array_call, raise_for, nadir, azimuth)
