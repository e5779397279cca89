"""Phase-centre variation grids, and queries over numbers, sequences and arrays."""

from __future__ import annotations

import ctypes
import numbers
from dataclasses import dataclass
from typing import Any, Callable, List, Optional, Sequence, Tuple

from ._native import to_double
from .errors import ArgumentError
from .status import ANT_E_ARGUMENT

try:
    import numpy
except ImportError:   # numpy is optional: lists and tuples serve without it
    numpy = None

__all__ = ["Grid", "HAVE_NUMPY"]

#: Whether numpy is installed: grids are then arrays, and queries take arrays.
HAVE_NUMPY = numpy is not None


def _is_array(value: Any) -> bool:
    return numpy is not None and isinstance(value, numpy.ndarray)


def _is_number(value: Any) -> bool:
    return isinstance(value, numbers.Real) and not isinstance(value, bool)


def apply(function: Callable[..., float], *arguments: Any) -> Any:
    """function over numbers, or element by element over sequences or arrays.

    Numbers give a number. Arrays (with numpy) broadcast against each other and
    against numbers, and give an array of their shape. Lists and tuples, nested
    to any depth, give the same nesting; a number stands for every element.
    """
    if any(_is_array(a) for a in arguments):
        try:
            arrays = numpy.broadcast_arrays(*[numpy.asarray(a, dtype=float) for a in arguments])
        except OverflowError:
            raise ArgumentError("a value is too large for a number the library takes", ANT_E_ARGUMENT) from None
        result = numpy.empty(arrays[0].shape, dtype=float)
        flat = result.reshape(-1)
        for index, values in enumerate(zip(*[a.reshape(-1) for a in arrays])):
            flat[index] = function(*[to_double(v, "a value") for v in values])
        return result
    if all(_is_number(a) for a in arguments):
        return function(*[to_double(a, "a value") for a in arguments])
    sequences, length = _sequences(arguments)
    items = [
        apply(function, *[a if _is_number(a) else a[i] for a in arguments])
        for i in range(length)
    ]
    return tuple(items) if isinstance(sequences[0], tuple) else items


def _sequences(arguments: Sequence[Any]) -> Tuple[List[Any], int]:
    """The arguments that are not numbers, which must be sequences of one length, and that length."""
    sequences = [a for a in arguments if not _is_number(a)]
    for a in sequences:
        if isinstance(a, (str, bytes)) or not isinstance(a, Sequence):
            raise ArgumentError("expected a number or a sequence of numbers, not %r" % (a,), ANT_E_ARGUMENT)
    length = len(sequences[0])
    if any(len(a) != length for a in sequences):
        raise ArgumentError("the sequences differ in length: %s"
                            % ", ".join(str(len(a)) for a in sequences), ANT_E_ARGUMENT)
    return sequences, length


# The most directions of one call of an array function (its count is an int32_t).
_MOST_DIRECTIONS = 2 ** 31 - 1

_Doubles = ctypes.POINTER(ctypes.c_double)

#: An array function of the library, with its antenna and frequency bound:
#: call(values, elevations, azimuths, count) -> status.
ArrayCall = Callable[[Any, Any, Any, int], int]


def _structure(elevation: Any, azimuth: Any, pairs: List[Tuple[float, float]]) -> Any:
    """The directions of nested sequences and numbers in order into pairs, and
    the nesting to rebuild (None for a number)."""
    if _is_number(elevation) and _is_number(azimuth):
        pairs.append((to_double(elevation, "an elevation"), to_double(azimuth, "an azimuth")))
        return None
    sequences, length = _sequences((elevation, azimuth))
    items = [_structure(elevation if _is_number(elevation) else elevation[i],
                        azimuth if _is_number(azimuth) else azimuth[i], pairs) for i in range(length)]
    return (tuple if isinstance(sequences[0], tuple) else list, items)


def _rebuild(nesting: Any, values: Any, at: List[int]) -> Any:
    if nesting is None:
        at[0] += 1
        return values[at[0] - 1]
    kind, items = nesting
    return kind(_rebuild(item, values, at) for item in items)


