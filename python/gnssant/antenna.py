"""An antenna of the catalogue: attributes, methods, height reduction, calibration."""

from __future__ import annotations

import collections.abc
import ctypes
import math
import warnings
from dataclasses import dataclass
from typing import TYPE_CHECKING, Any, Dict, Iterator, List, Mapping, NamedTuple, Optional, Sequence, Tuple

from . import _library as native
from ._native import (FREQUENCY_WORDS, buffer, check, decode, encode, field, frequency_selector, integer, plain,
                      quoted, real)
from .calibration import Grid, _is_array, apply, apply_directions, make_grid, numpy
from .errors import (ArgumentError, CalibrationError, Error, LibraryNotFoundError, NotFoundError, OutsideGridWarning,
                     error_for)
from .status import (ANT_E_ABSENT, ANT_E_ARGUMENT, ANT_E_CALIBRATION, ANT_E_HEIGHT, ANT_E_IN_USE, ANT_E_METHOD,
                     ANT_E_NO_ANTENNA, ANT_E_READ_ONLY, ANT_OK)

if TYPE_CHECKING:
    from .catalogue import Catalogue

__all__ = ["Antenna", "Method", "Calibration", "Difference", "ATTRIBUTES"]

INT16_MIN, INT16_MAX = -32768, 32767


class Attribute(NamedTuple):
    """An antenna attribute: its number for ant_GetAntennaAttribute, kind and width."""
    number: int
    kind: str       # "text", "int16" or "flag" (an int32_t 0 or 1)
    width: int = 0  # characters of a text, without the terminator


# The kinds of AntAttributeInfo, the header's ANT_KIND_ constants, and the names
# Attribute gives them.
_ANT_KIND_TEXT, _ANT_KIND_INT16, _ANT_KIND_INT32 = 1, 2, 3
_KINDS = {_ANT_KIND_TEXT: "text", _ANT_KIND_INT16: "int16", _ANT_KIND_INT32: "flag"}

# More numbers than any library describes: the table stops well before.
_MOST_ATTRIBUTES = 1000


class _AttributeTable:
    """Every attribute the library describes (ant_GetAttributeInfo), by number:
    asked of the library once, when first needed."""

    def __init__(self) -> None:
        self._by_number: Optional[List[Attribute]] = None
        self._by_key: Dict[str, Attribute] = {}
        self._by_lower: Dict[str, str] = {}

    def _load(self) -> None:
        if self._by_number is not None:
            return
        lib = native.library()
        by_number, by_key = [], {}
        info = native.AntAttributeInfo()
        for number in range(_MOST_ATTRIBUTES):
            if lib.ant_GetAttributeInfo(number, ctypes.byref(info)) != ANT_OK:
                break
            text = info.kind == _ANT_KIND_TEXT
            attribute = Attribute(number, _KINDS.get(info.kind, "text"), int(info.width) if text else 0)
            by_number.append(attribute)
            key = field(info.key)
            if key:
                by_key[key] = attribute
        self._by_key = by_key
        self._by_lower = {key.lower(): key for key in by_key}
        self._by_number = by_number

    def numbered(self, number: int) -> Attribute:
        """The attribute of a number of the header's ANT_ATTR_ constants."""
        self._load()
        assert self._by_number is not None
        return self._by_number[number]

    def keyed(self) -> Dict[str, Attribute]:
        """The attributes that keys of an antenna's section hold, by key, in number order."""
        self._load()
        return self._by_key

    def key(self, key: str) -> Optional[str]:
        """The key as the library spells it, for a key in any case; None when no attribute has it."""
        self._load()
        return self._by_lower.get(key.lower())


_TABLE = _AttributeTable()


class _Attributes(collections.abc.Mapping):
    """The attributes by the keys of an antenna's section, from the library."""

    def __getitem__(self, key: str) -> Attribute:
        return _TABLE.keyed()[key]

    def __iter__(self) -> Iterator[str]:
        return iter(_TABLE.keyed())

    def __len__(self) -> int:
        return len(_TABLE.keyed())

    def __repr__(self) -> str:
        try:
            return repr(_TABLE.keyed())
        except LibraryNotFoundError:
            return "<the antenna attributes, from the gnssant library (not found)>"


#: The attributes by the keys of an antenna's section in antenna.ini, in number
#: order: the library's own table (ant_GetAttributeInfo), read when first used.
ATTRIBUTES: Mapping[str, Attribute] = _Attributes()

# The header's ANT_ATTR_ numbers of the attributes the package reads by number.
_ATTR_PHASE_FILE = 8
_ATTR_RINEX_FIRST, _ATTR_RINEX_NEXT = 13, 14
_ATTR_SET_FILE_FIRST, _ATTR_SET_FILE_NEXT = 15, 16
_ATTR_SET_MODEL_FIRST, _ATTR_SET_MODEL_NEXT = 17, 18
_ATTR_PHASE_PATH = 19
_ATTR_GRAPHICS_PATH = 21
_ATTR_ORIGIN = 22


