"""tickdate for pandas: conversions of a Series (or an Index) that keep its
index and name, and the ``Series.tickdate`` accessor that importing this
module registers.

A Series of time values may hold integers (in a ``unit``: ``'s'``, the
default, ``'ms'``, ``'us'``, ``'ns'``), nullable integers (``Int64`` and
the like, ``<NA>`` missing), floats that hold whole numbers (NaN missing),
naive ``datetime64[ns]`` (instants in UTC, NaT missing) or tz-aware
datetimes (their UTC instants). Missing in, missing out: NaT, ``<NA>``.

>>> import pandas as pd
>>> import tickdate, tickdate.pandas
>>> zone = tickdate.Zone("EST5EDT,3,2,0,7200,11,1,0,7200,3600")
>>> values = pd.Series([1000000000, None], index=["a", "b"], dtype="Int64")
>>> tickdate.pandas.local_datetimes(values, zone)
a   2001-09-08 21:46:40
b                   NaT
dtype: datetime64[ns]
>>> values.tickdate.local_fields(zone)[["year", "month", "day", "hour", "is_dst"]]
   year  month   day  hour  is_dst
a  2001      9     8    21    True
b  <NA>   <NA>  <NA>  <NA>    <NA>
"""

import datetime as _datetime
import typing as _typing

import numpy as _np
import pandas as _pandas

__all__ = ["TickdateAccessor", "local_datetimes", "local_fields", "local_times", "times_of_local"]

_Column = _typing.Union[_pandas.Series, _pandas.Index]


def _array_of(values):
    """A Series or an Index as the array its zone's calls read, and the index
    of the result: the Series' own, or a new one for an Index."""
    if not isinstance(values, (_pandas.Series, _pandas.Index)):
        raise TypeError(f"tickdate.pandas: a Series or an Index, not {type(values).__name__}")
    index = values.index if isinstance(values, _pandas.Series) else None
    dtype = values.dtype
    if getattr(dtype, "tz", None) is not None:
        return values, index
    if isinstance(dtype, _pandas.api.extensions.ExtensionDtype) and hasattr(dtype, "numpy_dtype"):
        missing = _np.asarray(values.isna())
        return _np.ma.masked_array(values.to_numpy(dtype=dtype.numpy_dtype, na_value=0), missing), index
    return values.to_numpy(), index


def local_times(
    values: _Column, zone, errors: str = "raise", *, unit: _typing.Optional[str] = None
) -> _pandas.DataFrame:
    """The C records of the local readings of `values` under `zone` (see
    :meth:`tickdate.Zone.local_times`: ``tm_year`` from 1900, ``tm_mon``
    from 0), as a DataFrame of the ``tm_`` columns with the Series' index; a
    value with no local time gets a row of zeros. :func:`local_fields`
    counts as pandas does.

    >>> import pandas as pd, tickdate
    >>> local_times(pd.Series([1000000000]), tickdate.Zone())[["tm_year", "tm_mon", "tm_mday"]]
       tm_year  tm_mon  tm_mday
    0      101       8        8
    """
    array, index = _array_of(values)
    return _pandas.DataFrame(zone.local_times(array, errors, unit=unit), index=index)


def local_fields(
    values: _Column, zone, errors: str = "raise", *, unit: _typing.Optional[str] = None
) -> _pandas.DataFrame:
    """The calendar fields of the local readings of `values` under `zone`,
    named and counted as pandas' ``.dt`` accessors have them (see
    :meth:`tickdate.Zone.local_fields`), as a DataFrame of nullable columns
    with the Series' index, ``<NA>`` in each where a value has no local
    time.

    >>> import pandas as pd, tickdate
    >>> fields = local_fields(pd.Series(pd.to_datetime([10**9], unit="s")), tickdate.Zone())
    >>> fields[["dayofweek", "dayofyear", "nanosecond", "utc_offset"]]
       dayofweek  dayofyear  nanosecond  utc_offset
    0          5        251           0      -14400
    """
    array, index = _array_of(values)
    fields = zone.local_fields(array, errors, unit=unit)
    missing = fields["day"] == 0
    columns = {}
    for name in fields.dtype.names:
        column = _np.ascontiguousarray(fields[name])
        nullable = _pandas.arrays.BooleanArray if column.dtype == bool else _pandas.arrays.IntegerArray
        columns[name] = nullable(column, missing.copy())
    return _pandas.DataFrame(columns, index=index)


