"""Unix time values to local dates and back, under one tickdate zone rule.

A thin layer over the batch calls of the shared library libtickdate.so.2:
every conversion is the library's own, one call for a whole array, with
the GIL released while it runs. A :class:`Zone` is made from a ``TZ`` text
in tickdate's syntax (or is the built-in rule), and converts

* one value: :meth:`Zone.local_time`, :meth:`Zone.time_of_local`,
  :meth:`Zone.look_up`;
* arrays of any shape: :meth:`Zone.local_times` (the calendar fields as a
  structured array), :meth:`Zone.local_datetime64` (naive local
  ``datetime64[s]`` wall-clock readings), :meth:`Zone.times_of_local` and
  :meth:`Zone.look_up_locals` (from fields or from naive ``datetime64``).

Time values are signed 32-bit counts of seconds since 1970-01-01 00:00:00
UTC. A negative one lies before 1970 and has no local time, in every dtype
(-2147483648, a common mark of a missing int32 value, included). An integer
outside -2147483648..2147483647 raises ``ValueError`` (``errors="coerce"``
makes it a value with no local time instead); it is never wrapped. Input of another dtype than an integer one (floats, NaN
included, and booleans) raises ``TypeError``. In a sequence or an object
array, ``None`` and ``pandas.NA`` stand for a missing value, which has no
local time, as has -1.

>>> import tickdate
>>> zone = tickdate.Zone()
>>> zone.local_time(1000000000)
LocalTime(tm_sec=40, tm_min=46, tm_hour=21, tm_mday=8, tm_mon=8, tm_year=101, tm_wday=6, tm_yday=250, tm_isdst=2)
>>> zone.local_datetime64([1000000000, 0, None]).tolist()
[datetime.datetime(2001, 9, 8, 21, 46, 40), None, None]
"""

import collections.abc
import dataclasses
import datetime as _datetime
import enum
import os
import typing

import numpy as np

from . import _library
from ._library import library as _c

__all__ = [
    "LOCAL_TIME_DTYPE",
    "LOOKUP_DTYPE",
    "LocalKind",
    "LocalTime",
    "Lookup",
    "Rule",
    "Zone",
    "library_version",
]

__version__ = "2.1.0"

_INT32_MIN = -(2**31)
_INT32_MAX = 2**31 - 1

_FIELDS = ("tm_sec", "tm_min", "tm_hour", "tm_mday", "tm_mon", "tm_year", "tm_wday", "tm_yday", "tm_isdst")
# The fields that place a reading; time_of_local() ignores tm_wday and
# tm_yday and takes tm_isdst as the hint for the repeated hour.
_READING_FIELDS = ("tm_sec", "tm_min", "tm_hour", "tm_mday", "tm_mon", "tm_year")

#: The C record ``tickdate_broken_down_time`` as a numpy dtype, field for
#: field: ``tm_mon`` counts from 0, ``tm_year`` from 1900, ``tm_wday`` from
#: Sunday = 0, ``tm_yday`` from 0 (unlike Python's ``time.struct_time``).
#: ``tm_isdst`` is -1 without daylight saving, else 0 (standard time), 1
#: (the first ``shift`` seconds of daylight saving), 2 (daylight time) or 3
#: (the repeated hour, daylight side). A value with no local time gets a
#: record of zeros: ``tm_mday`` 0, which no date has.
LOCAL_TIME_DTYPE = np.dtype([(name, np.int32) for name in _FIELDS])

#: The C record ``tickdate_local_lookup`` as a numpy dtype: ``kind`` (a
#: :class:`LocalKind` number), ``value``, ``first_pass``, ``second_pass`` and
#: ``transition``.
LOOKUP_DTYPE = np.dtype([(name, np.int32) for name in ("kind", "value", "first_pass", "second_pass", "transition")])

assert LOCAL_TIME_DTYPE.itemsize == _library.ctypes.sizeof(_library.CBrokenDownTime)
assert LOOKUP_DTYPE.itemsize == _library.ctypes.sizeof(_library.CLocalLookup)

