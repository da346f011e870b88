"""The library's batch calls over arrays of time values of any integer
dtype and shape, a piece at a time where they must be narrowed."""

import numpy as np

from . import _library
from ._coerce import as_int32, check_errors, for_library, narrowed, outside_32_bits, outside_error

# Time values of another integer dtype than int32 and int64 are narrowed a
# piece at a time, so that each piece is still in the cache when the
# library reads it.
_PIECE = 1 << 16


def _time_value_pieces(values, errors):
    """The shape of `values` and its pieces: (start, array) in C order, each
    an int32 array, or the whole of an int64 array, which the library reads
    in place (a value outside 32 bits has no local time there)."""
    array = np.asarray(values)
    if array.dtype == np.int64:
        check_errors(errors)
        return array.shape, iter([(0, for_library(array).reshape(-1))])
    if array.dtype.kind in "iu" and array.dtype != np.int32 and array.size > _PIECE:
        check_errors(errors)
        flat = array.reshape(-1)
        buffer = np.empty(_PIECE, np.int32)

        def pieces():
            for start in range(0, flat.size, _PIECE):
                piece = flat[start : start + _PIECE]
                yield start, narrowed(piece, errors, "time value", buffer[: piece.size], start, array.shape)

        return array.shape, pieces()
    times = as_int32(values, errors)
    return times.shape, iter([(0, times.reshape(-1))])


def converted_pieces(values, errors, dtype, none, batch32, batch64):
    """A new array of `dtype` and of the shape of `values`, filled by the
    batch call of each piece of `values`; an int64 piece goes to `batch64`,
    and when some of its values have no local time, those outside 32 bits
    raise unless `errors` is 'coerce'. A masked element of a masked array
    gets `none`, what a value with no local time gets."""
    masked = None
    if np.ma.isMaskedArray(values):
        masked = np.ma.getmaskarray(values)
        values = np.where(masked, 0, np.ma.getdata(values)) if masked.any() else np.ma.getdata(values)
    shape, pieces = _time_value_pieces(values, errors)
    out = np.empty(shape, dtype)
    address = out.ctypes.data
    for start, times in pieces:
        batch = batch64 if times.dtype == np.int64 else batch32
        converted = checked(batch(times.ctypes.data, times.size, address + start * out.itemsize))
        if converted < times.size and times.dtype == np.int64 and errors == "raise" and outside_32_bits(times):
            raise outside_error(times, "time value", 0, shape)
    if masked is not None:
        out[masked] = none
    return out



def checked(converted):
    if converted == _library.BATCH_REFUSED:
        raise RuntimeError("tickdate: the library refused a batch")
    return converted

