"""The value types of the package: the dtypes of the C records, the
readings, lookups and rules, and what a check of a TZ text reports."""

import dataclasses
import enum
import os
import typing

import numpy as np

from . import _library
from ._coerce import int32

# Each public class names the package as its module: pickles and help() name
# tickdate.Zone, not the private module that defines it, so a pickle loads
# whichever module of the package holds the class.

#: The C record ``tickdate_broken_down_time`` as a numpy dtype, field for
#: field: ``tm_mon`` counts from 0, ``tm_year`` from 1900, ``tm_wday`` from
#: Sunday = 0, ``tm_yday`` from 0 (unlike Python's ``time.struct_time``).
#: ``tm_isdst`` is -1 without daylight saving (:data:`DST_NONE`), else 0
#: (:data:`DST_STANDARD`, standard time), 1 (:data:`DST_START_HOUR`, the
#: first ``shift`` seconds of daylight saving), 2 (:data:`DST_DAYLIGHT`,
#: daylight time) or 3 (:data:`DST_END_HOUR`, the repeated hour, daylight
#: side). A value with no local time gets a
#: record of zeros: ``tm_mday`` 0, which no date has.
LOCAL_TIME_DTYPE = np.dtype([(name, np.int32) for name in _library.TIME_FIELDS])

#: The C record ``tickdate_local_lookup`` as a numpy dtype: ``kind`` (a
#: :class:`LocalKind` number), ``value``, ``first_pass``, ``second_pass`` and
#: ``transition``.
LOOKUP_DTYPE = np.dtype([(name, np.int32) for name in _library.LOOKUP_FIELDS])

assert LOCAL_TIME_DTYPE.itemsize == _library.ctypes.sizeof(_library.CBrokenDownTime)
assert LOOKUP_DTYPE.itemsize == _library.ctypes.sizeof(_library.CLocalLookup)

#: The values of ``tm_isdst`` in a local reading (see :data:`LOCAL_TIME_DTYPE`).
DST_NONE = -1
DST_STANDARD = 0
DST_START_HOUR = 1
DST_DAYLIGHT = 2
DST_END_HOUR = 3


class LocalKind(enum.IntEnum):
    """What a wall-clock reading is under a zone."""

    __module__ = "tickdate"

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

    __module__ = "tickdate"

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

    __module__ = "tickdate"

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

    __module__ = "tickdate"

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
                setattr(rule, field.name, int32(value, f"Rule.{field.name}"))
        return rule

    @classmethod
    def _from_c(cls, rule):
        values = {}
        for field in dataclasses.fields(cls):
            value = getattr(rule, field.name)
            values[field.name] = os.fsdecode(value) if field.name.endswith("_name") else int(value)
        return cls(**values)



class ForeignTzWarning(UserWarning):
    """A ``TZ`` text in tickdate's syntax that is read otherwise than its
    writer probably meant (see :meth:`Zone.check`)."""

    __module__ = "tickdate"


class TzFinding(typing.NamedTuple):
    """One finding of :meth:`Zone.check`: its ``kind`` ("area_location",
    "window_form", "quoted_name", "offset_beyond_day",
    "mixed_sign_offset", "daylight_offset", "utc_offset_sign",
    "wrapped_number"), the part of the text it stands at (``text``, of the
    text's type), and ``field`` and ``number`` as ``tickdate_tz_finding``
    gives them."""

    __module__ = "tickdate"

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

    __module__ = "tickdate"

    rule: Rule
    ignored: typing.Optional[typing.Union[str, bytes]]
    findings: typing.Tuple[TzFinding, ...]
    foreign: bool
    suggestion: typing.Optional[str]
    common_years: typing.Optional[typing.Tuple[int, int]]