DST_NONE = -1
DST_STANDARD = 0
DST_START_HOUR = 1
DST_DAYLIGHT = 2
DST_END_HOUR = 3


class LocalKind(enum.IntEnum):
    """What a wall-clock reading is under a zone."""

    UNIQUE = 0  #: it occurs once
    SKIPPED = 1  #: the clock jumps over it when daylight saving starts
    REPEATED = 2  #: the clock shows it twice when daylight saving ends
    NONE = 3  #: it has no time value


class LocalTime(typing.NamedTuple):
    """A local reading: the fields of :data:`LOCAL_TIME_DTYPE`.

    As an input reading, fields may lie outside their ranges and carry over;
    ``tm_wday`` and ``tm_yday`` are ignored and ``tm_isdst`` is the hint for
    the repeated hour (non-zero: daylight time, the first pass).
    """

    tm_sec: int = 0
    tm_min: int = 0
    tm_hour: int = 0
    tm_mday: int = 1
    tm_mon: int = 0
    tm_year: int = 70
    tm_wday: int = 0
    tm_yday: int = 0
    tm_isdst: int = 1


class Lookup(typing.NamedTuple):
    """What a reading is, with the time values that show it.

    ``value`` is what :meth:`Zone.time_of_local` gives with a non-zero hint;
    ``first_pass`` and ``second_pass`` the values that show the reading,
    earlier first (both ``value`` unless repeated); ``transition`` the value
    at which the clock goes back over it (repeated) or jumps over it
    (skipped). -1 where there is none.
    """

    kind: LocalKind
    value: int
    first_pass: int
    second_pass: int
    transition: int


@dataclasses.dataclass(frozen=True)
class Rule:
    """A zone rule, as ``tickdate_zone_rule`` holds it.

    ``minutes_west`` of UTC for standard time; the names (``dst_name`` empty:
    no daylight saving); the start (standard time) and end (daylight time)
    of daylight saving as month (1-12), week (0: ``day`` is a day of the
    month; 1 to 4 from the first Sunday, -1 to -4 back from the last),
    day and second of the day; and the ``shift`` in seconds.

    >>> Rule()
    Rule(minutes_west=300, std_name='EST', dst_name='EDT', start_month=4, end_month=10, start_week=1, end_week=-1, start_day=0, end_day=0, start_time=3600, end_time=7200, shift=3600)
    """

    minutes_west: int = 300
    std_name: str = "EST"
    dst_name: str = "EDT"
    start_month: int = 4
    end_month: int = 10
    start_week: int = 1
    end_week: int = -1
    start_day: int = 0
    end_day: int = 0
    start_time: int = 3600
    end_time: int = 7200
    shift: int = 3600

    def _to_c(self):
        rule = _library.CZoneRule()
        for field in dataclasses.fields(self):
            value = getattr(self, field.name)
            if field.name.endswith("_name"):
                if not isinstance(value, str):
                    raise TypeError(f"tickdate: Rule.{field.name} must be a str, not {type(value).__name__}")
                encoded = os.fsencode(value)
                if len(encoded) > 3 or b"\0" in encoded:
                    raise ValueError(f"tickdate: Rule.{field.name} must be at most three bytes, not {value!r}")
                setattr(rule, field.name, encoded)
            else:
                setattr(rule, field.name, _int32(value, f"Rule.{field.name}"))
        return rule

    @classmethod
    def _from_c(cls, rule):
        values = {}
        for field in dataclasses.fields(cls):
            value = getattr(rule, field.name)
            values[field.name] = os.fsdecode(value) if field.name.endswith("_name") else int(value)
        return cls(**values)


def _int32(value, what):
    if isinstance(value, (bool, np.bool_)) or not isinstance(value, (int, np.integer)):
        raise TypeError(f"tickdate: {what} must be an integer, not {type(value).__name__}")
    if not _INT32_MIN <= value <= _INT32_MAX:
        raise ValueError(f"tickdate: {what} {value} lies outside the 32-bit range -2147483648..2147483647")
    return int(value)


