"""tickdate for pandas: conversions of a Series (or a column) of time
values that keep its index.

Integer columns convert as they are; a nullable integer column (``Int64``
and the like) gives missing results where it holds ``<NA>``. A float column
raises ``TypeError``, as it does for :class:`tickdate.Zone`: convert it with
``.astype("Int64")`` first, which keeps its NaN as ``<NA>``.

>>> import pandas as pd
>>> import tickdate, tickdate.pandas
>>> values = pd.Series([1000000000, None], index=["a", "b"], dtype="Int64")
>>> tickdate.pandas.local_times(values, tickdate.Zone())[["tm_year", "tm_mon", "tm_mday", "tm_hour"]]
   tm_year  tm_mon  tm_mday  tm_hour
a      101       8        8       21
b        0       0        0        0
>>> tickdate.pandas.local_datetimes(values, tickdate.Zone())
a   2001-09-08 21:46:40
b                   NaT
dtype: datetime64[ns]
"""

import pandas as _pandas

from . import _coerce

__all__ = ["local_times", "local_datetimes"]


def _time_values(series, errors):
    if not isinstance(series, _pandas.Series):
        raise TypeError(f"tickdate.pandas: a Series of time values, not {type(series).__name__}")
    if isinstance(series.dtype, _pandas.api.extensions.ExtensionDtype) and series.dtype.kind in "iu":
        missing = series.isna().to_numpy()
        values = _coerce.as_int32(series.to_numpy(dtype=series.dtype.numpy_dtype, na_value=0), errors)
        values[missing] = -1
        return values
    return _coerce.as_int32(series.to_numpy(), errors)


def local_times(series, zone, errors="raise"):
    """The local readings of a Series of time values under `zone`, as a
    DataFrame of the ``tm_`` columns of :data:`tickdate.LOCAL_TIME_DTYPE`
    with the Series' index; a value with no local time gets a row of zeros."""
    return _pandas.DataFrame(zone.local_times(_time_values(series, errors)), index=series.index)


def local_datetimes(series, zone, errors="raise"):
    """The naive local wall-clock readings of a Series of time values under
    `zone`, as a ``datetime64[ns]`` Series with its index and name, NaT for a
    value with no local time."""
    walls = zone.local_datetime64(_time_values(series, errors))
    return _pandas.Series(walls.astype("datetime64[ns]"), index=series.index, name=series.name)
