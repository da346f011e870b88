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

from ._library import library_version
from ._types import (
    DST_DAYLIGHT,
    DST_END_HOUR,
    DST_NONE,
    DST_STANDARD,
    DST_START_HOUR,
    LOCAL_TIME_DTYPE,
    LOOKUP_DTYPE,
    ForeignTzWarning,
    LocalKind,
    LocalTime,
    Lookup,
    Rule,
    TzFinding,
    TzReport,
)
from ._zone import Zone

__all__ = [
    "DST_DAYLIGHT",
    "DST_END_HOUR",
    "DST_NONE",
    "DST_STANDARD",
    "DST_START_HOUR",
    "LOCAL_TIME_DTYPE",
    "LOOKUP_DTYPE",
    "ForeignTzWarning",
    "LocalKind",
    "LocalTime",
    "Lookup",
    "Rule",
    "TzFinding",
    "TzReport",
    "Zone",
    "library_version",
]

__version__ = "2.1.0"