def _is_missing(value):
    return value is None or (type(value).__name__ == "NAType" and type(value).__module__.startswith("pandas"))


def _check_errors(errors):
    if errors not in ("raise", "coerce"):
        raise ValueError(f"tickdate: errors must be 'raise' or 'coerce', not {errors!r}")


def _out_of_range(array):
    if array.dtype.kind == "u":
        return array > _INT32_MAX
    return (array < _INT32_MIN) | (array > _INT32_MAX)


def _outside_error(array, what, offset=0, shape=None):
    """The error for the first value of `array` outside 32 bits; `offset` and
    `shape` place a piece of a larger array in its message."""
    first = int(np.flatnonzero(_out_of_range(array))[0])
    shape = array.shape if shape is None else shape
    index = np.unravel_index(offset + first, shape)
    position = f" at index {index[0] if len(index) == 1 else index}" if len(shape) else ""
    return ValueError(
        f"tickdate: {what} {array.reshape(-1)[first]}{position} lies outside the 32-bit range "
        "-2147483648..2147483647 (errors='coerce' makes it a missing value)"
    )


def _outside_32_bits(array):
    return array.size and (array.max() > _INT32_MAX or (array.dtype.kind == "i" and array.min() < _INT32_MIN))


def _narrowed(array, errors, what, into=None, offset=0, shape=None):
    """`array` of any integer dtype as C-ordered int32 (written into `into`
    when given), checked, never wrapped; `offset` and `shape` place a piece
    of a larger array in an error's message."""
    if array.dtype == np.int32 and into is None:
        return np.ascontiguousarray(array)
    if _outside_32_bits(array):
        if errors == "raise":
            raise _outside_error(array, what, offset, shape)
        array = np.where(_out_of_range(array), -1, array)
    if into is None:
        return array.astype(np.int32, order="C")
    np.copyto(into, array, casting="unsafe")
    return into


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
        _check_errors(errors)
        return array.shape, iter([(0, np.ascontiguousarray(array).reshape(-1))])
    if array.dtype.kind in "iu" and array.dtype != np.int32 and array.size > _PIECE:
        _check_errors(errors)
        flat = array.reshape(-1)
        buffer = np.empty(_PIECE, np.int32)

        def pieces():
            for start in range(0, flat.size, _PIECE):
                piece = flat[start : start + _PIECE]
                yield start, _narrowed(piece, errors, "time value", buffer[: piece.size], start, array.shape)

        return array.shape, pieces()
    times = _as_int32(values, errors)
    return times.shape, iter([(0, times.reshape(-1))])


def _converted_pieces(values, errors, dtype, batch32, batch64):
    """A new array of `dtype` and of the shape of `values`, filled by the
    batch call of each piece of `values`; an int64 piece goes to `batch64`,
    and when some of its values have no local time, those outside 32 bits
    raise unless `errors` is 'coerce'."""
    shape, pieces = _time_value_pieces(values, errors)
    out = np.empty(shape, dtype)
    address = out.ctypes.data
    for start, times in pieces:
        batch = batch64 if times.dtype == np.int64 else batch32
        converted = _checked(batch(times.ctypes.data, times.size, address + start * out.itemsize))
        if converted < times.size and times.dtype == np.int64 and errors == "raise" and _outside_32_bits(times):
            raise _outside_error(times, "time value", 0, shape)
    return out


def _from_objects(array, errors, what):
    """An object array of Python integers and missing values as int32, -1 for
    the missing ones."""
    flat = array.ravel(order="C")
    result = np.empty(flat.shape, np.int32)
    for index, value in enumerate(flat):
        if _is_missing(value):
            result[index] = -1
            continue
        if isinstance(value, (bool, np.bool_)) or not isinstance(value, (int, np.integer)):
            raise TypeError(
                f"tickdate: {what}s must be integers or None, not {type(value).__name__} ({value!r}) at index {index}"
            )
        if _INT32_MIN <= value <= _INT32_MAX:
            result[index] = value
        elif errors == "raise":
            raise ValueError(
                f"tickdate: {what} {value} at index {index} lies outside the 32-bit range "
                "-2147483648..2147483647 (errors='coerce' makes it a missing value)"
            )
        else:
            result[index] = -1
    return result.reshape(array.shape)


