"""The zone: a rule with the tables the library derives from it, and its
conversions."""

import warnings

import numpy as np

from . import _library
from ._batches import checked, converted_pieces
from ._coerce import int32, is_missing
from ._foreign import check_tz, foreign_message, tz_bytes
from ._readings import reading_records
from ._types import LOCAL_TIME_DTYPE, LOOKUP_DTYPE, ForeignTzWarning, LocalKind, LocalTime, Lookup, Rule

_c = _library.library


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

    __module__ = "tickdate"
    __slots__ = ("_zone", "_pointer", "_rule")

    def __init__(self, tz=None, foreign="raise"):
        if foreign not in ("raise", "allow"):
            raise ValueError(f"tickdate: foreign must be 'raise' or 'allow', not {foreign!r}")
        self._zone = _library.CZone()
        self._pointer = _library.ctypes.pointer(self._zone)
        if isinstance(tz, Rule):
            _c.tickdate_make_zone(self._pointer, _library.ctypes.byref(tz._to_c()))
        else:
            encoded = tz_bytes(tz)
            if tz is not None and foreign == "raise":
                report = check_tz(tz)
                if report.foreign:
                    raise ValueError(foreign_message(tz, report))
                if report.findings:
                    warnings.warn(foreign_message(tz, report), ForeignTzWarning, stacklevel=2)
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
        return check_tz(tz)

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
        return converted_pieces(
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
        return converted_pieces(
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
        if is_missing(value):
            return None
        times = np.array(int32(value, "a time value"), dtype=np.int32)
        result = _library.CBrokenDownTime()
        converted = checked(
            _c.tickdate_local_times_of(
                self._pointer, times.ctypes.data, 1, _library.ctypes.addressof(result), None
            )
        )
        return LocalTime(*(getattr(result, name) for name in _library.TIME_FIELDS)) if converted else None

    # --- From local readings ------------------------------------------------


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
        records = reading_records(readings, hint, errors)
        values = np.empty(records.shape, np.int32)
        checked(_c.tickdate_times_of_local(self._pointer, records.ctypes.data, records.size, values.ctypes.data))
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
        records = reading_records(readings, None, errors)
        lookups = np.empty(records.shape, LOOKUP_DTYPE)
        checked(_c.tickdate_look_up_locals(self._pointer, records.ctypes.data, records.size, lookups.ctypes.data))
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


# doctest looks for a class's examples in the module that the class names as
# its own, the package, which does not hold the methods' globals: named here,
# they are found in this module.
__test__ = {"Zone": Zone}
