"""Unix time values to local dates and back, under one tickdate zone rule.

A thin layer over the batch calls of the shared library libtickdate.so.2:
every conversion is the library's own, one call for a whole array (or a
piece of it at a time), with the GIL released while it runs. A
:class:`Zone` is made from a ``TZ`` text in tickdate's syntax (or is the
built-in rule), and converts

* one value: :meth:`Zone.local_time`, :meth:`Zone.time_of_local`,
  :meth:`Zone.look_up`;
* arrays of any shape: :meth:`Zone.local_datetime64` (naive local
  ``datetime64`` wall-clock readings, in the values' unit),
  :meth:`Zone.local_fields` (the calendar fields as pandas names them, in
  a structured array of :data:`FIELDS_DTYPE`), :meth:`Zone.local_times`
  (the C records, :data:`LOCAL_TIME_DTYPE`), :meth:`Zone.times_of_local`
  (readings back to time values, with ``tz_localize``'s ``ambiguous=`` and
  ``nonexistent=``, or the command's own ``hint``) and
  :meth:`Zone.look_up_locals`. Each takes ``out=``, an array to write the
  result into.

Time values are signed 32-bit counts of seconds since 1970-01-01 00:00:00
UTC, given as integers in a ``unit`` (``'s'``, ``'ms'``, ``'us'``,
``'ns'``), as ``datetime64`` of any unit (naive ones are instants in UTC),
as a tz-aware pandas column, or as floats that hold whole numbers. A
negative one lies before 1970 and has no local time, in every form
(-2147483648, a common mark of a missing int32 value, included). A value
whose second lies outside -2147483648..2147483647 raises ``ValueError``
naming its index (``errors="coerce"`` makes it a value with no local time
instead); it is never wrapped. Booleans, strings and floats that are not
whole raise. NaT, NaN, ``None``, ``pandas.NA`` and masked elements are
missing values, which have no local time, as -1 has none.

Readings are naive ``datetime64`` or calendar fields. A reading with a
missing field (``None``, ``NaN``, ``pandas.NA``, ``NaT``, masked) is a
missing reading: it has no time value (-1), never a field guessed and
carried into the others. Fields may be floats that hold whole numbers, as
a column with NaN is; any other float raises ``ValueError``.

An array the library cannot read in place (unaligned, in the other byte
order, not C-ordered) is copied once before the call; it is never handed
over as it is. The package carries its type hints (``py.typed``).

>>> import tickdate
>>> zone = tickdate.Zone()
>>> zone.local_time(1000000000)
LocalTime(tm_sec=40, tm_min=46, tm_hour=21, tm_mday=8, tm_mon=8, tm_year=101, tm_wday=6, tm_yday=250, tm_isdst=2)
>>> zone.local_datetime64([1000000000, 0, None]).tolist()
[datetime.datetime(2001, 9, 8, 21, 46, 40), None, None]
"""

from ._fields import FIELDS_DTYPE, FRACTION_FIELDS_DTYPE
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
    "FIELDS_DTYPE",
    "FRACTION_FIELDS_DTYPE",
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
