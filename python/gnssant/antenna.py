"""An antenna of the catalogue: attributes, methods, height reduction, calibration."""

from __future__ import annotations

import collections.abc
import ctypes
import math
from dataclasses import dataclass
from typing import TYPE_CHECKING, Any, Dict, Iterator, List, Mapping, NamedTuple, Optional, Sequence, Tuple

from . import _library as native
from ._native import (buffer, check, decode, encode, field, frequency, integer, plain, quoted, real)
from .calibration import Grid, apply, make_grid
from .errors import ArgumentError, CalibrationError, Error, LibraryNotFoundError, NotFoundError, error_for
from .status import (ANT_E_ABSENT, ANT_E_ARGUMENT, ANT_E_CALIBRATION, ANT_E_HEIGHT, ANT_E_IN_USE, ANT_E_METHOD,
                     ANT_E_NO_ANTENNA, ANT_E_READ_ONLY, ANT_OK)

if TYPE_CHECKING:
    from .catalogue import Catalogue

__all__ = ["Antenna", "Method", "Calibration", "ATTRIBUTES"]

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

    def offset(self, freq: Any = 1) -> Tuple[float, float, float]:
        """The phase-centre offset of frequency 1 (L1) or 2 (L2): (north, east, up) in metres."""
        f = frequency(freq)
        self._table()
        neu = (ctypes.c_double * 3)()
        status = self._lib().ant_GetPhaseNominalNEUOffsetByName(neu, self._raw, f)
        check(status, "cannot read the offset of %s" % quoted(self.name))
        return (neu[0], neu[1], neu[2])

    def pcv(self, elevation: Any, azimuth: Any, freq: Any = 1) -> Any:
        """The phase-centre variation in metres at elevation and azimuth, degrees.

        Each of elevation and azimuth may be a number or a sequence (an array with
        numpy, broadcast against the other); the result has their shape.
        """
        f = frequency(freq)
        self._table()
        lib = self._lib()

        def one(e: float, a: float) -> float:
            result = ctypes.c_double(0.0)
            status = lib.ant_GetPhaseCorrectionByName(ctypes.byref(result), e, a, self._raw, f)
            check(status, "cannot read the variation of %s" % quoted(self.name))
            return result.value

        return apply(one, elevation, azimuth)

    def grid(self, freq: Any = 1) -> Grid:
        """The variation grid of frequency 1 (L1) or 2 (L2), with its axes (see Grid)."""
        f = frequency(freq)
        table = self._table()
        if table.elevationStep <= 0 or table.elevationMax < table.elevationMin or table.azimuthStep < 0:
            raise CalibrationError("antenna %s has no variation grid: its calibration gives offsets only"
                                   % quoted(self.name), ANT_E_CALIBRATION)
        values = table.l1Grid if f == 1 else (table.l2Grid if table.hasL2 else None)
        if not values:
            raise NotFoundError("the calibration of antenna %s has no L2 values" % quoted(self.name), ANT_E_ABSENT)
        rows = (table.elevationMax - table.elevationMin) // table.elevationStep + 1
        columns = 360 // table.azimuthStep + 1 if table.azimuthStep > 0 else 1
        return make_grid(f, values, table.elevationMin, table.elevationStep, rows, table.azimuthStep, columns)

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
