"""The exceptions of the package: one class per kind of failing status."""

from __future__ import annotations

import collections.abc
import operator
from typing import Any, Dict, Iterator, List, Mapping, Optional, Type

from .status import (ANT_E_ABSENT, ANT_E_ARGUMENT, ANT_E_CALIBRATION, ANT_E_HEIGHT, ANT_E_IN_USE, ANT_E_METHOD, ANT_E_NOT_VALID,
                     ANT_E_NO_ANTENNA, ANT_E_NO_GROUP, ANT_E_READ_ONLY, ANT_E_STATE, ANT_E_WRITE, STATUS_NAMES)

__all__ = ["Error", "StateError", "ArgumentError", "NotFoundError", "MethodError", "HeightError",
           "CalibrationError", "WriteError", "ReadOnlyError", "InUseError", "NotValidError", "LibraryNotFoundError",
           "GnssantWarning", "RadomeFallbackWarning", "OutsideGridWarning",
           "STATUS_WORDS", "status_words", "error_for"]

_INT_MIN, _INT_MAX = -2 ** 31, 2 ** 31 - 1


def status_words(status: int) -> str:
    """What a status of the library means, in the library's words (ant_StatusText):
    the words the gnssant command uses; "unexpected status" for other numbers.

    Loads the library (LibraryNotFoundError when it cannot be found).
    """
    from ._library import library   # the library's module needs this one first
    try:
        number = operator.index(status)
    except TypeError:
        number = _INT_MAX            # no status: the library's words for other numbers
    words = library().ant_StatusText(max(_INT_MIN, min(_INT_MAX, number)))
    return words.decode("utf-8")


class _StatusWords(collections.abc.Mapping):
    """What each status of STATUS_NAMES means, in the library's words, asked when read."""

    def __getitem__(self, status: Any) -> str:
        if status not in self:
            raise KeyError(status)
        return status_words(status)

    def __contains__(self, status: object) -> bool:
        return isinstance(status, int) and status in STATUS_NAMES

    def __iter__(self) -> Iterator[int]:
        return iter(STATUS_NAMES)

    def __len__(self) -> int:
        return len(STATUS_NAMES)

    def __repr__(self) -> str:
        try:
            return repr(dict(self))
        except LibraryNotFoundError:
            return "<the words of each status, from the gnssant library (not found)>"


#: What each status of the library means, in the words the gnssant command uses:
#: a mapping from the number to the library's words (read from it when used).
STATUS_WORDS: Mapping[int, str] = _StatusWords()


class Error(Exception):
    """A failure of the gnssant library, or a request it cannot carry out.

    Attributes:
        status: the library's status number (negative), or None where there is none.
        words: what the status means, in the words of the gnssant command.
        what: what was being done or what went wrong.
    """

    def __init__(self, what: str, status: Optional[int] = None) -> None:
        self.status = status
        self.words = ""
        if status is not None:
            try:
                self.words = status_words(status)
            except LibraryNotFoundError:
                pass                  # no library to say it: the number alone
        self.what = what
        if status is None:
            message = what
        elif self.words:
            message = "%s: %s (status %d)" % (what, self.words, self.status)
        else:
            message = "%s (status %d)" % (what, self.status)
        super().__init__(message)


class StateError(Error):
    """Not initialised, no database, or a catalogue is already open (ANT_E_STATE)."""


class ArgumentError(Error, ValueError):
    """An argument out of range: attribute, frequency, number, name (ANT_E_ARGUMENT)."""


class NotFoundError(Error, LookupError):
    """No such value, group or antenna (ANT_E_ABSENT, ANT_E_NO_GROUP, ANT_E_NO_ANTENNA)."""


class MethodError(NotFoundError):
    """The measurement method is not defined or is malformed (ANT_E_METHOD)."""


class HeightError(ArgumentError):
    """The measured height cannot be reduced with the method (ANT_E_HEIGHT)."""


class CalibrationError(Error):
    """The calibration cannot be opened or read, or has no grid (ANT_E_CALIBRATION)."""


class WriteError(Error):
    """The database file could not be written (ANT_E_WRITE)."""


class ReadOnlyError(Error):
    """Refused: the group, antenna entry or attribute is read-only (ANT_E_READ_ONLY)."""


class InUseError(Error):
    """The code or RINEX name belongs to another antenna, or the name exists (ANT_E_IN_USE)."""


class NotValidError(NotFoundError):
    """The satellite has entries, but none is valid at the epoch (ANT_E_NOT_VALID)."""


class LibraryNotFoundError(Error, OSError):
    """The shared library cannot be found or loaded.

    Attributes:
        tried: the places tried, in order.
    """

    def __init__(self, what: str, tried: List[str]) -> None:
        Error.__init__(self, what)
        self.tried = list(tried)

    def __str__(self) -> str:
        return self.what


class GnssantWarning(UserWarning):
    """What the package answers, but with a word of caution: the notices the
    gnssant command prints on standard error."""


class RadomeFallbackWarning(GnssantWarning):
    """The antenna of a RINEX name was found only as the same model with radome NONE:
    the calibration is that of the antenna without the radome given."""


class OutsideGridWarning(GnssantWarning):
    """A direction lies outside the calibrated grid: the variation given is the
    one at the grid's edge."""


_CLASSES: Dict[int, Type[Error]] = {
    ANT_E_STATE: StateError,
    ANT_E_ARGUMENT: ArgumentError,
    ANT_E_ABSENT: NotFoundError,
    ANT_E_NO_GROUP: NotFoundError,
    ANT_E_NO_ANTENNA: NotFoundError,
    ANT_E_METHOD: MethodError,
    ANT_E_HEIGHT: HeightError,
    ANT_E_CALIBRATION: CalibrationError,
    ANT_E_WRITE: WriteError,
    ANT_E_READ_ONLY: ReadOnlyError,
    ANT_E_IN_USE: InUseError,
    ANT_E_NOT_VALID: NotValidError,
}


def error_for(status: int, what: str) -> Error:
    """The exception for a failing status, with what was being done."""
    return _CLASSES.get(status, Error)(what, status)
