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
local time, as has -1, and so does a masked element of a masked array.

Readings are naive ``datetime64`` or calendar fields. A reading with a
missing field (``None``, ``NaN``, ``pandas.NA``, ``NaT``, masked) is a
missing reading: it has no time value (-1), never a field guessed and
carried into the others. Fields may be floats that hold whole numbers, as
a column with NaN is; any other float raises ``ValueError``.

An array the library cannot read in place (unaligned, in the other byte
order, not C-ordered) is copied once before the call; it is never handed
over as it is.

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
import math
import os
import typing
import warnings

import numpy as np

from . import _library
from ._library import library as _c

__all__ = [
    "LOCAL_TIME_DTYPE",
    "LOOKUP_DTYPE",
    "LocalKind",
    "LocalTime",
    "Lookup",
    "ForeignTzWarning",
    "Rule",
    "TzFinding",
    "TzReport",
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


# --- Values written for other programs -----------------------------------

# The kinds of finding that only another program's TZ syntax has: a zone
# name, an M/J window, a quoted or four-letter name, an offset after the
# daylight name, and an offset of UTC or GMT with a sign, which other
# programs count east. The others (an offset beyond a day, "-5:30" read
# with each part's own sign, a number past 32 bits) are tickdate's syntax
# read in a way that is easily not meant.
_PLAINLY_FOREIGN = frozenset(
    ("area_location", "window_form", "quoted_name", "long_name", "daylight_offset", "utc_offset_sign")
)


class ForeignTzWarning(UserWarning):
    """A ``TZ`` text in tickdate's syntax that is read otherwise than its
    writer probably meant (see :meth:`Zone.check`)."""


class TzFinding(typing.NamedTuple):
    """One finding of :meth:`Zone.check`: its ``kind`` ("area_location",
    "window_form", "quoted_name", "offset_beyond_day",
    "mixed_sign_offset", "daylight_offset", "utc_offset_sign",
    "wrapped_number"), the part of the text it stands at (``text``, of the
    text's type), and ``field`` and ``number`` as ``tickdate_tz_finding``
    gives them."""

    kind: str
    text: typing.Union[str, bytes]
    field: int
    number: int


@dataclasses.dataclass(frozen=True)
class TzReport:
    """What :meth:`Zone.check` found in a ``TZ`` text.

    ``rule`` is the :class:`Rule` that tickdate reads from it, whatever was
    found; ``ignored`` the part of the text that the reading ignored (a
    value of one or two bytes, or a window that fails), or ``None``;
    ``findings`` the marks of other programs' syntax and the numbers that do
    not read as written; ``foreign`` whether any of them is plainly another
    program's syntax, which :class:`Zone` refuses; ``suggestion`` the value
    in tickdate's syntax that was probably meant, or ``None``;
    ``common_years`` for a zone name with a common rule, the years in which
    the suggestion gives that zone's local time.
    """

    rule: Rule
    ignored: typing.Optional[typing.Union[str, bytes]]
    findings: typing.Tuple[TzFinding, ...]
    foreign: bool
    suggestion: typing.Optional[str]
    common_years: typing.Optional[typing.Tuple[int, int]]


def _tz_bytes(tz):
    if isinstance(tz, str):
        tz = os.fsencode(tz)
    elif tz is not None and not isinstance(tz, bytes):
        raise TypeError(f"tickdate: a zone is made from a TZ text, a Rule or None, not {type(tz).__name__}")
    if tz is not None and b"\0" in tz:
        raise ValueError("tickdate: a TZ text holds no NUL byte")
    return tz


def _check_tz(text):
    encoded = _tz_bytes(text)
    report = _library.CTzReport()
    _c.tickdate_check_tz_value(encoded, _library.ctypes.byref(report))

    def part(at, length):
        piece = encoded[at : at + length]
        return os.fsdecode(piece) if isinstance(text, str) else piece

    findings = tuple(
        TzFinding(
            _c.tickdate_foreign_kind_name(finding.kind).decode("ascii"),
            part(finding.at, finding.length),
            int(finding.field),
            int(finding.number),
        )
        for finding in report.findings[: report.count]
    )
    return TzReport(
        rule=Rule._from_c(report.reading.rule),
        ignored=part(report.ignored_at, report.ignored_length) if report.ignored_length else None,
        findings=findings,
        foreign=any(finding.kind in _PLAINLY_FOREIGN for finding in findings),
        suggestion=report.suggestion.decode("ascii") or None,
        common_years=(int(report.common_first_year), int(report.common_last_year)) if report.common_first_year else None,
    )


def _foreign_message(text, report):
    kinds = ", ".join(dict.fromkeys(finding.kind for finding in report.findings))
    meant = f"probably meant: {report.suggestion!r}" if report.suggestion else "no tickdate spelling follows from it"
    return f"tickdate: {text!r} looks written for another program's TZ syntax ({kinds}), which tickdate reads otherwise; {meant}"


def _int32(value, what):
    if isinstance(value, (bool, np.bool_)) or not isinstance(value, (int, np.integer)):
        raise TypeError(f"tickdate: {what} must be an integer, not {type(value).__name__}")
    if not _INT32_MIN <= value <= _INT32_MAX:
        raise ValueError(f"tickdate: {what} {value} lies outside the 32-bit range -2147483648..2147483647")
    return int(value)


def _is_missing(value):
    return value is None or (type(value).__name__ == "NAType" and type(value).__module__.startswith("pandas"))


def _is_missing_field(value):
    """A missing value in a reading's field: also NaT, as pandas gives for
    a missing datetime, and NaN, as a float column holds one."""
    if isinstance(value, (float, np.floating)):
        return math.isnan(value)
    return _is_missing(value) or (type(value).__name__ == "NaTType" and type(value).__module__.startswith("pandas"))


def _for_library(array):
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


def _check_errors(errors):
    if errors not in ("raise", "coerce"):
        raise ValueError(f"tickdate: errors must be 'raise' or 'coerce', not {errors!r}")


def _out_of_range(array):
    if array.dtype.kind == "u":
        return array > _INT32_MAX
    return (array < _INT32_MIN) | (array > _INT32_MAX)


def _position(flat_index, shape):
    """" at index ..." for an element of an array of `shape`, or nothing for
    a scalar."""
    index = np.unravel_index(flat_index, shape)
    return f" at index {index[0] if len(index) == 1 else index}" if len(shape) else ""


def _outside_error(array, what, offset=0, shape=None):
    """The error for the first value of `array` outside 32 bits; `offset` and
    `shape` place a piece of a larger array in its message."""
    first = int(np.flatnonzero(_out_of_range(array))[0])
    shape = array.shape if shape is None else shape
    return ValueError(
        f"tickdate: {what} {array.reshape(-1)[first]}{_position(offset + first, shape)} lies outside the 32-bit "
        "range -2147483648..2147483647 (errors='coerce' makes it a missing value)"
    )


def _outside_32_bits(array):
    return array.size and (array.max() > _INT32_MAX or (array.dtype.kind == "i" and array.min() < _INT32_MIN))


def _narrowed(array, errors, what, into=None, offset=0, shape=None):
    """`array` of any integer dtype as C-ordered int32 (written into `into`
    when given), checked, never wrapped; `offset` and `shape` place a piece
    of a larger array in an error's message."""
    if array.dtype == np.int32 and into is None:
        return _for_library(array)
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
        return array.shape, iter([(0, _for_library(array).reshape(-1))])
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


def _converted_pieces(values, errors, dtype, none, batch32, batch64):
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
        converted = _checked(batch(times.ctypes.data, times.size, address + start * out.itemsize))
        if converted < times.size and times.dtype == np.int64 and errors == "raise" and _outside_32_bits(times):
            raise _outside_error(times, "time value", 0, shape)
    if masked is not None:
        out[masked] = none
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


def _numbers_of_objects(array, unknown, what):
    """The numbers of an object array, as an object array of ints, with its
    missing values marked in `unknown` (and 0 in their place); a float is
    taken when whole, else kept, and the mask returned marks the finite
    ones that are not whole."""
    numbers = np.zeros(array.shape, object)
    not_whole = np.zeros(array.shape, bool)
    for index, value in np.ndenumerate(array):
        if unknown[index] or _is_missing_field(value):
            unknown[index] = True
        elif isinstance(value, (bool, np.bool_)) or not isinstance(value, (int, np.integer, float, np.floating)):
            raise TypeError(
                f"tickdate: {what}s must be numbers or missing values, not {type(value).__name__} ({value!r})"
                + _position(np.ravel_multi_index(index, array.shape) if array.ndim else 0, array.shape)
            )
        elif isinstance(value, (float, np.floating)) and not float(value).is_integer():
            numbers[index] = float(value)
            not_whole[index] = math.isfinite(value)
        else:
            numbers[index] = int(value)
    return numbers, not_whole


def _reading_field(column, errors, what):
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
        if np.can_cast(array.dtype, np.int32) or not _outside_32_bits(array):
            return array, unknown
    elif array.dtype.kind in "Of":
        if unknown is None:
            unknown = np.zeros(array.shape, bool)
        if array.dtype.kind == "O":
            array, not_whole = _numbers_of_objects(array, unknown, what)
        else:
            unknown |= np.isnan(array)
            array = np.where(unknown, 0, array)
            not_whole = np.isfinite(array) & (array != np.trunc(array))
    else:
        raise TypeError(f"tickdate: {what} must be integers or whole floats, not {array.dtype}")
    outside = np.asarray(_out_of_range(array), bool)
    if errors == "raise" and not_whole is not None and not_whole.any():
        first = int(np.flatnonzero(not_whole)[0])
        raise ValueError(
            f"tickdate: {what} {array.reshape(-1)[first]}{_position(first, array.shape)} is not a whole number "
            "(errors='coerce' makes its reading missing)"
        )
    if errors == "raise" and outside.any():
        raise _outside_error(array, what)
    bad = outside if not_whole is None else outside | not_whole
    unknown = bad if unknown is None else unknown | bad
    return np.where(bad, 0, array).astype(np.int32), unknown


def _checked(converted):
    if converted == _library.BATCH_REFUSED:
        raise RuntimeError("tickdate: the library refused a batch")
    return converted


def _scalar_or_array(array):
    return array[()] if array.ndim == 0 else array


class Zone:
    """A zone rule with the tables the library derives from it.

    ``Zone()`` is the built-in rule; ``Zone(tz)`` reads a ``TZ`` text (``str``
    or ``bytes``) in tickdate's own syntax, as the tickdate command does
    (what it cannot read it leaves out); ``Zone(rule)`` takes a
    :class:`Rule`. A zone is immutable, may be shared between threads, and
    pickles as its rule.

    A text that is plainly written for another program (a zone name such as
    ``"Europe/Berlin"`` or ``":/etc/localtime"``, an ``M``/``J`` window, a
    ``<quoted>`` or four-letter name, an offset after the daylight name, or
    ``"UTC-5"``, which other programs count east) raises ``ValueError``
    naming what was found and the value probably meant, since tickdate
    would read it into a plausible and wrong rule. A text in tickdate's
    syntax that reads otherwise than it seems (an offset beyond a day, the
    minutes of ``"-5:30"`` counted west, a number past 32 bits) gives a
    :class:`ForeignTzWarning`. With ``foreign="allow"`` the text is read as
    the command reads it, without either; :meth:`check` tells what it finds.

    >>> Zone("Europe/Berlin")
    Traceback (most recent call last):
    ...
    ValueError: tickdate: 'Europe/Berlin' looks written for another program's TZ syntax (area_location), which tickdate reads otherwise; probably meant: 'CET-1CES,3,-1,0,7200,10,-1,0,10800,3600'
    >>> Zone("Europe/Berlin", foreign="allow").rule.std_name
    'Eur'

    >>> zone = Zone("CET-1CES,3,-1,0,7200,10,-1,0,10800,3600")
    >>> zone.rule.minutes_west, zone.rule.dst_name
    (-60, 'CES')
    >>> import pickle
    >>> pickle.loads(pickle.dumps(zone)) == zone
    True
    """

    __slots__ = ("_zone", "_pointer", "_rule")

    def __init__(self, tz=None, foreign="raise"):
        if foreign not in ("raise", "allow"):
            raise ValueError(f"tickdate: foreign must be 'raise' or 'allow', not {foreign!r}")
        self._zone = _library.CZone()
        self._pointer = _library.ctypes.pointer(self._zone)
        if isinstance(tz, Rule):
            _c.tickdate_make_zone(self._pointer, _library.ctypes.byref(tz._to_c()))
        else:
            encoded = _tz_bytes(tz)
            if tz is not None and foreign == "raise":
                report = _check_tz(tz)
                if report.foreign:
                    raise ValueError(_foreign_message(tz, report))
                if report.findings:
                    warnings.warn(_foreign_message(tz, report), ForeignTzWarning, stacklevel=2)
            _c.tickdate_zone_from_tz(self._pointer, encoded)
        self._rule = Rule._from_c(_c.tickdate_zone_rule_of(self._pointer))

    @staticmethod
    def check(tz):
        """What tickdate makes of the ``TZ`` text `tz` (``str`` or ``bytes``,
        ``None``: not set), as a :class:`TzReport`: the rule read, the part
        ignored, the marks of other programs' syntax and the numbers that do
        not read as written, and the value probably meant.

        >>> report = Zone.check("America/New_York")
        >>> report.foreign, [finding.kind for finding in report.findings], report.suggestion
        (True, ['area_location'], 'EST5EDT,3,2,0,7200,11,1,0,7200,3600')
        >>> Zone.check("EST4294967296").findings
        (TzFinding(kind='wrapped_number', text='4294967296', field=0, number=0),)
        >>> Zone.check("EST5EDT").findings
        ()
        """
        return _check_tz(tz)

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
            np.zeros((), LOCAL_TIME_DTYPE),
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
            np.datetime64("NaT"),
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
        """`readings` as an array of LOCAL_TIME_DTYPE as the library reads it,
        with the hint. A reading with a missing field gets fields that have
        no time value: tm_wday and tm_yday, which place nothing, excepted,
        and tm_isdst when `hint` takes its place."""
        _check_errors(errors)
        if _is_missing(readings):
            readings = np.datetime64("NaT", "s")
        elif isinstance(readings, _datetime.datetime):
            if _is_missing_field(readings):
                readings = np.datetime64("NaT", "s")
            elif readings.tzinfo is not None:
                raise ValueError("tickdate: a reading is a naive datetime, with no tzinfo")
            else:
                readings = np.datetime64(readings.replace(microsecond=0), "s")
        elif isinstance(readings, LocalTime):
            readings = readings._asdict()
        placing = _READING_FIELDS + (("tm_isdst",) if hint is None else ())
        # A mapping of fields: a dict, or a DataFrame's columns.
        if isinstance(readings, collections.abc.Mapping) or hasattr(readings, "columns"):
            columns = {name: readings[name] for name in readings.keys() if name in _FIELDS}
            missing = [name for name in _READING_FIELDS if name not in columns]
            if missing:
                raise ValueError(f"tickdate: a reading needs the fields {', '.join(missing)}")
        else:
            if not np.ma.isMaskedArray(readings):
                readings = np.asarray(readings)
            if readings.dtype.kind == "M":
                return self._with_hint(_records_of_datetime64(np.ma.filled(readings, np.datetime64("NaT"))), hint)
            if readings.dtype.names is None:
                raise TypeError(
                    "tickdate: readings are naive datetime64, a structured array or a mapping of tm_ fields, "
                    f"not {readings.dtype}"
                )
            if readings.dtype == LOCAL_TIME_DTYPE and hint is None and not np.ma.isMaskedArray(readings):
                return _for_library(readings)
            missing = [name for name in _READING_FIELDS if name not in readings.dtype.names]
            if missing:
                raise ValueError(f"tickdate: a reading needs the fields {', '.join(missing)}")
            columns = {name: readings[name] for name in _FIELDS if name in readings.dtype.names}
        shape = np.broadcast_shapes(*(np.shape(column) for column in columns.values()))
        records = np.zeros(shape, LOCAL_TIME_DTYPE)
        records["tm_isdst"] = 1
        unknown = None
        for name, column in columns.items():
            records[name], unknown_here = _reading_field(column, errors, "reading's " + name)
            if name in placing and unknown_here is not None and unknown_here.any():
                unknown = np.broadcast_to(unknown_here, shape) if unknown is None else unknown | unknown_here
        records = self._with_hint(records, hint)
        if unknown is not None:
            records[unknown] = _NO_TIME_VALUE
        return records

    @staticmethod
    def _with_hint(records, hint):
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
        taken, rounding down; outside 1970..2037, however far out, and NaT
        there is no time value, never an error), a structured array with the
        ``tm_`` fields of :data:`LOCAL_TIME_DTYPE` (``tm_isdst``, when
        present, is each one's hint; fields may lie outside their ranges and
        carry over), or a mapping (a dict, a DataFrame) of such fields as
        arrays that broadcast together. A field is an integer, a float that
        holds one, or missing (``None``, ``NaN``, ``pandas.NA``, ``NaT``,
        masked): a reading with a missing field has no time value, nor has
        one with a field that is not a whole number or lies outside 32 bits
        when `errors` is 'coerce' (else ``ValueError``). ``tm_wday`` and
        ``tm_yday`` are ignored, and ``tm_isdst`` where `hint` is given.
        `hint`, a scalar or an array that broadcasts to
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
        or None when it has none (and for a missing reading: None,
        ``pandas.NA``, ``NaT``); `hint` as for :meth:`times_of_local`.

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
    if np.datetime_data(readings.dtype) != ("s", 1) and np.can_cast(readings.dtype, "M8[s]", casting="safe"):
        # A unit of more than a second: numpy's cast to seconds multiplies and
        # wraps without a word (2^47 days would land in 1970), so the bounds
        # are compared in the readings' own unit, and only readings inside
        # them are cast.
        first, last = (np.datetime64(bound, "s").astype(readings.dtype) for bound in (0, _INT32_MAX))
        inside = (readings >= first) & (readings <= last)
        seconds = np.where(inside, readings, first).astype("datetime64[s]").view(np.int64)
    else:
        # Seconds, or a finer unit. numpy's cast rounds a reading before 1970
        # down by a sum that wraps near the int64 minimum (a picosecond
        # reading there lands in 1970), and casts no attoseconds at all; so
        # the readings before 1970 are left out, and the others divided here.
        raw = readings.view(np.int64)
        unit, count = np.datetime_data(readings.dtype)
        per_second = _UNITS_PER_SECOND[unit]
        common = math.gcd(count, per_second)
        numerator, denominator = count // common, per_second // common
        whole, part = np.divmod(np.maximum(raw, 0), denominator)
        whole = np.minimum(whole, _INT32_MAX // numerator + 1)
        if numerator * denominator > np.iinfo(np.int64).max:
            part = (part.astype(object) * numerator // denominator).astype(np.int64)
        else:
            part = part * numerator // denominator
        seconds = whole * numerator + part
        inside = (raw >= 0) & (seconds <= _INT32_MAX)
    records = _UTC.local_times(np.where(inside, seconds, -1).astype(np.int32))
    records[~inside] = _NO_TIME_VALUE
    records["tm_isdst"] = 1
    return records


#: How many of each unit of a second or less make a second.
_UNITS_PER_SECOND = {"s": 1, "ms": 10**3, "us": 10**6, "ns": 10**9, "ps": 10**12, "fs": 10**15, "as": 10**18}


#: The fields of a reading that has no time value under any zone: the year
#: 1900, outside the years a reading converts in.
_NO_TIME_VALUE = np.zeros((), LOCAL_TIME_DTYPE)


_UTC = Zone("UTC0")


def library_version():
    """The version of the libtickdate.so.2 loaded, such as ``"2.1.0"``."""
    return _library.version
