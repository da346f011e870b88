"""Input checking and narrowing: time values and reading fields of any
dtype as the int32 the library reads, checked and never wrapped, and the
missing values among them."""

import math

import numpy as np

INT32_MIN = -(2**31)
INT32_MAX = 2**31 - 1


def int32(value, what):
    if isinstance(value, (bool, np.bool_)) or not isinstance(value, (int, np.integer)):
        raise TypeError(f"tickdate: {what} must be an integer, not {type(value).__name__}")
    if not INT32_MIN <= value <= INT32_MAX:
        raise ValueError(f"tickdate: {what} {value} lies outside the 32-bit range -2147483648..2147483647")
    return int(value)


def is_missing(value):
    return value is None or (type(value).__name__ == "NAType" and type(value).__module__.startswith("pandas"))


def is_missing_field(value):
    """A missing value in a reading's field: also NaT, as pandas gives for
    a missing datetime, and NaN, as a float column holds one."""
    if isinstance(value, (float, np.floating)):
        return math.isnan(value)
    return is_missing(value) or (type(value).__name__ == "NaTType" and type(value).__module__.startswith("pandas"))


def for_library(array):
    """`array` as the library reads it: C order, aligned for its dtype and
    in the host's byte order. An array that is not (a view at an odd offset
    into a byte buffer, a column read from a big-endian file, a slice with
    a step) is copied once; the library is never handed one."""
    if not array.dtype.isnative:
        return array.astype(array.dtype.newbyteorder("="), order="C")
    # numpy holds a record of packed fields aligned anywhere; the library
    # reads its fields as int32.
    fields = array.dtype.fields
    alignment = max(field[0].alignment for field in fields.values()) if fields else array.dtype.alignment
    if array.flags.c_contiguous and array.ctypes.data % alignment == 0:
        return array
    return array.copy(order="C")


def check_errors(errors):
    if errors not in ("raise", "coerce"):
        raise ValueError(f"tickdate: errors must be 'raise' or 'coerce', not {errors!r}")


def _out_of_range(array):
    if array.dtype.kind == "u":
        return array > INT32_MAX
    return (array < INT32_MIN) | (array > INT32_MAX)


def position(flat_index, shape):
    """" at index ..." for an element of an array of `shape`, or nothing for
    a scalar."""
    index = np.unravel_index(flat_index, shape)
    return f" at index {index[0] if len(index) == 1 else index}" if len(shape) else ""


def outside_error(array, what, offset=0, shape=None):
    """The error for the first value of `array` outside 32 bits; `offset` and
    `shape` place a piece of a larger array in its message."""
    first = int(np.flatnonzero(_out_of_range(array))[0])
    shape = array.shape if shape is None else shape
    return outside_message(what, array.reshape(-1)[first], position(offset + first, shape))


def outside_message(what, shown, where):
    return ValueError(
        f"tickdate: {what} {shown}{where} lies outside the 32-bit range -2147483648..2147483647 "
        "(errors='coerce' makes it a missing value)"
    )


def outside_32_bits(array):
    return array.size and (array.max() > INT32_MAX or (array.dtype.kind == "i" and array.min() < INT32_MIN))


def narrowed(array, errors, what, into=None, offset=0, shape=None):
    """`array` of any integer dtype as C-ordered int32 (written into `into`
    when given), checked, never wrapped; `offset` and `shape` place a piece
    of a larger array in an error's message."""
    if array.dtype == np.int32 and into is None:
        return for_library(array)
    if outside_32_bits(array):
        if errors == "raise":
            raise outside_error(array, what, offset, shape)
        array = np.where(_out_of_range(array), -1, array)
    if into is None:
        return array.astype(np.int32, order="C")
    np.copyto(into, array, casting="unsafe")
    return into


def numbers_of_objects(array, unknown, what):
    """The numbers of an object array, as an object array of ints, with its
    missing values marked in `unknown` (and 0 in their place); a float is
    taken when whole, else kept, and the mask returned marks the finite
    ones that are not whole."""
    numbers = np.zeros(array.shape, object)
    not_whole = np.zeros(array.shape, bool)
    for index, value in np.ndenumerate(array):
        if unknown[index] or is_missing_field(value):
            unknown[index] = True
        elif isinstance(value, (bool, np.bool_)) or not isinstance(value, (int, np.integer, float, np.floating)):
            raise TypeError(
                f"tickdate: {what}s must be numbers or missing values, not {type(value).__name__} ({value!r})"
                + position(np.ravel_multi_index(index, array.shape) if array.ndim else 0, array.shape)
            )
        elif isinstance(value, (float, np.floating)) and not float(value).is_integer():
            numbers[index] = float(value)
            not_whole[index] = math.isfinite(value)
        else:
            numbers[index] = int(value)
    return numbers, not_whole


def reading_field(column, errors, what):
    """One field of readings as int32, and a mask of the readings it leaves
    unknown: where it is missing (masked, None, pandas.NA, NaT, NaN) and,
    with `errors` 'coerce', where it lies outside 32 bits or is not a whole
    number, both of which raise ValueError otherwise. A missing field is
    never given a number: carried into its neighbours, any number would
    make another reading. An integer array with nothing masked, the common
    case, is returned as it is, with no mask."""
    unknown = None
    if np.ma.isMaskedArray(column):
        unknown = np.ma.getmaskarray(column).copy()
        column = np.ma.getdata(column)
    array = np.asarray(column)
    not_whole = None
    if array.dtype.kind in "iu":
        if unknown is not None:
            array = np.where(unknown, 0, array)
        if np.can_cast(array.dtype, np.int32) or not outside_32_bits(array):
            return array, unknown
    elif array.dtype.kind in "Of":
        if unknown is None:
            unknown = np.zeros(array.shape, bool)
        array, not_whole = _numbers_of_field(array, unknown, what)
    else:
        raise TypeError(f"tickdate: {what} must be integers or whole floats, not {array.dtype}")
    return _field_in_32_bits(array, unknown, not_whole, errors, what)


def _numbers_of_field(array, unknown, what):
    """The numbers of an object or float field, 0 where missing (marked in
    `unknown`), and a mask of the finite ones that are not whole."""
    if array.dtype.kind == "O":
        return numbers_of_objects(array, unknown, what)
    unknown |= np.isnan(array)
    array = np.where(unknown, 0, array)
    return array, np.isfinite(array) & (array != np.trunc(array))


def _field_in_32_bits(array, unknown, not_whole, errors, what):
    """`array` as int32, and `unknown` with the readings whose number is not
    whole or lies outside 32 bits, each a ValueError when `errors` is
    'raise'."""
    outside = np.asarray(_out_of_range(array), bool)
    if errors == "raise" and not_whole is not None and not_whole.any():
        first = int(np.flatnonzero(not_whole)[0])
        raise ValueError(
            f"tickdate: {what} {array.reshape(-1)[first]}{position(first, array.shape)} is not a whole number "
            "(errors='coerce' makes its reading missing)"
        )
    if errors == "raise" and outside.any():
        raise outside_error(array, what)
    bad = outside if not_whole is None else outside | not_whole
    unknown = bad if unknown is None else unknown | bad
    return np.where(bad, 0, array).astype(np.int32), unknown
