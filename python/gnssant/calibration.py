"""Phase-centre variation grids, and queries over numbers, sequences and arrays."""

from __future__ import annotations

import numbers
from dataclasses import dataclass
from typing import Any, Callable, Sequence, Tuple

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
            flat[index] = function(*[float(v) for v in values])
        return result
    if all(_is_number(a) for a in arguments):
        return function(*[to_double(a, "a value") for a in arguments])
    sequences = [a for a in arguments if not _is_number(a)]
    for a in sequences:
        if isinstance(a, (str, bytes)) or not isinstance(a, Sequence):
            raise ArgumentError("expected a number or a sequence of numbers, not %r" % (a,), ANT_E_ARGUMENT)
    length = len(sequences[0])
    if any(len(a) != length for a in sequences):
        raise ArgumentError("the sequences differ in length: %s"
                            % ", ".join(str(len(a)) for a in sequences), ANT_E_ARGUMENT)
    items = [
        apply(function, *[a if _is_number(a) else a[i] for a in arguments])
        for i in range(length)
    ]
    return tuple(items) if isinstance(sequences[0], tuple) else items


@dataclass(frozen=True)
class Grid:
    """One frequency's phase-centre variation grid, as its calibration gives it.

    Rows are elevations, columns azimuths; a grid without azimuth dependence has
    one column, azimuth 0, that holds for every azimuth. With numpy the axes are
    one-dimensional arrays and the values a two-dimensional array (rows, columns);
    without it, tuples and a tuple of row tuples.

    Attributes:
        frequency: 1 (L1) or 2 (L2).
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
        return "Grid(L%d, elevations %g..%g, %d azimuths)" % (
            self.frequency, self.elevations[0], self.elevations[-1], len(self.azimuths))


def make_grid(frequency: int, values: Any, elevation_min: int, elevation_step: int, rows: int,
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
