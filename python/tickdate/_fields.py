"""Calendar fields as pandas names and counts them, renumbered from the
library's records: the year in full, months and days of the year from 1,
days of the week from Monday; the offset is the library's wall-clock
seconds less the value's own."""

import numpy as np

from ._batches import _PIECE, checked, checked_piece, result_array, second_pieces
from ._types import LOCAL_TIME_DTYPE

_BEFORE_FRACTION = [("year", "i2"), ("month", "i1"), ("day", "i1"), ("hour", "i1"), ("minute", "i1"), ("second", "i1")]
_FRACTION = [("microsecond", "i4"), ("nanosecond", "i2")]
_AFTER_FRACTION = [("dayofweek", "i1"), ("dayofyear", "i2"), ("is_dst", "?"), ("utc_offset", "i4")]

#: The fields of :meth:`Zone.local_fields` of whole seconds, and of values
#: with a part of a second (``microsecond`` 0-999999 and ``nanosecond``
#: 0-999, as pandas counts them).
FIELDS_DTYPE = np.dtype(_BEFORE_FRACTION + _AFTER_FRACTION)
FRACTION_FIELDS_DTYPE = np.dtype(_BEFORE_FRACTION + _FRACTION + _AFTER_FRACTION)

_COPIED = (("day", "tm_mday"), ("hour", "tm_hour"), ("minute", "tm_min"), ("second", "tm_sec"))
_MOVED = (("year", "tm_year", 1900), ("month", "tm_mon", 1), ("dayofyear", "tm_yday", 1))
# tm_wday counts from Sunday, pandas' dayofweek from Monday.
_MONDAY_FIRST = np.array([6, 0, 1, 2, 3, 4, 5], np.int8)


def local_fields(zone_pointer, library, values, errors, out):
    """The fields of TimeValues `values`, into `out` or a new array, a piece
    at a time: the library's records and wall-clock seconds of each piece,
    renumbered while they are in the cache."""
    dtype = FRACTION_FIELDS_DTYPE if values.per_second > 1 else FIELDS_DTYPE
    out = result_array(out, values.array.shape, dtype, values.array)
    flat = out.reshape(-1)
    size = min(_PIECE, flat.size)
    records, walls = np.empty(size, LOCAL_TIME_DTYPE), np.empty(size, np.int64)
    for start, seconds, raw in second_pieces(values, errors):
        count = seconds.size
        wide = seconds.dtype == np.int64
        piece_records, piece_walls = records[:count], walls[:count]
        times_of = library.tickdate_local_times_of_int64 if wide else library.tickdate_local_times_of
        walls_of = library.tickdate_wall_seconds_of_int64 if wide else library.tickdate_wall_seconds_of
        converted = checked(times_of(zone_pointer, seconds.ctypes.data, count, piece_records.ctypes.data, None))
        checked_piece(values, errors, start, seconds, raw, converted)
        checked(walls_of(zone_pointer, seconds.ctypes.data, count, piece_walls.ctypes.data, None))
        target = flat[start : start + count]
        _renumbered(piece_records, piece_walls, seconds, target)
        if raw is not None:
            _fraction(raw, seconds, values.per_second, target)
        if converted < count:
            target[piece_records["tm_mday"] == 0] = np.zeros((), dtype)
    if values.masked is not None:
        out[values.masked] = np.zeros((), dtype)
    return out


def _renumbered(records, walls, seconds, target):
    for name, field in _COPIED:
        np.copyto(target[name], records[field], casting="unsafe")
    for name, field, first in _MOVED:
        np.add(records[field], first, out=target[name], casting="unsafe")
    np.take(_MONDAY_FIRST, records["tm_wday"], out=target["dayofweek"], mode="clip")
    np.greater(records["tm_isdst"], 0, out=target["is_dst"])
    np.subtract(walls, seconds, out=target["utc_offset"], casting="unsafe")


def _fraction(raw, seconds, per_second, target):
    """microsecond and nanosecond of the part of a second below `seconds`."""
    part = raw - seconds * per_second
    if per_second <= 10**9:
        part *= 10**9 // per_second
    else:
        part //= per_second // 10**9
    np.floor_divide(part, 1000, out=target["microsecond"], casting="unsafe")
    np.remainder(part, 1000, out=target["nanosecond"], casting="unsafe")
