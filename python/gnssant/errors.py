"""The exceptions of the package: one class per kind of failing status."""

from __future__ import annotations

from typing import Dict, List, Optional, Type

__all__ = ["Error", "StateError", "ArgumentError", "NotFoundError", "MethodError", "HeightError",
           "CalibrationError", "WriteError", "ReadOnlyError", "InUseError", "LibraryNotFoundError",
           "STATUS_WORDS", "status_words", "error_for"]

#: What each status of the library means, in the words the gnssant command uses.
STATUS_WORDS: Dict[int, str] = {
    0: "success",
    1: "nothing more to enumerate",
    -1: "the library is not initialised or its database is missing",
    -2: "invalid argument",
    -3: "no such value",
    -4: "no such group",
    -5: "no such antenna",
    -6: "the measurement method is not defined or is malformed",
    -7: "the measured height cannot be reduced",
    -8: "the calibration cannot be opened or read",
    -9: "the database file could not be written",
    -10: "refused: the group or attribute is read-only",
    -11: "already in use",
}


def status_words(status: int) -> str:
    """The words for a status of the library ("unexpected status" for others)."""
    return STATUS_WORDS.get(status, "unexpected status")


class Error(Exception):
    """A failure of the gnssant library, or a request it cannot carry out.

    Attributes:
        status: the library's status number (negative), or None where there is none.
        words: what the status means, in the words of the gnssant command.
        what: what was being done or what went wrong.
    """

    def __init__(self, what: str, status: Optional[int] = None) -> None:
        self.status = status
        self.words = status_words(status) if status is not None else ""
        self.what = what
        message = what if status is None else "%s: %s (status %d)" % (what, self.words, status)
        super().__init__(message)


class StateError(Error):
    """Not initialised, no database, or a catalogue is already open (status -1)."""


class ArgumentError(Error, ValueError):
    """An argument out of range: attribute, frequency, number, name (status -2)."""


class NotFoundError(Error, LookupError):
    """No such value, group or antenna (statuses -3, -4, -5)."""


class MethodError(NotFoundError):
    """The measurement method is not defined or is malformed (status -6)."""


class HeightError(ArgumentError):
    """The measured height cannot be reduced with the method (status -7)."""


class CalibrationError(Error):
    """The calibration cannot be opened or read, or has no grid (status -8)."""


class WriteError(Error):
    """The database file could not be written (status -9)."""


class ReadOnlyError(Error):
    """Refused: the group, antenna entry or attribute is read-only (status -10)."""


class InUseError(Error):
    """The code or RINEX name belongs to another antenna, or the name exists (status -11)."""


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


_CLASSES: Dict[int, Type[Error]] = {
    -1: StateError,
    -2: ArgumentError,
    -3: NotFoundError,
    -4: NotFoundError,
    -5: NotFoundError,
    -6: MethodError,
    -7: HeightError,
    -8: CalibrationError,
    -9: WriteError,
    -10: ReadOnlyError,
    -11: InUseError,
}


def error_for(status: int, what: str) -> Error:
    """The exception for a failing status, with what was being done."""
    return _CLASSES.get(status, Error)(what, status)
