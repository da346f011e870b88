"""Readings in any of their forms (naive datetime64 or datetime, calendar
fields as a structured array or a mapping of arrays) as the records of
calendar fields that the library reads."""

import collections.abc
import ctypes
import datetime
import math

import numpy as np

from . import _library
from ._batches import checked
from ._coerce import INT32_MAX, INT32_MIN, check_errors, for_library, is_missing, is_missing_field, reading_field
from ._types import LOCAL_TIME_DTYPE, LocalTime
from ._values import INTEGER_UNITS, UNITS_PER_SECOND

_c = _library.library

# The fields that place a reading; time_of_local() ignores tm_wday and
# tm_yday and takes tm_isdst as the hint for the repeated hour.
_READING_FIELDS = _library.TIME_FIELDS[:6]

#: The fields of a reading that has no time value under any zone: the year
#: 1900, outside the years a reading converts in.
_NO_TIME_VALUE = np.zeros((), LOCAL_TIME_DTYPE)

# The library's own calendar, which gives a datetime64 reading its fields.
_UTC = _library.CZone()
_UTC_POINTER = ctypes.pointer(_UTC)
_c.tickdate_zone_from_tz(_UTC_POINTER, b"UTC0")


def reading_records(readings, hint, errors):
    """`readings` as an array of LOCAL_TIME_DTYPE as the library reads it,
    with the hint. A reading with a missing field gets fields that have
    no time value: tm_wday and tm_yday, which place nothing, excepted,
    and tm_isdst when `hint` takes its place."""
    check_errors(errors)
    readings = _as_array_form(readings)
    # A mapping of fields: a dict, or a DataFrame's columns.
    if isinstance(readings, collections.abc.Mapping) or hasattr(readings, "columns"):
        columns = {name: readings[name] for name in readings.keys() if name in LOCAL_TIME_DTYPE.names}
        _need_reading_fields(columns)
        return _records_of_columns(columns, hint, errors)
    if not np.ma.isMaskedArray(readings):
        readings = np.asarray(readings)
    if readings.dtype.kind == "M":
        return _with_hint(_records_of_datetime64(np.ma.filled(readings, np.datetime64("NaT"))), hint)
    if readings.dtype.names is None:
        raise TypeError(
            "tickdate: readings are naive datetime64, a structured array or a mapping of tm_ fields, "
            f"not {readings.dtype}"
        )
    if readings.dtype == LOCAL_TIME_DTYPE and hint is None and not np.ma.isMaskedArray(readings):
        return for_library(readings)
    _need_reading_fields(readings.dtype.names)
    columns = {name: readings[name] for name in LOCAL_TIME_DTYPE.names if name in readings.dtype.names}
    return _records_of_columns(columns, hint, errors)


# Naive datetime64 readings are made into records a piece at a time, each
# looked up while it is still in the cache.
_PIECE = 1 << 16


def record_pieces(readings, hint, errors):
    """The records of `readings` as the library reads them, with the hint:
    their shape, and (start, records) for each piece in C order. Naive
    datetime64 readings of seconds or of a finer unit (of one step) are made
    a piece at a time; any other form at once, by reading_records()."""
    array = _datetime64_readings(readings)
    if array is None:
        records = reading_records(readings, hint, errors)
        return records.shape, iter([(0, records.reshape(-1))])
    check_errors(errors)
    flags = None if hint is None else _hint_flags(hint, array.shape).reshape(-1)
    return array.shape, _pieces_of_datetime64(array, flags)


def _datetime64_readings(readings):
    """`readings` as a C-ordered datetime64 array of seconds or a finer unit
    of one step, or None for any other form."""
    readings = _as_array_form(readings)
    if np.ma.isMaskedArray(readings) or getattr(getattr(readings, "dtype", None), "kind", None) != "M":
        return None
    unit, count = np.datetime_data(readings.dtype)
    return np.ascontiguousarray(readings) if unit in UNITS_PER_SECOND and count == 1 else None


def wall_counts(readings):
    """Naive datetime64 readings of seconds or a finer unit (of one step) as
    the library's lookups read them: (flat int64 counts of their unit,
    units per second, shape); None for any other form."""
    array = _datetime64_readings(readings)
    if array is None or np.datetime_data(array.dtype)[0] not in INTEGER_UNITS:
        return None
    counts = for_library(array.reshape(-1)).view(np.int64)
    return counts, UNITS_PER_SECOND[np.datetime_data(array.dtype)[0]], array.shape


def _pieces_of_datetime64(array, flags):
    """The records of each piece of `array`: the calendar fields of its whole
    seconds under UTC, which the library's own calendar gives (a reading
    before 1970 or past 32 bits, or NaT, gets fields that have none)."""
    per_second = UNITS_PER_SECOND[np.datetime_data(array.dtype)[0]]
    flat = array.reshape(-1).view(np.int64)
    size = min(_PIECE, flat.size)
    seconds, records = np.empty(size, np.int64), np.empty(size, LOCAL_TIME_DTYPE)
    for start in range(0, flat.size, _PIECE):
        raw = flat[start : start + _PIECE]
        piece_seconds, piece_records = seconds[: raw.size], records[: raw.size]
        np.floor_divide(raw, per_second, out=piece_seconds)
        checked(
            _c.tickdate_local_times_of_int64(
                _UTC_POINTER, piece_seconds.ctypes.data, raw.size, piece_records.ctypes.data, None
            )
        )
        piece_records["tm_isdst"] = 1 if flags is None else flags[start : start + _PIECE]
        yield start, piece_records


def subset_records(readings, indices, errors):
    """The records of the readings at flat `indices` alone."""
    array = _datetime64_readings(readings)
    if array is not None:
        return reading_records(array.reshape(-1)[indices], None, errors)
    return reading_records(readings, None, errors).reshape(-1)[indices]