def _as_int32(values, errors, what="time value"):
    _check_errors(errors)
    array = np.asarray(values)
    if array.size == 0 and not isinstance(values, np.ndarray):
        return np.zeros(array.shape, np.int32)
    if array.dtype.kind in "iu":
        return _narrowed(array, errors, what)
    if array.dtype.kind == "O":
        return _from_objects(array, errors, what)
    raise TypeError(
        f"tickdate: {what}s must have an integer dtype, not {array.dtype}"
        + (" (a float column with NaN: convert it to pandas' 'Int64' first)" if array.dtype.kind == "f" else "")
    )


def _checked(converted):
    if converted == _library.BATCH_REFUSED:
        raise RuntimeError("tickdate: the library refused a batch")
    return converted


def _scalar_or_array(array):
    return array[()] if array.ndim == 0 else array


class Zone:
    """A zone rule with the tables the library derives from it.

    ``Zone()`` is the built-in rule; ``Zone(tz)`` reads a ``TZ`` text (``str``
    or ``bytes``) in tickdate's own syntax, as the tickdate command does,
    never failing (what it cannot read it leaves out); ``Zone(rule)`` takes
    a :class:`Rule`. A zone is immutable, may be shared between threads, and
    pickles as its rule.

    >>> zone = Zone("CET-1CES,3,-1,0,7200,10,-1,0,10800,3600")
    >>> zone.rule.minutes_west, zone.rule.dst_name
    (-60, 'CES')
    >>> import pickle
    >>> pickle.loads(pickle.dumps(zone)) == zone
    True
    """

    __slots__ = ("_zone", "_pointer", "_rule")

    def __init__(self, tz=None):
        self._zone = _library.CZone()
        self._pointer = _library.ctypes.pointer(self._zone)
        if isinstance(tz, Rule):
            _c.tickdate_make_zone(self._pointer, _library.ctypes.byref(tz._to_c()))
        else:
            if isinstance(tz, str):
                tz = os.fsencode(tz)
            elif tz is not None and not isinstance(tz, bytes):
                raise TypeError(f"tickdate: a zone is made from a TZ text, a Rule or None, not {type(tz).__name__}")
            if tz is not None and b"\0" in tz:
                raise ValueError("tickdate: a TZ text holds no NUL byte")
            _c.tickdate_zone_from_tz(self._pointer, tz)
        self._rule = Rule._from_c(_c.tickdate_zone_rule_of(self._pointer))

    @property
    def rule(self):
        """The zone's :class:`Rule`, as the library holds it."""
        return self._rule

    @property
    def daylight_flag(self):
        """1 when the zone has daylight saving, else 0."""
        return int(_c.tickdate_zone_daylight_flag(self._pointer))

    @property
    def offset_seconds(self):
        """The standard-time offset in seconds west of UTC that the conversions use."""
        return int(_c.tickdate_zone_offset_seconds(self._pointer))

    def __reduce__(self):
        return (Zone, (self._rule,))

    def __eq__(self, other):
        return isinstance(other, Zone) and self._rule == other._rule

    def __hash__(self):
        return hash(self._rule)

    def __repr__(self):
        return f"tickdate.Zone({self._rule!r})"

    # --- From time values -------------------------------------------------

    def local_times(self, values, errors="raise"):
        """The local readings of `values` (an integer array of any shape, or
        a sequence), as a structured array of :data:`LOCAL_TIME_DTYPE` of the
        same shape; a value with no local time gets a record of zeros.

        >>> zone = Zone()
        >>> times = zone.local_times([1049608799, 1049608800, 17999])
        >>> times["tm_hour"], times["tm_isdst"], times["tm_mday"]
        (array([0, 2, 0], dtype=int32), array([0, 1, 0], dtype=int32), array([6, 6, 0], dtype=int32))
        """
        return _converted_pieces(
            values,
            errors,
            LOCAL_TIME_DTYPE,
            lambda times, count, out: _c.tickdate_local_times_of(self._pointer, times, count, out, None),
            lambda times, count, out: _c.tickdate_local_times_of_int64(self._pointer, times, count, out, None),
        )

    def local_datetime64(self, values, errors="raise"):
        """The local wall-clock readings of `values` as naive ``datetime64[s]``
        of the same shape, NaT for a value with no local time.

        >>> Zone("UTC0").local_datetime64(np.array([[0, 86400]], dtype=np.int64))
        array([['1970-01-01T00:00:00', '1970-01-02T00:00:00']],
              dtype='datetime64[s]')
        """
        return _converted_pieces(
            values,
            errors,
            "datetime64[s]",
            lambda times, count, out: _c.tickdate_wall_seconds_of(self._pointer, times, count, out, None),
            lambda times, count, out: _c.tickdate_wall_seconds_of_int64(self._pointer, times, count, out, None),
        )

    def local_time(self, value):
        """The :class:`LocalTime` of one time value, or None when it has none
        (and for None).

        >>> print(Zone().local_time(17999))
        None
        """
        if _is_missing(value):
            return None
        times = np.array(_int32(value, "a time value"), dtype=np.int32)
        result = _library.CBrokenDownTime()
        converted = _checked(
            _c.tickdate_local_times_of(
                self._pointer, times.ctypes.data, 1, _library.ctypes.addressof(result), None
            )
        )
        return LocalTime(*(getattr(result, name) for name in _FIELDS)) if converted else None

    # --- From local readings ------------------------------------------------

    def _readings(self, readings, hint, errors):
        """`readings` as a C-ordered array of LOCAL_TIME_DTYPE, with the hint."""
        _check_errors(errors)
        if isinstance(readings, _datetime.datetime):
            if readings.tzinfo is not None:
                raise ValueError("tickdate: a reading is a naive datetime, with no tzinfo")
            readings = np.datetime64(readings.replace(microsecond=0), "s")
        elif isinstance(readings, LocalTime):
            readings = readings._asdict()
        # A mapping of fields: a dict, or a DataFrame's columns.
        if isinstance(readings, collections.abc.Mapping) or hasattr(readings, "columns"):
            columns = {name: np.asarray(readings[name]) for name in readings.keys() if name in _FIELDS}
            missing = [name for name in _READING_FIELDS if name not in columns]
            if missing:
                raise ValueError(f"tickdate: a reading needs the fields {', '.join(missing)}")
            shape = np.broadcast_shapes(*(column.shape for column in columns.values()))
            records = np.zeros(shape, LOCAL_TIME_DTYPE)
            records["tm_isdst"] = 1
            for name, column in columns.items():
                records[name] = _as_int32(column, errors, "reading's " + name)
        else:
            readings = np.asarray(readings)
            if readings.dtype.kind == "M":
                records = _records_of_datetime64(readings)
            elif readings.dtype.names is not None:
                if readings.dtype == LOCAL_TIME_DTYPE and hint is None:
                    return np.ascontiguousarray(readings)
                missing = [name for name in _READING_FIELDS if name not in readings.dtype.names]
                if missing:
                    raise ValueError(f"tickdate: a reading needs the fields {', '.join(missing)}")
                records = np.zeros(readings.shape, LOCAL_TIME_DTYPE)
                records["tm_isdst"] = 1
                for name in _FIELDS:
                    if name in readings.dtype.names:
                        records[name] = _as_int32(readings[name], errors, "reading's " + name)
            else:
                raise TypeError(
                    "tickdate: readings are naive datetime64, a structured array or a mapping of tm_ fields, "
                    f"not {readings.dtype}"
                )
        if hint is not None:
            hint = np.asarray(hint)
            if hint.dtype.kind not in "biu":
                raise TypeError(f"tickdate: a hint is an integer or a bool, not {hint.dtype}")
            records["tm_isdst"] = np.broadcast_to(hint != 0, records.shape)
        return records

    def times_of_local(self, readings, hint=None, errors="raise"):
        """The time values of wall-clock readings, as int32 of their shape, -1
        for a reading that has none (outside 1970..2037, before the clock's
        first reading, or NaT).

        `readings` are naive ``datetime64`` of any unit (whole seconds are
        taken, rounding down; outside 1970..2037 and NaT there is no time
        value, never an error), a structured array with the ``tm_`` fields of
        :data:`LOCAL_TIME_DTYPE` (``tm_isdst``, when present, is each one's
        hint; fields may lie outside their ranges and carry over), or a
        mapping (a dict, a DataFrame) of such fields as arrays that
        broadcast together. `hint`, a scalar or an array that broadcasts to
        the readings, says how to read the repeated hour: non-zero (the
        default) daylight time, the first pass; zero standard time. A
        reading in the skipped hour is read as standard time.

        >>> zone = Zone()
        >>> zone.times_of_local(np.array(["2003-10-26T01:30", "2003-10-26T01:30"], "M8[m]"), hint=[1, 0])
        array([1067146200, 1067149800], dtype=int32)
        """
        records = self._readings(readings, hint, errors)
        values = np.empty(records.shape, np.int32)
        _checked(_c.tickdate_times_of_local(self._pointer, records.ctypes.data, records.size, values.ctypes.data))
        return values

    def time_of_local(self, reading, hint=None):
        """The time value of one reading (a naive ``datetime.datetime``, a
        :class:`LocalTime`, a ``datetime64`` or a mapping of ``tm_`` fields),
        or None when it has none; `hint` as for :meth:`times_of_local`.

        >>> import datetime
        >>> Zone().time_of_local(datetime.datetime(2001, 9, 8, 21, 46, 40))
        1000000000
        """
        value = int(self.times_of_local(reading, hint)[()])
        return None if value == -1 else value

    def look_up_locals(self, readings, errors="raise"):
        """What each reading is (see :meth:`look_up`), as a structured array
        of :data:`LOOKUP_DTYPE`; readings as for :meth:`times_of_local`, whose
        hints are ignored here."""
        records = self._readings(readings, None, errors)
        lookups = np.empty(records.shape, LOOKUP_DTYPE)
        _checked(_c.tickdate_look_up_locals(self._pointer, records.ctypes.data, records.size, lookups.ctypes.data))
        return lookups

    def look_up(self, reading):
        """The :class:`Lookup` of one reading: unique, skipped or repeated, with
        the time values that show it, as the clock decides.

        >>> import datetime
        >>> Zone().look_up(datetime.datetime(2003, 10, 26, 1, 30))
        Lookup(kind=<LocalKind.REPEATED: 2>, value=1067146200, first_pass=1067146200, second_pass=1067149800, transition=1067148000)
        """
        lookup = self.look_up_locals(reading)[()]
        return Lookup(LocalKind(int(lookup["kind"])), *(int(lookup[name]) for name in LOOKUP_DTYPE.names[1:]))


def _records_of_datetime64(readings):
    """Naive datetime64 readings as calendar fields, which the library's own
    calendar gives: those of the same seconds under UTC. A reading outside
    1970-01-01 00:00:00 to 2038-01-19 03:14:07, or NaT, has no time value
    under any zone, and gets fields that have none."""
    seconds = readings.astype("datetime64[s]").view(np.int64)
    inside = (seconds >= 0) & (seconds <= _INT32_MAX)
    records = _UTC.local_times(np.where(inside, seconds, -1).astype(np.int32))
    records["tm_isdst"] = 1
    return records


_UTC = Zone("UTC0")


def library_version():
    """The version of the libtickdate.so.2 loaded, such as ``"2.1.0"``."""
    return _library.version
