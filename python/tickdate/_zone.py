"""The zone: a rule with the tables the library derives from it, and its
conversions."""

import datetime
import typing
import warnings

import numpy as np
from numpy.typing import ArrayLike

from . import _fields, _library
from ._batches import checked, converted_pieces, result_array, wall_readings
from ._coerce import check_errors, int32, is_missing
from ._foreign import check_tz, foreign_message, tz_bytes
from ._policies import checked_policies, chosen_values, reading_words
from ._readings import carries_hints, moved_seconds, readings_shown, record_pieces, subset_records, wall_counts
from ._types import LOCAL_TIME_DTYPE, LOOKUP_DTYPE, ForeignTzWarning, LocalKind, LocalTime, Lookup, Rule, TzReport
from ._values import time_values

Unit = typing.Optional[str]
Out = typing.Optional[np.ndarray]
Ambiguous = typing.Union[str, ArrayLike, None]
Nonexistent = typing.Union[str, datetime.timedelta, np.timedelta64, None]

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

    def __init__(self, tz: typing.Union[str, bytes, Rule, None] = None, foreign: str = "raise") -> None:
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
    def check(tz: typing.Union[str, bytes, None]) -> TzReport:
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
    def rule(self) -> Rule:
        """The zone's :class:`Rule`, as the library holds it.

        >>> Zone("UTC0").rule.dst_name
        ''
        """
        return self._rule

    @property
    def daylight_flag(self) -> int:
        """1 when the zone has daylight saving, else 0.

        >>> Zone().daylight_flag, Zone("UTC0").daylight_flag
        (1, 0)
        """
        return int(_c.tickdate_zone_daylight_flag(self._pointer))

    @property
    def offset_seconds(self) -> int:
        """The standard-time offset in seconds west of UTC that the conversions use.

        >>> Zone("CET-1").offset_seconds
        -3600
        """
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

    def local_times(
        self, values: ArrayLike, errors: str = "raise", *, unit: Unit = None, out: Out = None
    ) -> np.ndarray:
        """The local readings of `values` as a structured array of
        :data:`LOCAL_TIME_DTYPE` of the same shape: the C record field for
        field (``tm_year`` from 1900, ``tm_mon`` from 0, ``tm_wday`` from
        Sunday, ``tm_yday`` from 0; :meth:`local_fields` counts as pandas
        does). A value with no local time gets a record of zeros.

        `values` are time values in any of the forms :meth:`local_datetime64`
        takes; `out`, when given, is the array of that dtype and shape the
        records are written into, and is returned.

        >>> zone = Zone()
        >>> times = zone.local_times([1049608799, 1049608800, 17999])
        >>> times["tm_hour"], times["tm_isdst"], times["tm_mday"]
        (array([0, 2, 0], dtype=int32), array([0, 1, 0], dtype=int32), array([6, 6, 0], dtype=int32))
        """
        return converted_pieces(
            time_values(values, unit, errors),
            errors,
            LOCAL_TIME_DTYPE,
            np.zeros((), LOCAL_TIME_DTYPE),
            lambda times, count, out: _c.tickdate_local_times_of(self._pointer, times, count, out, None),
            lambda times, count, out: _c.tickdate_local_times_of_int64(self._pointer, times, count, out, None),
            out,
        )

    def local_datetime64(
        self, values: ArrayLike, errors: str = "raise", *, unit: Unit = None, out: Out = None
    ) -> np.ndarray:
        """The local wall-clock readings of `values` as naive ``datetime64`` of
        the same shape, NaT for a value with no local time (and a missing one).

        `values` are integers (of any dtype and shape, or a sequence) counted
        in `unit`, ``'s'`` (the default), ``'ms'``, ``'us'`` or ``'ns'``;
        ``datetime64`` of any unit, naive ones being instants in UTC (as
        pandas' ``tz_localize('UTC')`` reads them); a tz-aware pandas column,
        taken through its UTC instants; or floats that hold whole numbers.
        NaT, NaN, ``None``, ``pandas.NA`` and masked elements are missing.
        The result keeps the unit (``datetime64[s]`` for integers in seconds
        and for units longer than a second) and the part of a second below
        it. A value whose second lies outside -2147483648..2147483647 raises
        ``ValueError`` naming its index (``errors="coerce"``: it has no local
        time); `out` is an array of the result's dtype and shape to write
        into, and is returned.

        >>> Zone("UTC0").local_datetime64(np.array([[0, 86400]], dtype=np.int64))
        array([['1970-01-01T00:00:00', '1970-01-02T00:00:00']],
              dtype='datetime64[s]')
        >>> Zone().local_datetime64(np.array(["2001-09-09T01:46:40.25", "NaT"], "M8[ms]"))
        array(['2001-09-08T21:46:40.250',                     'NaT'],
              dtype='datetime64[ms]')
        """
        return wall_readings(
            time_values(values, unit, errors),
            errors,
            lambda times, count, out: _c.tickdate_wall_seconds_of(self._pointer, times, count, out, None),
            lambda times, count, out: _c.tickdate_wall_seconds_of_int64(self._pointer, times, count, out, None),
            lambda counts, count, unit, out: _c.tickdate_wall_times_of_units(self._pointer, counts, count, unit, out),
            out,
        )

    def local_fields(
        self, values: ArrayLike, errors: str = "raise", *, unit: Unit = None, out: Out = None
    ) -> np.ndarray:
        """The calendar fields of the local readings of `values` (in any of the
        forms :meth:`local_datetime64` takes), as pandas names and counts
        them, in a structured array of the same shape: ``year`` (in full),
        ``month`` (1-12), ``day``, ``hour``, ``minute``, ``second``, then,
        for values with a unit below the second, ``microsecond`` (0-999999)
        and ``nanosecond`` (0-999), then ``dayofweek`` (Monday 0),
        ``dayofyear`` (from 1), ``is_dst`` and ``utc_offset`` (seconds east
        of UTC). The dtype is :data:`FIELDS_DTYPE` or
        :data:`FRACTION_FIELDS_DTYPE`; a value with no local time gets a
        record of zeros (``day`` 0, which no date has). `out` as for
        :meth:`local_datetime64`.

        >>> fields = Zone().local_fields([1000000000, -1])
        >>> fields[["year", "month", "day", "hour", "dayofweek", "dayofyear", "is_dst", "utc_offset"]].tolist()
        [(2001, 9, 8, 21, 5, 251, True, -14400), (0, 0, 0, 0, 0, 0, False, 0)]
        >>> fine = Zone().local_fields(np.array(["2001-09-09T01:46:40.123456789"], "M8[ns]"))
        >>> fine[["second", "microsecond", "nanosecond"]].tolist()
        [(40, 123456, 789)]
        """
        return _fields.local_fields(self._pointer, _c, time_values(values, unit, errors), errors, out)

    def local_time(self, value: typing.Any) -> typing.Optional[LocalTime]:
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

    def times_of_local(
        self,
        readings: typing.Any,
        hint: typing.Optional[ArrayLike] = None,
        errors: str = "raise",
        *,
        ambiguous: Ambiguous = None,
        nonexistent: Nonexistent = None,
        out: Out = None,
    ) -> np.ndarray:
        """The time values of wall-clock readings, as int32 of their shape, -1
        for a reading that has none (outside 1970..2037, before the clock's
        first reading, NaT, or left out by a policy).

        `readings` are naive ``datetime64`` of any unit (whole seconds are
        taken, rounding down; outside 1970..2037, however far out, and NaT
        there is no time value, never an error), a structured array with the
        ``tm_`` fields of :data:`LOCAL_TIME_DTYPE` (fields may lie outside
        their ranges and carry over), or a mapping (a dict, a DataFrame) of
        such fields as arrays that broadcast together. A field is an
        integer, a float that holds one, or missing (``None``, ``NaN``,
        ``pandas.NA``, ``NaT``, masked): a reading with a missing field has
        no time value, nor has one with a field that is not a whole number
        or lies outside 32 bits when `errors` is 'coerce' (else
        ``ValueError``). ``tm_wday`` and ``tm_yday`` are ignored.

        A reading the clock shows twice or never is read as pandas'
        ``tz_localize`` reads it. `ambiguous`, for the repeated stretch:
        ``'raise'`` (``ValueError`` naming the reading and its index),
        ``'NaT'`` (-1), ``'earliest'`` or ``'latest'`` (the earlier or later
        time value; the earlier is the daylight pass under a positive
        shift), or a bool array (True: daylight time). `nonexistent`, for
        the skipped stretch: ``'raise'``, ``'NaT'``, ``'shift_forward'`` (the
        first second after the jump), ``'shift_backward'`` (the last before
        it) or a ``timedelta`` of whole seconds by which the reading is
        moved and read again. Both are ``'raise'`` when not given.

        `hint` instead reads them as the tickdate command does: a scalar or
        an array that broadcasts to the readings, non-zero a reading of the
        repeated stretch in daylight time (the first pass), zero in
        standard time, and a skipped reading as standard time; a structured
        array or mapping with ``tm_isdst`` gives each reading its own hint
        unless a policy is given. `out` is an int32 array of the readings'
        shape to write into, and is returned.

        >>> zone = Zone()
        >>> twice = np.array(["2003-10-26T01:30", "2003-10-26T01:30"], "M8[m]")
        >>> zone.times_of_local(twice, hint=[1, 0])
        array([1067146200, 1067149800], dtype=int32)
        >>> zone.times_of_local(twice, ambiguous=np.array([False, True]))
        array([1067149800, 1067146200], dtype=int32)
        >>> zone.times_of_local(np.array(["2003-04-06T01:30"], "M8[s]"), nonexistent="shift_forward")
        array([1049608800], dtype=int32)
        >>> zone.times_of_local(twice[:1])
        Traceback (most recent call last):
        ...
        ValueError: tickdate: the reading 2003-10-26T01:30 at index 0 is repeated: the clock shows it twice, at 1067146200 and 1067149800 (ambiguous='earliest', 'latest', 'NaT' or a bool array chooses)
        """
        if hint is not None or (ambiguous is None and nonexistent is None and carries_hints(readings)):
            if ambiguous is not None or nonexistent is not None:
                raise ValueError("tickdate: a hint, or ambiguous= and nonexistent=, not both")
            return self._batch_of_readings(_c.tickdate_times_of_local, readings, hint, errors, np.int32, out)
        return self._times_by_policies(readings, errors, ambiguous, nonexistent, out)

    def _times_by_policies(self, readings, errors, ambiguous, nonexistent, out):
        """times_of_local() under pandas' policies, over one batch of lookups."""
        lookups = self.look_up_locals(readings, errors)
        values = result_array(out, lookups.shape, np.int32, readings)
        policies = checked_policies(
            "raise" if ambiguous is None else ambiguous, "raise" if nonexistent is None else nonexistent, lookups.shape
        )

        def shifted_lookups(indices, seconds):
            moved = subset_records(readings, indices, errors)
            moved["tm_sec"] = moved_seconds(moved["tm_sec"], seconds)
            return self.look_up_locals(moved)

        words = reading_words(readings_shown(readings), lookups.shape)
        values.reshape(-1)[...] = chosen_values(lookups.reshape(-1), *policies, words, shifted_lookups)
        return values

    def time_of_local(
        self,
        reading: typing.Any,
        hint: typing.Optional[int] = None,
        *,
        ambiguous: typing.Optional[typing.Union[str, bool]] = None,
        nonexistent: Nonexistent = None,
    ) -> typing.Optional[int]:
        """The time value of one reading (a naive ``datetime.datetime``, a
        :class:`LocalTime`, a ``datetime64`` or a mapping of ``tm_`` fields),
        or None when it has none (and for a missing reading: None,
        ``pandas.NA``, ``NaT``); `hint`, `ambiguous` and `nonexistent` as for
        :meth:`times_of_local`.

        >>> import datetime
        >>> Zone().time_of_local(datetime.datetime(2001, 9, 8, 21, 46, 40))
        1000000000
        >>> Zone().time_of_local(datetime.datetime(2003, 10, 26, 1, 30), ambiguous="latest")
        1067149800
        """
        value = int(self.times_of_local(reading, hint, ambiguous=ambiguous, nonexistent=nonexistent)[()])
        return None if value == -1 else value

    def look_up_locals(self, readings: typing.Any, errors: str = "raise", *, out: Out = None) -> np.ndarray:
        """What each reading is (see :meth:`look_up`), as a structured array
        of :data:`LOOKUP_DTYPE`; readings as for :meth:`times_of_local`, whose
        hints are ignored here; `out` an array of that dtype and the
        readings' shape to write into.

        >>> Zone().look_up_locals(np.array(["2003-04-06T01:30"], "M8[s]"))["kind"]
        array([1], dtype=int32)
        """
        walls = wall_counts(readings)
        if walls is None:
            return self._batch_of_readings(_c.tickdate_look_up_locals, readings, None, errors, LOOKUP_DTYPE, out)
        check_errors(errors)
        counts, per_second, shape = walls
        lookups = result_array(out, shape, LOOKUP_DTYPE, readings)
        checked(
            _c.tickdate_look_up_wall_times(
                self._pointer, counts.ctypes.data, counts.size, per_second, lookups.ctypes.data
            )
        )
        return lookups

    def _batch_of_readings(self, batch, readings, hint, errors, dtype, out):
        """The results of `batch` for the records of `readings`, piece by piece,
        into `out` or a new array of `dtype` and the readings' shape."""
        shape, pieces = record_pieces(readings, hint, errors)
        results = result_array(out, shape, dtype, readings)
        flat = results.reshape(-1)
        for start, records in pieces:
            checked(batch(self._pointer, records.ctypes.data, records.size, flat[start:].ctypes.data))
        return results

    def look_up(self, reading: typing.Any) -> Lookup:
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