def apply_directions(call: ArrayCall, check: Callable[[int], None], elevation: Any, azimuth: Any) -> Any:
    """An array function of the library over directions given as numbers,
    sequences or arrays, in one call for all of them (more only beyond 2^31 - 1).

    Numbers give a number. Arrays (with numpy) broadcast against each other and
    against numbers, and give an array of their shape. Lists and tuples, nested
    to any depth, give the same nesting; a number stands for every element.
    check(status) raises for a status that is not ANT_OK.
    """
    if numpy is not None and (_is_array(elevation) or _is_array(azimuth)):
        e, a = numpy.broadcast_arrays(numpy.asarray(elevation, dtype=numpy.float64),
                                      numpy.asarray(azimuth, dtype=numpy.float64))
        shape = e.shape
        e = numpy.ascontiguousarray(e).reshape(-1)
        a = numpy.ascontiguousarray(a).reshape(-1)
        result = numpy.empty(e.size, dtype=numpy.float64)
        for start in range(0, max(e.size, 1), _MOST_DIRECTIONS):
            count = min(e.size - start, _MOST_DIRECTIONS)
            if count <= 0:
                break
            check(call(result[start:].ctypes.data_as(_Doubles), e[start:].ctypes.data_as(_Doubles),
                       a[start:].ctypes.data_as(_Doubles), count))
        return result.reshape(shape)
    pairs: List[Tuple[float, float]] = []
    nesting = _structure(elevation, azimuth, pairs)
    count = len(pairs)
    elevations = (ctypes.c_double * max(count, 1))(*[p[0] for p in pairs])
    azimuths = (ctypes.c_double * max(count, 1))(*[p[1] for p in pairs])
    values = (ctypes.c_double * max(count, 1))()
    if count > 0:
        check(call(values, elevations, azimuths, count))
    return _rebuild(nesting, values, [0])


@dataclass(frozen=True)
class Grid:
    """One frequency's phase-centre variation grid, as its calibration gives it.

    Rows are elevations, columns azimuths; a grid without azimuth dependence has
    one column, azimuth 0, that holds for every azimuth. With numpy the axes are
    one-dimensional arrays and the values a two-dimensional array (rows, columns);
    without it, tuples and a tuple of row tuples.

    Attributes:
        frequency: 1 (L1) or 2 (L2), or the code of the grid's block ("E05").
        elevations: elevation of each row, degrees.
        azimuths: azimuth of each column, degrees (0 up to 360, 360 repeating 0).
        millimetres: the variations as the calibration stores them, millimetres.
        azimuth_dependent: False when the single column holds for every azimuth.
    """

    frequency: int
    elevations: Any
    azimuths: Any
    millimetres: Any
    azimuth_dependent: bool

    @property
    def metres(self) -> Any:
        """The variations in metres, in the shape of millimetres."""
        if _is_array(self.millimetres):
            return self.millimetres.astype(float) / 1000.0
        return tuple(tuple(v / 1000.0 for v in row) for row in self.millimetres)

    @property
    def shape(self) -> Tuple[int, int]:
        """(rows, columns): elevations by azimuths."""
        return (len(self.elevations), len(self.azimuths))

    def __repr__(self) -> str:
        name = "L%d" % self.frequency if isinstance(self.frequency, int) else self.frequency
        return "Grid(%s, elevations %g..%g, %d azimuths)" % (
            name, self.elevations[0], self.elevations[-1], len(self.azimuths))


def make_grid(frequency: Any, values: Any, elevation_min: int, elevation_step: int, rows: int,
              azimuth_step: int, columns: int) -> Grid:
    """A Grid from rows x columns float values (a ctypes float pointer)."""
    elevations = [float(elevation_min + i * elevation_step) for i in range(rows)]
    azimuths = [float(j * azimuth_step) for j in range(columns)]
    if numpy is not None:
        data = numpy.ctypeslib.as_array(values, shape=(rows * columns,))
        return Grid(frequency, numpy.array(elevations), numpy.array(azimuths),
                    data.reshape(rows, columns).astype(numpy.float32, copy=True), azimuth_step > 0)
    flat = [float(values[i]) for i in range(rows * columns)]
    return Grid(frequency, tuple(elevations), tuple(azimuths),
                tuple(tuple(flat[i * columns:(i + 1) * columns]) for i in range(rows)), azimuth_step > 0)
