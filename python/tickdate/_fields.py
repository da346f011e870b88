"""Calendar fields as pandas names and counts them, as the library writes
them: the year in full, months and days of the year from 1, days of the
week from Monday, the offset in seconds east of UTC."""

import numpy as np

from ._batches import checked, checked_piece, checked_units, result_array, second_pieces, unit_counts
from ._library import CFieldColumns

_BEFORE_FRACTION = [("year", "i2"), ("month", "i1"), ("day", "i1"), ("hour", "i1"), ("minute", "i1"), ("second", "i1")]
_FRACTION = [("microsecond", "i4"), ("nanosecond", "i2")]
_AFTER_FRACTION = [("dayofweek", "i1"), ("dayofyear", "i2"), ("is_dst", "?"), ("utc_offset", "i4")]

#: The fields of :meth:`Zone.local_fields` of whole seconds, and of values
#: with a part of a second (``microsecond`` 0-999999 and ``nanosecond``
#: 0-999, as pandas counts them).
FIELDS_DTYPE = np.dtype(_BEFORE_FRACTION + _AFTER_FRACTION)
FRACTION_FIELDS_DTYPE = np.dtype(_BEFORE_FRACTION + _FRACTION + _AFTER_FRACTION)



def local_fields(zone_pointer, library, values, errors, out):
    """The fields of TimeValues `values`, into `out` or a new array, which
    the library writes field by field: seconds a piece at a time (narrowed
    or read in place, as the other batches read them), finer units in one
    call."""
    dtype = FRACTION_FIELDS_DTYPE if values.per_second > 1 else FIELDS_DTYPE
    out = result_array(out, values.array.shape, dtype, values.array)
    flat = out.reshape(-1)
    address = flat.ctypes.data
    if values.per_second > 1:
        counts = unit_counts(values)
        columns = _columns(address, dtype)
        converted = checked(
            library.tickdate_local_fields_of_units(
                zone_pointer, counts.ctypes.data, counts.size, values.per_second, columns
            )
        )
        checked_units(values, errors, counts, converted)
    else:
        for start, seconds, raw in second_pieces(values, errors):
            wide = seconds.astype(np.int64, copy=False)
            columns = _columns(address + start * dtype.itemsize, dtype)
            converted = checked(
                library.tickdate_local_fields_of_units(zone_pointer, wide.ctypes.data, wide.size, 1, columns)
            )
            checked_piece(values, errors, start, seconds, raw, converted)
    if values.masked is not None:
        out[values.masked] = np.zeros((), dtype)
    return out


def _columns(address, dtype):
    """The columns of the fields of `dtype` in a record array at `address`."""
    columns = CFieldColumns(stride=dtype.itemsize)
    for name, (_, offset) in dtype.fields.items():
        setattr(columns, name, address + offset)
    return columns