def _described(number: int) -> Attribute:
    """The attribute of a number of the header's ANT_ATTR_ constants, as the library describes it."""
    return _TABLE.numbered(number)


# A method is written as one database line of at most this many characters.
_LONGEST_METHOD = 159


@dataclass(frozen=True)
class Method:
    """A measurement method of an antenna; lengths in metres.

    A slant method (radius or slant offset not 0) reduces a measured height h to
    sqrt((h + slant_offset)**2 - radius**2) + vertical_offset; a vertical one to
    h + vertical_offset. Number -1 is "no method": vertical, without offsets.
    """

    number: int
    radius: float
    vertical_offset: float
    slant_offset: float
    description: str

    @property
    def kind(self) -> str:
        """ "vertical" or "slant"."""
        return "vertical" if self.radius == 0.0 and self.slant_offset == 0.0 else "slant"

    def _record(self) -> native.AntMethod:
        record = native.AntMethod(self.radius, self.vertical_offset, self.slant_offset)
        record.description = encode(self.description, "the description")
        return record

    @classmethod
    def _from(cls, number: int, record: native.AntMethod) -> "Method":
        return cls(number, record.radius, record.verticalOffset, record.slantOffset, field(record.description))


class Calibration(NamedTuple):
    """A phase-correction set for which the antenna has a calibration file."""
    model: str
    file: str
    active: bool


@dataclass(frozen=True)
class Difference:
    """Two calibrations of one frequency compared, A - B, as 'gnssant diff' gives
    them: millimetres and degrees.

    Attributes:
        frequency: 1 (L1), 2 (L2) or the frequency code ("E05").
        offset: the differences of the offsets, (north, east, up).
        points: the points of the grid both calibrations have: the elevations that
            are rows of both and the azimuths that are columns of both (a grid
            without azimuth dependence has every azimuth); 0 when they share none.
        largest: the largest difference over those points, by its size, with its
            sign; None without points.
        elevation, azimuth: where the largest lies; azimuth None when neither grid
            depends on the azimuth.
        rms: the root mean square of the differences; None without points.
    """

    frequency: int
    offset: Tuple[float, float, float]
    points: int
    largest: Optional[float]
    elevation: Optional[float]
    azimuth: Optional[float]
    rms: Optional[float]


def _common_progression(low_a: int, step_a: int, high_a: int, low_b: int, step_b: int, high_b: int) -> List[int]:
    """The values lo + k * step of both progressions."""
    return [v for v in range(max(low_a, low_b), min(high_a, high_b) + 1)
            if (v - low_a) % step_a == 0 and (v - low_b) % step_b == 0]


