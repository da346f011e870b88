"""The library's batch calls over time values of any form and shape, a piece
at a time where they must be narrowed or divided into seconds, and the
results written into a new array or into the caller's `out`."""

import numpy as np

from . import _library
from ._coerce import INT32_MAX, INT32_MIN, for_library, narrowed, outside_32_bits
from ._values import NAT_COUNT, outside_error

# Time values that are not read in place (another integer dtype than int32
# and int64, or counts of a unit below the second) are narrowed or divided
# a piece at a time, so that each piece is still in the cache when the
# library reads it.
_PIECE = 1 << 16


def result_array(out, shape, dtype, *inputs):
    """`out`, checked to be what a result of `shape` and `dtype` is written
    into, or a new array: a wrong dtype is a TypeError and a wrong shape a
    ValueError, as numpy's own `out=` has them."""
    dtype = np.dtype(dtype)
    if out is None:
        return np.empty(shape, dtype)
    if not isinstance(out, np.ndarray):
        raise TypeError(f"tickdate: out must be a numpy array, not {type(out).__name__}")
    if out.dtype != dtype:
        raise TypeError(f"tickdate: out has dtype {out.dtype}; the result's dtype is {dtype}")
    if out.shape != tuple(shape):
        raise ValueError(f"tickdate: out has shape {out.shape}; the result's shape is {tuple(shape)}")
    if not (out.flags.c_contiguous and out.flags.writeable and out.flags.aligned):
        raise ValueError("tickdate: out must be a writeable, aligned, C-contiguous array")
    if any(isinstance(array, np.ndarray) and np.shares_memory(out, array) for array in inputs):
        raise ValueError("tickdate: out shares memory with the input")
    return out


def second_pieces(values, errors):
    """The pieces of TimeValues `values` in C order: (start, seconds, raw),
    seconds an int32 array or an int64 one (which the library reads in
    place, a value outside 32 bits having no local time there), and raw the
    piece's counts of its unit (None for seconds). Each piece is checked
    and narrowed, or divided, as it is made: see checked_piece()."""
    array = values.array
    flat = array.reshape(-1)
    if values.per_second > 1:
        buffer = np.empty(min(_PIECE, flat.size), np.int64)
        for start in range(0, flat.size, _PIECE):
            raw = flat[start : start + _PIECE]
            seconds = np.floor_divide(raw, values.per_second, out=buffer[: raw.size])
            if values.datetimes is not None:
                seconds[raw == NAT_COUNT] = -1
            yield start, seconds, raw
    elif array.dtype.kind in "iu" and array.dtype not in (np.int32, np.int64) and array.size > _PIECE:
        buffer = np.empty(_PIECE, np.int32)
        for start in range(0, flat.size, _PIECE):
            piece = flat[start : start + _PIECE]
            yield start, narrowed(piece, errors, "time value", buffer[: piece.size], start, array.shape), None
    else:
        if array.dtype == np.int64:
            ready = for_library(flat)
        else:
            ready = narrowed(flat, errors, "time value", None, 0, array.shape)
        for start in range(0, flat.size, _PIECE):
            yield start, ready[start : start + _PIECE], None


def checked_piece(values, errors, start, seconds, raw, converted):
    """After the batch call of a piece that converted `converted` of its
    values: when some had no local time, those whose seconds lie outside
    32 bits raise unless `errors` is 'coerce'."""
    if converted < seconds.size and seconds.dtype == np.int64 and errors == "raise" and outside_32_bits(seconds):
        first = int(np.flatnonzero((seconds < INT32_MIN) | (seconds > INT32_MAX))[0])
        raise outside_error(values, (seconds if raw is None else raw)[first], start + first)


def unit_counts(values):
    """The counts of TimeValues `values` below the second (per_second above
    1), flat, as int64 the library reads in place."""
    return for_library(values.array.reshape(-1))


def checked_units(values, errors, counts, converted):
    """checked_piece() of the flat `counts` of a unit below the second, all
    converted by one call: their seconds are made only when some value had
    no local time."""
    if converted < counts.size and errors == "raise":
        seconds = np.floor_divide(counts, values.per_second)
        if values.datetimes is not None:
            seconds[counts == NAT_COUNT] = -1
        checked_piece(values, errors, 0, seconds, counts, converted)


def converted_pieces(values, errors, dtype, none, batch32, batch64, out=None):
    """An array of `dtype` and of the shape of TimeValues `values` (`out`, or
    a new one), filled by the batch call of each piece's seconds; `batch64`
    takes int64 pieces, `batch32` the others. A masked element gets `none`,
    what a value with no local time gets."""
    out = result_array(out, values.array.shape, dtype, values.array)
    address = out.ctypes.data
    for start, seconds, raw in second_pieces(values, errors):
        batch = batch64 if seconds.dtype == np.int64 else batch32
        converted = checked(batch(seconds.ctypes.data, seconds.size, address + start * out.itemsize))
        checked_piece(values, errors, start, seconds, raw, converted)
    if values.masked is not None:
        out[values.masked] = none
    return out


def wall_readings(values, errors, batch32, batch64, batch_units, out=None):
    """The naive local readings of TimeValues `values` as datetime64 of their
    unit, the part of a second below it kept: seconds through `batch32` or
    `batch64`, finer units through `batch_units` (counts, size, units per
    second, walls), which moves each by the offset its second shows. NaT
    where there is none."""
    dtype = np.dtype(f"datetime64[{values.unit}]")
    if values.per_second == 1:
        return converted_pieces(values, errors, dtype, np.datetime64("NaT"), batch32, batch64, out)
    out = result_array(out, values.array.shape, dtype, values.array)
    counts = unit_counts(values)
    walls = out.reshape(-1).view(np.int64)
    converted = checked(batch_units(counts.ctypes.data, counts.size, values.per_second, walls.ctypes.data))
    checked_units(values, errors, counts, converted)
    if values.masked is not None:
        out[values.masked] = np.datetime64("NaT")
    return out


def checked(converted):
    if converted == _library.BATCH_REFUSED:
        raise RuntimeError("tickdate: the library refused a batch")
    return converted
