"""Small helpers over the library's calls: texts, fixed-width fields, range checks."""

from __future__ import annotations

import ctypes
import numbers
import operator
from typing import Any, Optional

from .errors import ArgumentError, error_for
from .status import ANT_E_ARGUMENT

# Texts travel as UTF-8; bytes that are not UTF-8 survive the round trip.
ENCODING = "utf-8"
_ERRORS = "surrogateescape"


def encode(text: Any, what: str) -> bytes:
    """A text argument as the library takes it; ArgumentError for anything but a str."""
    if isinstance(text, bytes):
        return text
    if not isinstance(text, str):
        raise ArgumentError("%s must be a text, not %s" % (what, type(text).__name__), ANT_E_ARGUMENT)
    if "\0" in text:
        raise ArgumentError("%s holds a NUL character" % what, ANT_E_ARGUMENT)
    try:
        return text.encode(ENCODING, _ERRORS)
    except UnicodeEncodeError:
        raise ArgumentError("%s cannot be encoded" % what, ANT_E_ARGUMENT) from None


def decode(raw: bytes) -> str:
    return raw.decode(ENCODING, _ERRORS)


def field(value: Any) -> str:
    """The text of a fixed-width char field or buffer, up to its terminator."""
    raw = bytes(value)
    end = raw.find(b"\0")
    return decode(raw if end < 0 else raw[:end])


def buffer(width: int) -> ctypes.Array:
    """A zeroed buffer for a text of the given width and its terminator."""
    return ctypes.create_string_buffer(width + 1)


def integer(value: Any, what: str, low: int, high: int) -> int:
    """A whole number within [low, high]; ArgumentError otherwise (never wraps)."""
    if isinstance(value, bool):
        raise ArgumentError("%s must be a whole number, not a truth value" % what, ANT_E_ARGUMENT)
    try:
        number = operator.index(value)
    except TypeError:
        if isinstance(value, numbers.Real) and float(value).is_integer():
            number = int(value)
        else:
            raise ArgumentError("%s must be a whole number, not %r" % (what, value), ANT_E_ARGUMENT) from None
    if not low <= number <= high:
        raise ArgumentError("%s must be from %d to %d, not %d" % (what, low, high, number), ANT_E_ARGUMENT)
    return number


def real(value: Any, what: str) -> float:
    if isinstance(value, (bool, str, bytes)) or not isinstance(value, numbers.Real):
        raise ArgumentError("%s must be a number, not %r" % (what, value), ANT_E_ARGUMENT)
    return to_double(value, what)


def to_double(value: Any, what: str) -> float:
    """A number as the library's double; ArgumentError for a whole number too large
    for one (float() would raise OverflowError)."""
    try:
        return float(value)
    except OverflowError:
        raise ArgumentError("%s is too large for a number the library takes" % what, ANT_E_ARGUMENT) from None


def frequency(freq: Any) -> int:
    """1 or 2 from 1, 2, "L1" or "L2"."""
    if isinstance(freq, str) and freq.upper() in ("L1", "L2"):
        return int(freq[1])
    if isinstance(freq, bool) or freq not in (1, 2):
        raise ArgumentError("the frequency is 1 (L1) or 2 (L2), not %r" % (freq,), ANT_E_ARGUMENT)
    return int(freq)


#: What a frequency may be, for messages.
FREQUENCY_WORDS = ('1 or "L1", 2 or "L2", a frequency code of the calibration such as "G01" or '
                   '"E05", or the ionosphere-free combination of two, "IF:G01+G02"')


def _signal(text: str) -> Optional[str]:
    word = text.strip().upper()
    if word in ("1", "L1", "2", "L2"):
        return "L" + word[-1]
    if len(word) == 3 and word[0].isalpha() and word[1:].isdigit():
        return word
    return None


def frequency_selector(freq: Any) -> str:
    """The library's frequency selector of a frequency: "L1" and "L2" for 1, 2,
    "L1", "L2"; a code ("E05", any case); or "IF:X+Y" for a combination of two.
    Whether a code is one of the format's the library decides."""
    if isinstance(freq, bool):
        raise ArgumentError("the frequency is %s, not %r" % (FREQUENCY_WORDS, freq), ANT_E_ARGUMENT)
    if isinstance(freq, int) and freq in (1, 2):
        return "L%d" % freq
    if isinstance(freq, str):
        word = freq.strip().upper()
        if word.startswith("IF:") and "+" in word:
            first, second = (_signal(part) for part in word[3:].split("+", 1))
            if first and second:
                return "IF:%s+%s" % (first, second)
        elif _signal(word):
            return _signal(word) or ""
    raise ArgumentError("the frequency is %s, not %r" % (FREQUENCY_WORDS, freq), ANT_E_ARGUMENT)


def check(status: int, what: str) -> int:
    """Raises the error of a failing (negative) status, else returns the status."""
    if status < 0:
        raise error_for(status, what)
    return status


def quoted(text: str) -> str:
    return '"%s"' % text


def plain(text: str) -> bool:
    """Whether a text holds no control character."""
    return all(ord(ch) >= 0x20 and ord(ch) != 0x7F for ch in text)


def check_name(name: Any, what: str) -> str:
    """A name a database section and a group entry can hold; ArgumentError otherwise."""
    if not isinstance(name, str):
        raise ArgumentError("the %s name must be a text" % what, ANT_E_ARGUMENT)
    problem: Optional[str] = None
    if not name:
        problem = "the %s name is empty" % what
    elif len(name.encode(ENCODING, _ERRORS)) > 40:
        problem = "the %s name has more than 40 characters" % what
    elif name == "none":
        problem = '"none" cannot name a %s' % what
    elif name[0].isspace() or name[-1].isspace():
        problem = "the %s name begins or ends with a blank" % what
    elif any(ch in name for ch in "[]=,;\"'"):
        problem = "the %s name holds one of the characters [ ] = , ; \" '" % what
    elif not plain(name):
        problem = "the %s name holds a control character" % what
    if problem:
        raise ArgumentError(problem, ANT_E_ARGUMENT)
    return name