def _difference(f: Any, a: Tuple[Any, Any], b: Tuple[Any, Any]) -> Difference:
    """A - B of (offset in mm, Grid) pairs."""
    (offset_a, grid_a), (offset_b, grid_b) = a, b
    offset = tuple(x - y for x, y in zip(offset_a, offset_b))

    def axis(grid: Grid) -> Tuple[int, int, int]:
        values = [int(round(float(e))) for e in grid.elevations]
        step = values[1] - values[0] if len(values) > 1 else 1
        return values[0], step, values[-1]

    if grid_a is None or grid_b is None:       # a calibration of offsets only
        return Difference(f, offset, 0, None, None, None, None)
    elevations = _common_progression(*axis(grid_a), *axis(grid_b))
    step_a = int(round(float(grid_a.azimuths[1]))) if grid_a.azimuth_dependent else 0
    step_b = int(round(float(grid_b.azimuths[1]))) if grid_b.azimuth_dependent else 0
    by_azimuth = step_a > 0 or step_b > 0
    step = (step_a * step_b // math.gcd(step_a, step_b) if step_a and step_b else step_a or step_b)
    azimuths = list(range(0, 360, step)) if by_azimuth else [0]

    def value(grid: Grid, step_of: int, elevation: int, azimuth: int) -> float:
        row = int(round((elevation - float(grid.elevations[0])) / (float(grid.elevations[1]) - float(grid.elevations[0])))) \
            if len(grid.elevations) > 1 else 0
        column = azimuth // step_of if step_of else 0
        return float(grid.millimetres[row][column])

    largest, where, squares, points = None, (None, None), 0.0, 0
    for e in elevations:
        for az in azimuths:
            d = float(value(grid_a, step_a, e, az) - value(grid_b, step_b, e, az))
            squares += d * d
            points += 1
            if largest is None or abs(d) > abs(largest):
                largest, where = d, (float(e), float(az) if by_azimuth else None)
    return Difference(f, offset, points, largest, where[0], where[1],
                      math.sqrt(squares / points) if points else None)


def _outside_grid(table: native.AntPhaseTable, elevation: float) -> str:
    """The command's notice for an elevation outside the calibrated grid; "" inside it."""
    folded = math.fmod(elevation, 360.0)
    if abs(folded) > 180.0:
        folded -= 360.0 if folded > 0 else -360.0
    if abs(folded) > 90.0:
        folded = (180.0 if folded > 0 else -180.0) - folded
    folded_away = elevation < -90.0 or elevation > 90.0
    low, high = table.elevationMin, table.elevationMax
    if not folded_away and low <= folded <= high:
        return ""
    used = low if folded < low else (high if folded > high else folded)
    text = "elevation %.2f" % elevation
    if folded_away:
        text += " (%.2f after folding over the zenith)" % folded
    if folded < low or folded > high:
        text += " lies outside the calibrated grid (%d to %d degrees)" % (low, high)
    else:
        text += " lies outside -90 to 90 degrees"
    return text + "; the value given is the one at elevation %.2f" % used


def _method_record(radius: float, vertical: float, slant: float, description: str) -> native.AntMethod:
    for what, value in (("the radius", radius), ("the vertical offset", vertical), ("the slant offset", slant)):
        if not -1000.0 < value < 1000.0:
            raise ArgumentError("%s takes metres, less than 1000 either way, not %r" % (what, value), ANT_E_ARGUMENT)
    if not isinstance(description, str):
        raise ArgumentError("the description must be a text", ANT_E_ARGUMENT)
    if len(encode(description, "the description")) > 80:
        raise ArgumentError("the description has more than 80 characters", ANT_E_ARGUMENT)
    if not plain(description):
        raise ArgumentError("the description holds a control character", ANT_E_ARGUMENT)
    line = '%.5f,%.5f,%.5f,"%s"' % (radius, vertical, slant, description)
    if len(encode(line, "the method")) > _LONGEST_METHOD:
        raise ArgumentError("the method does not fit a database line; shorten the description", ANT_E_ARGUMENT)
    return Method(0, radius, vertical, slant, description)._record()


class Antenna:
    """An antenna of an open catalogue, named by its section name.

    Its database attributes read as attributes or items under their keys in
    antenna.ini: ``a.RINEXName``, ``a["CharCode"]`` (keys without regard to case
    as items). A value that is not present reads as None, and so does a key
    that is present without a text (``PartNumber=``), as the gnssant command
    shows both. ``a.set(key, value)`` or ``a[key] = value`` writes one.

    Attributes:
        name: the section name.
        display_name: the Name attribute.
        type: the 16-bit type code.
        method_numbers: the method numbers the group entry offers (every method of
            the antenna when it was not found through a group).
        default_method: the group entry's default method, or None.
        group: the group the antenna was listed in, or None.
    """

    def __init__(self, catalogue: "Catalogue", entry: native.AntNextEntry, group: Optional[str] = None) -> None:
        self._catalogue = catalogue
        self.name: str = field(entry.name)
        self.display_name: str = field(entry.displayName)
        self.type: int = int(entry.type)
        self.default_method: Optional[int] = int(entry.defaultMethod) if entry.defaultMethod >= 0 else None
        self.method_numbers: Tuple[int, ...] = tuple(int(m) for m in entry.methods if m >= 0)
        self.group: Optional[str] = group
        self._raw = encode(self.name, "the antenna name")

    def __repr__(self) -> str:
        return "Antenna(%r, type %d)" % (self.name, self.type)

    def __eq__(self, other: object) -> bool:
        return isinstance(other, Antenna) and other.name.lower() == self.name.lower()

    def __hash__(self) -> int:
        return hash(self.name.lower())

    # ---- attributes ----

    def _lib(self) -> ctypes.CDLL:
        return self._catalogue._lib()

    def _read(self, attribute: Attribute) -> Tuple[int, Any]:
        lib = self._lib()
        if attribute.kind == "text":
            value: Any = buffer(attribute.width)
        elif attribute.kind == "int16":
            value = ctypes.c_int16(0)
        else:
            value = ctypes.c_int32(0)
        status = lib.ant_GetAntennaAttribute(self._raw, attribute.number, ctypes.byref(value))
        if status != ANT_OK:
            return status, None
        if attribute.kind == "text":
            return ANT_OK, field(value.raw)
        if attribute.kind == "flag":
            return ANT_OK, bool(value.value)
        return ANT_OK, int(value.value)

    def _value(self, attribute: Attribute, what: str) -> Any:
        """The attribute's value; None when it is not present, a key without a text included."""
        status, value = self._read(attribute)
        if status == ANT_E_ABSENT:
            return None
        check(status, "cannot read %s of antenna %s" % (what, quoted(self.name)))
        return None if value == "" else value

    def get(self, key: str, default: Any = None) -> Any:
        """The attribute of a database key (case aside), or default when it is not present or empty."""
        value = self[key]
        return default if value is None else value

    def __getitem__(self, key: str) -> Any:
        canonical = _TABLE.key(key) if isinstance(key, str) else None
        if canonical is None:
            raise KeyError(key)
        return self._value(ATTRIBUTES[canonical], canonical)

    def __setitem__(self, key: str, value: Any) -> None:
        self.set(key, value)

    def __getattr__(self, key: str) -> Any:
        if key in ATTRIBUTES:
            return self._value(ATTRIBUTES[key], key)
        raise AttributeError("%s object has no attribute %r" % (type(self).__name__, key))

    def __dir__(self) -> List[str]:
        return sorted(set(super().__dir__()) | set(ATTRIBUTES))

    def attributes(self) -> Dict[str, Any]:
        """Every attribute by its key, None where not present or empty."""
        return {key: self._value(attribute, key) for key, attribute in ATTRIBUTES.items()}

    def _cursor(self, first: Attribute, following: Attribute) -> List[str]:
        values: List[str] = []
        status, value = self._read(first)
        while status == ANT_OK and len(values) < 1000:
            values.append(value)
            status, value = self._read(following)
        return values

    @property
    def rinex_names(self) -> List[str]:
        """Every RINEX name of the antenna, in file order."""
        return self._cursor(_described(_ATTR_RINEX_FIRST), _described(_ATTR_RINEX_NEXT))

    @property
    def code(self) -> Optional[str]:
        """The CharCode: one or two characters, unique in the catalogue."""
        return self._value(ATTRIBUTES["CharCode"], "CharCode")

    @property
    def database(self) -> str:
        """ "main" or "custom": the database that holds the antenna."""
        status, origin = self._read(_described(_ATTR_ORIGIN))
        return "custom" if status == ANT_OK and origin == 1 else "main"

    @property
    def phase_file(self) -> Optional[str]:
        """The calibration file of the active phase-correction set, or None."""
        return self._value(_described(_ATTR_PHASE_FILE), "the calibration file")

    @property
    def phase_path(self) -> Optional[str]:
        """The calibration file of the active set with the database's folder, or None."""
        return self._value(_described(_ATTR_PHASE_PATH), "the calibration path")

    @property
    def graphics_path(self) -> Optional[str]:
        """The GraphicsFile with the database's folder, or None."""
        return self._value(_described(_ATTR_GRAPHICS_PATH), "the graphics path")

    @property
    def calibrations(self) -> List[Calibration]:
        """The sets for which the antenna has a calibration file, in list order."""
        files = self._cursor(_described(_ATTR_SET_FILE_FIRST), _described(_ATTR_SET_FILE_NEXT))
        models = self._cursor(_described(_ATTR_SET_MODEL_FIRST), _described(_ATTR_SET_MODEL_NEXT))
        active = self._catalogue.model
        return [Calibration(m, f, m == active) for m, f in zip(models, files)]

    # ---- methods and heights ----

    def method(self, number: int) -> Method:
        """Measurement method number (-1: none, a vertical method without offsets)."""
        number = integer(number, "the method number", -1, INT16_MAX)
        record = native.AntMethod()
        status = self._lib().ant_GetAntennaMethod(self._raw, number, ctypes.byref(record))
        if status == ANT_E_METHOD:
            raise error_for(status, "antenna %s has no measurement method %d" % (quoted(self.name), number))
        check(status, "cannot read method %d of %s" % (number, quoted(self.name)))
        return Method._from(number, record)

    @property
    def all_methods(self) -> List[Method]:
        """Every measurement method of the antenna, 0 up to the first one not defined."""
        lib = self._lib()
        methods = []
        for number in range(INT16_MAX + 1):
            record = native.AntMethod()
            if lib.ant_GetAntennaMethod(self._raw, number, ctypes.byref(record)) != ANT_OK:
                break
            methods.append(Method._from(number, record))
        return methods

    @property
    def methods(self) -> List[Method]:
        """The methods of method_numbers, as records."""
        if not self.method_numbers:
            return self.all_methods
        return [self.method(n) for n in self.method_numbers]

    def _method_number(self, method: Optional[int]) -> int:
        if method is not None:
            return integer(method, "the method number", -1, INT16_MAX)
        # As the command chooses: the RINEX method, else the first method, else none.
        status, number = self._read(ATTRIBUTES["RINEXMethod"])
        if status == ANT_OK:
            return number
        record = native.AntMethod()
        return 0 if self._lib().ant_GetAntennaMethod(self._raw, 0, ctypes.byref(record)) == ANT_OK else -1

    def _height_error(self, status: int, height: float, number: int, inverse: bool = False) -> Error:
        if status != ANT_E_HEIGHT:
            return error_for(status, "cannot reduce the height")
        record = self.method(number)
        r, v, s = record.radius, record.vertical_offset, record.slant_offset
        slant = not (r == 0.0 and s == 0.0)
        reason = "the result is not a finite number"
        if not math.isfinite(height):
            reason = "it is not a finite number"
        elif inverse and slant and height - v < 0.0:
            reason = "it lies below the vertical offset of the method"
        elif not inverse and slant and height < 0.0:
            reason = "it is negative"
        elif not inverse and slant and height + s < 0.0:
            reason = "it is below zero with the slant offset added"
        elif not inverse and slant and (height + s) * (height + s) - r * r < 0.0:
            reason = "the slant is shorter than the radius"
        return error_for(status, "the %s height %.4f m cannot be %s with method %d of %s: %s"
                         % ("reduced" if inverse else "measured", height,
                            "turned back" if inverse else "reduced", number, quoted(self.name), reason))

    def reduce_height(self, measured: Any, method: Optional[int] = None) -> Any:
        """The height of the antenna reference point from a measured height, metres.

        method is the measurement method's number; None takes the antenna's RINEX
        method, else its first method, else none (-1). measured may be a number or
        a sequence (an array with numpy); the result has its shape.
        """
        number = self._method_number(method)
        self.method(number)   # a clear error for a method that is not defined
        lib = self._lib()

        def one(height: float) -> float:
            result = ctypes.c_double(0.0)
            status = lib.ant_CorrectAntHeightByName(height, ctypes.byref(result), self._raw, number)
            if status != ANT_OK:
                raise self._height_error(status, height, number)
            return result.value

        return apply(one, measured)

    def measured_height(self, reduced: Any, method: Optional[int] = None) -> Any:
        """The inverse of reduce_height: the measured height that gives reduced, metres."""
        number = self._method_number(method)
        record = self.method(number)._record()
        lib = self._lib()

        def one(height: float) -> float:
            result = ctypes.c_double(0.0)
            status = lib.ant_Uncorrect(height, ctypes.byref(result), ctypes.byref(record))
            if status != ANT_OK:
                raise self._height_error(status, height, number, inverse=True)
            return result.value

        return apply(one, reduced)

    # ---- calibration ----

    def _calibration_error(self, status: int) -> Error:
        if status == ANT_E_ABSENT:
            return error_for(status, "antenna %s has no calibration file in the active set (key %s)"
                             % (quoted(self.name), self._catalogue._active_set_name()))
        if status == ANT_E_CALIBRATION:
            status_file, file = self._read(_described(_ATTR_PHASE_FILE))
            return error_for(status, "the calibration of antenna %s cannot be loaded from %s"
                             % (quoted(self.name), quoted(file if status_file == ANT_OK else "")))
        return error_for(status, "cannot load the calibration of antenna %s" % quoted(self.name))

    def _table(self) -> native.AntPhaseTable:
        table = native.AntPhaseTable()
        status = self._lib().ant_ReadPhaseTable(self._raw, ctypes.byref(table))
        if status != ANT_OK:
            raise self._calibration_error(status)
        return table

    @property
    def frequencies(self) -> List[str]:
        """The codes of the calibrated frequencies of the active set's calibration, in file
        order ("G01", "E05", ...; a phase table file gives "G01" and "G02" for L1 and L2)."""
        self._table()
        codes = buffer(native.ANT_FREQUENCY_LIST_SIZE - 1)
        count = ctypes.c_int32(0)
        status = self._lib().ant_GetCalibratedFrequencies(self._raw, codes, ctypes.byref(count))
        check(status, "cannot read the frequencies of %s" % quoted(self.name))
        return field(codes.raw).split()

    def _frequency_error(self, status: int, selector: str) -> Error:
        """The error of a frequency the library refused for the antenna."""
        if status == ANT_E_ABSENT:
            what = "L2" if selector == "L2" else quoted(selector)
            part = " (one of its two frequencies)" if selector.startswith("IF:") else ""
            return error_for(status, "the calibration of antenna %s has no %s%s; its calibrated frequencies are %s"
                             % (quoted(self.name), what, part, " ".join(self.frequencies) or "none"))
        if status == ANT_E_ARGUMENT:
            if selector.startswith("IF:"):
                return error_for(status, "the combination %s needs two frequencies of different carriers"
                                 % quoted(selector))
            return error_for(status, "%s is no frequency code; the frequency is %s" % (quoted(selector),
                                                                                  FREQUENCY_WORDS))
        return error_for(status, "cannot read %s of %s" % (quoted(selector), quoted(self.name)))

    def offset(self, freq: Any = 1) -> Tuple[float, float, float]:
        """The phase-centre offset of a frequency: (north, east, up) in metres.

        freq is 1 or "L1", 2 or "L2" (the blocks the L1/L2 interface takes), a frequency
        code of the calibration ("E05"), or the ionosphere-free combination of two
        ("IF:G01+G02"). A frequency the calibration has no block for (L2 of a
        single-frequency calibration included) raises NotFoundError, which names the
        frequencies it has; it never reads as zeros.
        """
        selector = frequency_selector(freq)
        self._table()
        neu = (ctypes.c_double * 3)()
        status = self._lib().ant_GetFrequencyOffsetByName(neu, self._raw, encode(selector, "the frequency"))
        if status != ANT_OK:
            raise self._frequency_error(status, selector)
        return (neu[0], neu[1], neu[2])

    def _directions(self, function: str, elevation: Any, azimuth: Any, freq: Any) -> Any:
        """An array function over the directions, in one call, with the warning for
        directions outside the calibrated grid."""
        selector = frequency_selector(freq)
        table = self._table()
        call = getattr(self._lib(), function)
        raw_frequency = encode(selector, "the frequency")

        def array_call(values: Any, elevations: Any, azimuths: Any, count: int) -> int:
            return call(values, elevations, azimuths, count, self._raw, raw_frequency)

        def raise_for(status: int) -> None:
            if status != ANT_OK:
                raise self._frequency_error(status, selector)

        values = apply_directions(array_call, raise_for, elevation, azimuth)
        self._warn_outside_grid(table, elevation, azimuth)
        return values

    def pcv(self, elevation: Any, azimuth: Any, freq: Any = 1) -> Any:
        """The phase-centre variation in metres at elevation and azimuth, degrees.

        Each of elevation and azimuth may be a number or a sequence (an array with
        numpy, broadcast against the other); the result has their shape. All the
        directions go to the library in one call. freq as for offset.
        """
        return self._directions("ant_GetFrequencyVariationsByName", elevation, azimuth, freq)

    def correction(self, elevation: Any, azimuth: Any, freq: Any = 1) -> Any:
        """The line-of-sight correction in metres at elevation and azimuth, degrees:
        -PCO . e + PCV, with PCO the frequency's offset (north, east, up), e the unit
        vector towards the satellite and PCV its variation there. Add it to the geometric
        range from the antenna reference point. Shapes and freq as for pcv."""
        return self._directions("ant_GetLineOfSightCorrectionsByName", elevation, azimuth, freq)

    def _warn_outside_grid(self, table: native.AntPhaseTable, elevation: Any, azimuth: Any) -> None:
        """An OutsideGridWarning when a direction lies outside the calibrated grid, as
        the command's notice says: the first such direction and how many more."""
        if table.elevationStep <= 0:
            return
        if _is_array(elevation) or _is_array(azimuth):
            flat = numpy.broadcast_arrays(numpy.asarray(elevation, dtype=numpy.float64),
                                          numpy.asarray(azimuth, dtype=numpy.float64))[0].reshape(-1)
            outside = flat[~((flat >= table.elevationMin) & (flat <= table.elevationMax))]
            elevations = [float(outside[0])] if outside.size else []
            count = int(outside.size)
        else:
            pairs: List[float] = []
            apply(lambda e, a: pairs.append(e) or 0.0, elevation, azimuth)
            elevations = [e for e in pairs if _outside_grid(table, e)]
            count = len(elevations)
        if count:
            more = "" if count == 1 else " (and %d more directions outside the grid)" % (count - 1)
            warnings.warn(OutsideGridWarning("%s: %s%s" % (self.name, _outside_grid(table, elevations[0]), more)),
                          stacklevel=4)

    def grid(self, freq: Any = 1) -> Grid:
        """The variation grid of a frequency, with its axes (see Grid): 1 (L1), 2 (L2) or a
        frequency code of the calibration; not a combination."""
        selector = frequency_selector(freq)
        if selector.startswith("IF:"):
            raise ArgumentError("a grid is of one frequency, not of the combination %s" % quoted(selector),
                                ANT_E_ARGUMENT)
        table = self._table()
        if table.elevationStep <= 0 or table.elevationMax < table.elevationMin or table.azimuthStep < 0:
            raise CalibrationError("antenna %s has no variation grid: its calibration gives offsets only"
                                   % quoted(self.name), ANT_E_CALIBRATION)
        block = native.AntFrequencyTable()
        status = self._lib().ant_ReadFrequencyTable(self._raw, encode(selector, "the frequency"),
                                                    ctypes.byref(block))
        if status != ANT_OK:
            raise self._frequency_error(status, selector)
        rows = (block.elevationMax - block.elevationMin) // block.elevationStep + 1
        columns = 360 // block.azimuthStep + 1 if block.azimuthStep > 0 else 1
        name: Any = int(selector[1]) if selector in ("L1", "L2") else selector
        return make_grid(name, block.grid, block.elevationMin, block.elevationStep, rows, block.azimuthStep,
                         columns)

    def _compared(self, freq: Any, model: Optional[str]) -> Tuple[Tuple[float, float, float], Optional[Grid]]:
        """The offset (mm) and the grid of a frequency in the set of model (None: the active one)."""
        if model is not None:
            self._catalogue.model = model
        offset = tuple(v * 1000.0 for v in self.offset(freq))
        return offset, self.grid(freq) if self._table().elevationStep > 0 else None

    def diff(self, other: "Antenna", freq: Any = 1, model: Optional[str] = None,
             other_model: Optional[str] = None) -> Difference:
        """This calibration minus other's for one frequency (as for offset, not a
        combination): the figures of 'gnssant diff' (see Difference).

        model selects the set of this antenna's calibration and other_model that of
        other's (each None: the active set); a.diff(a, model="IFE",
        other_model="REL") compares one antenna under two sets. The active set is
        selected again afterwards.
        """
        if not isinstance(other, Antenna):
            raise ArgumentError("diff compares with another Antenna, not %r" % (other,), ANT_E_ARGUMENT)
        selector = frequency_selector(freq)
        if selector.startswith("IF:"):
            raise ArgumentError("diff compares one frequency, not the combination %s" % quoted(selector),
                                ANT_E_ARGUMENT)
        f: Any = int(selector[1]) if selector in ("L1", "L2") else selector
        active = self._catalogue.model
        try:
            mine = self._compared(f, model)
            theirs = other._compared(f, other_model)
        finally:
            if (model is not None or other_model is not None) and active is not None:
                self._catalogue.model = active
        return _difference(f, mine, theirs)

    @property
    def has_l2(self) -> bool:
        """Whether the calibration of the active set has L2 values."""
        return bool(self._table().hasL2)

    # ---- editing ----

    def _select_database(self) -> None:
        # Reading the antenna makes its database the current one, which the
        # writing functions write to.
        self._read(ATTRIBUTES["Name"])

    def set(self, key: str, value: Any) -> None:
        """Writes one attribute, named by its database key (case aside).

        Texts take a str, Type, DCID, RINEXMethod and Freq a whole number, the
        flags a bool. Setting RINEXName adds a RINEX name; "" removes every one.
        The key of the active phase-correction set writes the calibration file.
        """
        if not isinstance(key, str):
            raise ArgumentError("an attribute is named by its database key, a text", ANT_E_ARGUMENT)
        canonical = _TABLE.key(key)
        active_key = self._catalogue._active_set_name()
        if canonical is not None:
            attribute = ATTRIBUTES[canonical]
        elif key.lower() == active_key.lower():
            canonical, attribute = active_key, _described(_ATTR_PHASE_FILE)
        else:
            for phase_set in self._catalogue.sets():
                if phase_set.name.lower() == key.lower():
                    raise ArgumentError("%s holds the calibration files of the set of model %s; select that set "
                                        "with catalogue.model = %r" % (key, phase_set.model, phase_set.model),
                                        ANT_E_ARGUMENT)
            raise ArgumentError("unknown attribute %s" % quoted(key), ANT_E_ARGUMENT)

        argument: Any
        if attribute.kind == "text":
            if not isinstance(value, str):
                raise ArgumentError("%s takes a text" % canonical, ANT_E_ARGUMENT)
            if not plain(value):
                raise ArgumentError("the value holds a control character", ANT_E_ARGUMENT)
            if attribute.number == _ATTR_PHASE_FILE and len(encode(value, "the file name")) > attribute.width:
                raise ArgumentError("a calibration file name has at most %d characters" % attribute.width,
                                    ANT_E_ARGUMENT)
            argument = ctypes.create_string_buffer(encode(value, canonical))
        elif attribute.kind == "int16":
            argument = ctypes.c_int16(integer(value, canonical, INT16_MIN, INT16_MAX))
        else:
            if value not in (0, 1, True, False):
                raise ArgumentError("%s takes True or False" % canonical, ANT_E_ARGUMENT)
            argument = ctypes.c_int32(1 if value else 0)

        self._select_database()
        status = self._lib().ant_SetAntennaAttribute(self._raw, attribute.number, ctypes.byref(argument))
        self._catalogue._refresh_calibrations()
        what = "%s of %s" % (canonical, quoted(self.name))
        if status == ANT_E_ARGUMENT:
            if attribute.number == ATTRIBUTES["Freq"].number:
                raise error_for(status, "Freq takes 1 or 2, not %s" % value)
            raise error_for(status, "%s cannot be changed here" % canonical)
        if status == ANT_E_METHOD:
            raise error_for(status, "antenna %s has no measurement method %s" % (quoted(self.name), value))
        if status == ANT_E_CALIBRATION:
            raise error_for(status, "%s is set to %s, but that calibration file cannot be opened"
                            % (what, quoted(str(value))))
        if status == ANT_E_READ_ONLY:
            raise error_for(status, "%s cannot be changed" % canonical)
        if status == ANT_E_IN_USE:
            raise error_for(status, "the %s %s belongs to another antenna" % (canonical, quoted(str(value))))
        check(status, "cannot set %s" % what)
        if attribute.number == ATTRIBUTES["Name"].number:
            self.display_name = value

    def delete(self) -> None:
        """Deletes the antenna from the database (refused while a read-only group lists it)."""
        self._catalogue.delete_antenna(self.name)

    def add_to(self, group: str, methods: Optional[Sequence[int]] = None, default: Optional[int] = None) -> None:
        """Lists the antenna in a group, or changes its entry there.

        methods are the method numbers the entry offers (at most 10; None or empty:
        the antenna's own methods), default the entry's default method (None: none).
        """
        catalogue = self._catalogue
        group_name = catalogue._group_must_exist(group)
        entry = native.AntNextEntry()
        entry.name = encode(self.name, "the antenna name")
        entry.defaultMethod = -1
        for slot in range(10):
            entry.methods[slot] = -1
        for slot, number in enumerate(methods or ()):
            if slot == 10:
                raise ArgumentError("a group entry lists at most 10 methods", ANT_E_ARGUMENT)
            number = integer(number, "a method number", 0, INT16_MAX)
            self.method(number)
            entry.methods[slot] = number
        if default is not None:
            entry.defaultMethod = integer(default, "the default method", -1, INT16_MAX)
        catalogue._group_must_exist(group)
        status = catalogue._lib().ant_UpdateGroupEntry(group_name, ctypes.byref(entry))
        if status == ANT_E_READ_ONLY:
            raise error_for(status, "group %s is read-only" % quoted(group))
        if status == ANT_E_ARGUMENT:
            raise error_for(status, "the default method %d is not among the listed methods" % entry.defaultMethod)
        check(status, "cannot add antenna %s to %s" % (quoted(self.name), quoted(group)))

    def remove_from(self, group: str) -> None:
        """Removes the antenna's entry from a group."""
        catalogue = self._catalogue
        group_name = catalogue._group_must_exist(group)
        entry = native.AntNextEntry()
        entry.name = encode(self.name, "the antenna name")
        if catalogue._lib().ant_GetDescriptor(group_name, 0, ctypes.byref(entry)) != ANT_OK:
            raise NotFoundError("antenna %s is not listed in group %s" % (quoted(self.name), quoted(group)),
                                ANT_E_NO_ANTENNA)
        catalogue._group_must_exist(group)
        status = catalogue._lib().ant_RemoveAntennaFromGroup(group_name, self._raw)
        if status == ANT_E_READ_ONLY:
            raise error_for(status, "group %s is read-only" % quoted(group))
        check(status, "cannot remove %s from %s" % (quoted(self.name), quoted(group)))

    def create_method(self, radius: float = 0.0, vertical: float = 0.0, slant: float = 0.0,
                      description: str = "") -> Method:
        """Adds a measurement method (lengths in metres) and returns it with its number."""
        record = _method_record(real(radius, "the radius"), real(vertical, "the vertical offset"),
                                real(slant, "the slant offset"), description)
        number = len(self.all_methods)   # the first free number
        self._select_database()
        status = self._lib().ant_CreateMethod(self._raw, ctypes.byref(record))
        self._catalogue._refresh_calibrations()
        check(status, "cannot create a method for %s" % quoted(self.name))
        return self.method(number)

    def set_method(self, number: int, radius: Optional[float] = None, vertical: Optional[float] = None,
                   slant: Optional[float] = None, description: Optional[str] = None) -> Method:
        """Changes method number: the values given, the others as they are."""
        present = self.method(integer(number, "the method number", 0, INT16_MAX))
        record = _method_record(
            present.radius if radius is None else real(radius, "the radius"),
            present.vertical_offset if vertical is None else real(vertical, "the vertical offset"),
            present.slant_offset if slant is None else real(slant, "the slant offset"),
            present.description if description is None else description)
        self._select_database()
        status = self._lib().ant_SetAntennaMethod(self._raw, present.number, ctypes.byref(record))
        self._catalogue._refresh_calibrations()
        self._check_method_change(status, "change", present.number)
        return self.method(present.number)

    def delete_method(self, number: int) -> None:
        """Deletes method number (refused while a read-only group lists it)."""
        present = self.method(integer(number, "the method number", 0, INT16_MAX))
        status = self._lib().ant_DeleteMethod(self._raw, present.number)
        self._catalogue._refresh_calibrations()
        self._check_method_change(status, "delete", present.number)

    def _check_method_change(self, status: int, change: str, number: int) -> None:
        """Raises the error of a failed change to a method, which a read-only group may list."""
        if status == ANT_E_READ_ONLY:
            raise error_for(status, "method %d of %s is listed by a read-only group" % (number, quoted(self.name)))
        check(status, "cannot %s method %d of %s" % (change, number, quoted(self.name)))