def carries_hints(readings):
    """Whether `readings` are fields with ``tm_isdst``, each reading's hint."""
    if isinstance(readings, collections.abc.Mapping) or hasattr(readings, "columns"):
        return "tm_isdst" in readings.keys()
    names = getattr(getattr(readings, "dtype", None), "names", None)
    return isinstance(readings, LocalTime) or (names is not None and "tm_isdst" in names)


def readings_shown(readings):
    """`readings` as an error shows them: datetime64 as such, else None."""
    readings = _as_array_form(readings)
    if getattr(getattr(readings, "dtype", None), "kind", None) == "M":
        return np.asarray(readings)
    return None


def moved_seconds(seconds, shift):
    """The seconds fields `seconds` moved by `shift`, which the library
    carries into the other fields; a sum outside 32 bits is refused, never
    wrapped."""
    moved = seconds.astype(np.int64) + shift
    if moved.size and (moved.min() < INT32_MIN or moved.max() > INT32_MAX):
        raise ValueError(f"tickdate: a reading moved by {shift} seconds lies outside 32 bits of seconds")
    return moved.astype(np.int32)


def _as_array_form(reading):
    """One reading in the form of an array's: a datetime, or a missing
    reading, as datetime64; a LocalTime as a mapping of its fields. Any
    other is returned as it is."""
    if is_missing(reading):
        return np.datetime64("NaT", "s")
    if isinstance(reading, datetime.datetime):
        if is_missing_field(reading):
            return np.datetime64("NaT", "s")
        if reading.tzinfo is not None:
            raise ValueError("tickdate: a reading is a naive datetime, with no tzinfo")
        return np.datetime64(reading.replace(microsecond=0), "s")
    if isinstance(reading, LocalTime):
        return reading._asdict()
    return reading


def _need_reading_fields(names):
    missing = [name for name in _READING_FIELDS if name not in names]
    if missing:
        raise ValueError(f"tickdate: a reading needs the fields {', '.join(missing)}")


def _records_of_columns(columns, hint, errors):
    """The records of readings given as fields (arrays that broadcast
    together), the readings with a field missing given no time value."""
    placing = _READING_FIELDS + (("tm_isdst",) if hint is None else ())
    shape = np.broadcast_shapes(*(np.shape(column) for column in columns.values()))
    records = np.zeros(shape, LOCAL_TIME_DTYPE)
    records["tm_isdst"] = 1
    unknown = None
    for name, column in columns.items():
        records[name], unknown_here = reading_field(column, errors, "reading's " + name)
        if name in placing and unknown_here is not None and unknown_here.any():
            unknown = np.broadcast_to(unknown_here, shape) if unknown is None else unknown | unknown_here
    records = _with_hint(records, hint)
    if unknown is not None:
        records[unknown] = _NO_TIME_VALUE
    return records


def _with_hint(records, hint):
    if hint is not None:
        records["tm_isdst"] = _hint_flags(hint, records.shape)
    return records


def _hint_flags(hint, shape):
    hint = np.asarray(hint)
    if hint.dtype.kind not in "biu":
        raise TypeError(f"tickdate: a hint is an integer or a bool, not {hint.dtype}")
    return np.broadcast_to(hint != 0, shape)


def _seconds_of_fine_units(readings):
    """Whole seconds since 1970 of datetime64 readings in seconds or a finer
    unit, and where they lie inside 0 to INT32_MAX. numpy's cast rounds a
    reading before 1970 down by a sum that wraps near the int64 minimum (a
    picosecond reading there lands in 1970), and casts no attoseconds at
    all; so the readings before 1970 are left out, and the others divided
    here."""
    raw = readings.view(np.int64)
    unit, count = np.datetime_data(readings.dtype)
    per_second = UNITS_PER_SECOND[unit]
    common = math.gcd(count, per_second)
    numerator, denominator = count // common, per_second // common
    whole, part = np.divmod(np.maximum(raw, 0), denominator)
    whole = np.minimum(whole, INT32_MAX // numerator + 1)
    if numerator * denominator > np.iinfo(np.int64).max:
        part = (part.astype(object) * numerator // denominator).astype(np.int64)
    else:
        part = part * numerator // denominator
    seconds = whole * numerator + part
    return seconds, (raw >= 0) & (seconds <= INT32_MAX)


def _records_of_datetime64(readings):
    """Naive datetime64 readings as calendar fields, which the library's own
    calendar gives: those of the same seconds under UTC. A reading outside
    1970-01-01 00:00:00 to 2038-01-19 03:14:07, or NaT, has no time value
    under any zone, and gets fields that have none."""
    if np.datetime_data(readings.dtype) != ("s", 1) and np.can_cast(readings.dtype, "M8[s]", casting="safe"):
        # A unit of more than a second: numpy's cast to seconds multiplies and
        # wraps without a word (2^47 days would land in 1970), so the bounds
        # are compared in the readings' own unit, and only readings inside
        # them are cast.
        first, last = (np.datetime64(bound, "s").astype(readings.dtype) for bound in (0, INT32_MAX))
        inside = (readings >= first) & (readings <= last)
        seconds = np.where(inside, readings, first).astype("datetime64[s]").view(np.int64)
    else:
        seconds, inside = _seconds_of_fine_units(readings)
    times = np.where(inside, seconds, -1).astype(np.int32)
    records = np.empty(times.shape, LOCAL_TIME_DTYPE)
    checked(_c.tickdate_local_times_of(_UTC_POINTER, times.ctypes.data, times.size, records.ctypes.data, None))
    records[~inside] = _NO_TIME_VALUE
    records["tm_isdst"] = 1
    return records