def local_datetimes(
    values: _Column, zone, errors: str = "raise", *, unit: _typing.Optional[str] = None, tz_aware: bool = False
) -> _pandas.Series:
    """The local wall-clock readings of `values` under `zone`, with the
    Series' index and name, NaT for a value with no local time: naive
    ``datetime64[ns]``, or with `tz_aware` each a Timestamp with the fixed
    offset of its own reading.

    pandas' ``DatetimeTZDtype`` holds one zone for a whole column; a zone
    of the tz database would apply its own rule, not ``zone``'s, and one
    fixed offset cannot show both sides of a change of the clock. So the
    tz-aware form is a column of objects, each Timestamp carrying the
    offset that ``zone`` gives it: the two passes of the repeated hour stay
    distinct, and compare and convert as the instants they are.

    >>> import pandas as pd, tickdate
    >>> zone = tickdate.Zone("EST5EDT,3,2,0,7200,11,1,0,7200,3600")
    >>> local_datetimes(pd.Series([1194154200, 1194157800, -1]), zone, tz_aware=True)
    0    2007-11-04 01:30:00-04:00
    1    2007-11-04 01:30:00-05:00
    2                          NaT
    dtype: object
    """
    array, index = _array_of(values)
    walls = zone.local_datetime64(array, errors, unit=unit).astype("datetime64[ns]", copy=False)
    name = getattr(values, "name", None)
    if not tz_aware:
        return _pandas.Series(walls, index=index, name=name)
    offsets = zone.local_fields(array, errors, unit=unit)["utc_offset"]
    shown = ~_np.isnat(walls)
    aware = _np.full(walls.shape, _pandas.NaT, dtype=object)
    for offset in _np.unique(offsets[shown]):
        chosen = shown & (offsets == offset)
        fixed = _datetime.timezone(_datetime.timedelta(seconds=int(offset)))
        aware[chosen] = _np.asarray(_pandas.DatetimeIndex(walls[chosen]).tz_localize(fixed).astype(object))
    return _pandas.Series(aware, index=index, name=name, dtype=object)


def times_of_local(
    readings: _typing.Union[_Column, _pandas.DataFrame],
    zone,
    ambiguous: _typing.Any = "raise",
    nonexistent: _typing.Any = "raise",
    errors: str = "raise",
) -> _pandas.Series:
    """The time values of the naive wall-clock readings `readings` (a
    ``datetime64`` Series or Index, or a DataFrame of ``tm_`` fields) under
    `zone`, as an ``Int32`` Series with the readings' index, ``<NA>`` where
    a reading has none. `ambiguous` and `nonexistent` as for
    :meth:`tickdate.Zone.times_of_local`, which are ``tz_localize``'s.

    >>> import pandas as pd, tickdate
    >>> zone = tickdate.Zone("EST5EDT,3,2,0,7200,11,1,0,7200,3600")
    >>> walls = pd.Series(pd.to_datetime(["2007-11-04 01:30", "2007-03-11 02:30", "NaT"]))
    >>> times_of_local(walls, zone, ambiguous="latest", nonexistent="NaT")
    0    1194157800
    1          <NA>
    2          <NA>
    dtype: Int32
    """
    index = readings.index if isinstance(readings, (_pandas.Series, _pandas.DataFrame)) else None
    name = getattr(readings, "name", None)
    if isinstance(readings, (_pandas.Series, _pandas.Index)) and readings.dtype.kind == "M":
        readings = readings.to_numpy()
    values = zone.times_of_local(readings, errors=errors, ambiguous=ambiguous, nonexistent=nonexistent)
    return _pandas.Series(_pandas.arrays.IntegerArray(values, values == -1), index=index, name=name)


@_pandas.api.extensions.register_series_accessor("tickdate")
class TickdateAccessor:
    """``series.tickdate``: this module's conversions of the Series under a
    zone, registered with pandas when ``tickdate.pandas`` is imported.

    >>> import pandas as pd, tickdate
    >>> zone = tickdate.Zone("EST5EDT,3,2,0,7200,11,1,0,7200,3600")
    >>> column = pd.Series([1194154200, 1194157800])
    >>> column.tickdate.local_datetimes(zone, tz_aware=True).tolist()
    [Timestamp('2007-11-04 01:30:00-0400', tz='UTC-04:00'), Timestamp('2007-11-04 01:30:00-0500', tz='UTC-05:00')]
    >>> column.tickdate.local_datetimes(zone).tickdate.times_of_local(zone, ambiguous="earliest").tolist()
    [1194154200, 1194154200]
    """

    __module__ = "tickdate.pandas"

    def __init__(self, series: _pandas.Series) -> None:
        self._series = series

    def local_datetimes(
        self, zone, errors: str = "raise", *, unit: _typing.Optional[str] = None, tz_aware: bool = False
    ) -> _pandas.Series:
        """:func:`local_datetimes` of the Series."""
        return local_datetimes(self._series, zone, errors, unit=unit, tz_aware=tz_aware)

    def local_fields(self, zone, errors: str = "raise", *, unit: _typing.Optional[str] = None) -> _pandas.DataFrame:
        """:func:`local_fields` of the Series."""
        return local_fields(self._series, zone, errors, unit=unit)

    def local_times(self, zone, errors: str = "raise", *, unit: _typing.Optional[str] = None) -> _pandas.DataFrame:
        """:func:`local_times` of the Series."""
        return local_times(self._series, zone, errors, unit=unit)

    def times_of_local(
        self, zone, ambiguous: _typing.Any = "raise", nonexistent: _typing.Any = "raise", errors: str = "raise"
    ) -> _pandas.Series:
        """:func:`times_of_local` of the Series' readings."""
        return times_of_local(self._series, zone, ambiguous, nonexistent, errors)
