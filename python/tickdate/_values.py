"""Time values in the forms numpy and pandas hold them (integers in a unit,
datetime64 of any unit, tz-aware pandas columns, whole floats with NaN) as
the integers the batch calls read, in the unit they came in, so that the
part of a second below the unit is kept beside the seconds."""

import typing

import numpy as np

from ._coerce import INT32_MAX, INT32_MIN, check_errors, numbers_of_objects, outside_message, position

#: How many of each unit of a second or less make a second.
UNITS_PER_SECOND = {"s": 1, "ms": 10**3, "us": 10**6, "ns": 10**9, "ps": 10**12, "fs": 10**15, "as": 10**18}
INTEGER_UNITS = ("s", "ms", "us", "ns")

#: NaT among datetime64 counts, which has no second.
NAT_COUNT = np.iinfo(np.int64).min


class TimeValues(typing.NamedTuple):
    """Time values as integers: seconds when `per_second` is 1 (any integer
    dtype), else int64 counts of `unit`. A missing value is one with no
    local time (-1 second), but for datetime64 counts below the second,
    where NaT stays NAT_COUNT; `masked` marks a masked array's elements."""

    array: np.ndarray
    per_second: int
    unit: str
    masked: typing.Optional[np.ndarray]
    datetimes: typing.Optional[np.dtype]  # the dtype of datetime64 values, which an error shows as such


def outside_error(values, raw, flat_index):
    """The error for the value `raw` (in the unit of `values`) at `flat_index`,
    which lies outside 32 bits of seconds."""
    if values.datetimes is not None:
        shown = str(np.array(raw, np.int64).view(values.datetimes)[()])
    else:
        shown = str(raw) if values.per_second == 1 else f"{raw} ({values.unit})"
    return outside_message("time value", shown, position(flat_index, values.array.shape))


def time_values(values, unit, errors):
    """`values` in any of their forms as TimeValues."""
    check_errors(errors)
    if unit is not None and unit not in INTEGER_UNITS:
        raise ValueError(f"tickdate: unit must be one of {', '.join(map(repr, INTEGER_UNITS))}, not {unit!r}")
    if getattr(getattr(values, "dtype", None), "tz", None) is not None:
        # A tz-aware pandas column: its instants, in UTC, which its array
        # holds as int64 counts of its unit (NaT the minimum, as datetime64
        # has it; pandas before 2.0 knows nanoseconds only).
        values = np.asarray(values.array.asi8).view(f"M8[{getattr(values.dtype, 'unit', 'ns')}]")
    masked = None
    if np.ma.isMaskedArray(values):
        masked = np.ma.getmaskarray(values)
        values = np.ma.getdata(values)
        if masked.any():
            values = np.where(masked, np.array(-1).astype(values.dtype), values)
        else:
            masked = None
    array = np.asarray(values)
    if array.dtype.kind == "M":
        if unit is not None:
            raise ValueError("tickdate: datetime64 values carry their own unit; unit= is for integers")
        return _of_datetime64(array, errors, masked)
    per_second = UNITS_PER_SECOND[unit or "s"]
    if array.dtype.kind in "iu":
        if per_second == 1:
            return TimeValues(array, 1, "s", masked, None)
        return TimeValues(_as_int64(array, errors, unit), per_second, unit, masked, None)
    if array.dtype.kind in "fO":
        numbers = _whole_numbers(array, errors, per_second, unit or "s")
        return TimeValues(numbers, per_second, unit or "s", masked, None)
    raise TypeError(f"tickdate: time values are integers, datetime64 or whole floats, not {array.dtype}")


def _as_int64(array, errors, unit):
    """Integer counts of `unit` as int64; an unsigned one past int64 lies far
    outside 32 bits of seconds."""
    # Compared as uint64: numpy would compare a Python int with them as floats,
    # which cannot tell 2^63 - 1 from 2^63 + 5.
    int64_max = np.uint64(np.iinfo(np.int64).max)
    if array.dtype == np.uint64 and array.size and array.max() > int64_max:
        far = array > int64_max
        if errors == "raise":
            first = int(np.flatnonzero(far)[0])
            raise outside_error(TimeValues(array, 0, unit, None, None), array.reshape(-1)[first], first)
        return np.where(far, np.int64(-UNITS_PER_SECOND[unit]), array.astype(np.int64))
    return array.astype(np.int64, copy=False)


def _whole_numbers(array, errors, per_second, unit):
    """Floats or objects that hold whole numbers, and missing values (NaN,
    None, pandas.NA, NaT), as int64 counts of `unit`, -1 second where
    missing. A number that is not whole, or lies outside int64 (and so
    outside 32 bits of seconds), raises ValueError, or with `errors`
    'coerce' is missing too."""
    missing = np.zeros(array.shape, bool)
    if array.dtype.kind == "O":
        numbers, not_whole = numbers_of_objects(array, missing, "time value")
    else:
        missing |= np.isnan(array)
        numbers = np.where(missing, 0, array)
        not_whole = np.isfinite(numbers) & (numbers != np.trunc(numbers))
    limit = float(2**63)
    if array.dtype.kind == "O":
        outside = np.array([not -limit <= number < limit for number in numbers.reshape(-1)], bool)
        outside = outside.reshape(array.shape)
    else:
        outside = ~np.isfinite(numbers) | (np.abs(numbers) >= limit)
    bad = not_whole | outside
    if errors == "raise" and bad.any():
        first = int(np.flatnonzero(bad)[0])
        number = numbers.reshape(-1)[first]
        if not_whole.reshape(-1)[first]:
            raise ValueError(
                f"tickdate: time value {number}{position(first, array.shape)} is a float that is not a whole "
                "number (errors='coerce' makes it a missing value)"
            )
        raise outside_error(TimeValues(array, per_second, unit, None, None), number, first)
    missing |= bad
    return np.where(missing, -per_second, numbers).astype(np.int64)


def _of_datetime64(array, errors, masked):
    unit, count = np.datetime_data(array.dtype)
    if unit in UNITS_PER_SECOND:
        if count != 1:
            raise TypeError(f"tickdate: datetime64 in steps of {count}{unit}; cast them to datetime64[{unit}] first")
        per_second = UNITS_PER_SECOND[unit]
        raw = array.view(np.int64)
        if per_second == 1:
            nat = np.isnat(array)
            raw = np.where(nat, -1, raw) if nat.any() else raw
        # Below the second NaT stays the int64 minimum, which the library's
        # batches of units take as a value with no local time; see TimeValues.
        return TimeValues(raw, per_second, unit, masked, np.dtype(f"M8[{unit}]"))
    # A unit of more than a second: numpy's cast to seconds multiplies and
    # wraps without a word, so the bounds are compared in the values' own
    # unit first, and only the values inside them are cast.
    nat = np.isnat(array)
    first, last = (np.datetime64(bound, "s").astype(array.dtype) for bound in (INT32_MIN, INT32_MAX))
    near = ~nat & (array >= first) & (array <= last)
    seconds = np.where(near, array, first).astype("datetime64[s]").view(np.int64)
    inside = near & (seconds >= INT32_MIN) & (seconds <= INT32_MAX)
    outside = ~nat & ~inside
    if errors == "raise" and outside.any():
        first_outside = int(np.flatnonzero(outside)[0])
        shown = TimeValues(array, 0, unit, None, array.dtype)
        raise outside_error(shown, array.view(np.int64).reshape(-1)[first_outside], first_outside)
    return TimeValues(np.where(inside, seconds, -1), 1, "s", masked, np.dtype("M8[s]"))
