"""tickdate.pandas: Series in, index kept; and agreement with pandas' own
zone conversion where a tickdate rule matches a zone of the database."""

import zoneinfo

import numpy as np
import pandas
import pytest

import tickdate
import tickdate.pandas

NEW_YORK = tickdate.Zone("EST5EDT,3,2,0,7200,11,1,0,7200,3600")


def test_local_times_keeps_the_index_and_converts_as_the_zone_does():
    values = np.random.default_rng(5).integers(0, 2**31, size=1000)
    series = pandas.Series(values, index=pandas.Index(values[::-1] % 97, name="key"), name="when")
    frame = tickdate.pandas.local_times(series, NEW_YORK)
    assert frame.index.equals(series.index)
    assert list(frame.columns) == list(tickdate.LOCAL_TIME_DTYPE.names)
    assert frame.to_records(index=False).tolist() == NEW_YORK.local_times(values).tolist()
    walls = tickdate.pandas.local_datetimes(series, NEW_YORK)
    assert walls.index.equals(series.index) and walls.name == "when"
    assert np.array_equal(walls.to_numpy(), NEW_YORK.local_datetime64(values).astype("M8[ns]"), equal_nan=True)


def test_nullable_integers_give_missing_results_where_they_hold_na():
    series = pandas.Series([10**9, None, -1, 2**31 - 1], dtype="Int64")
    walls = tickdate.pandas.local_datetimes(series, tickdate.Zone("UTC0"))
    assert walls.isna().tolist() == [False, True, True, False]
    assert str(walls[3]) == "2038-01-19 03:14:07"
    assert tickdate.pandas.local_times(series, tickdate.Zone())["tm_mday"].tolist() == [8, 0, 0, 18]
    unsigned = pandas.Series([10**9, None, 2**40], dtype="UInt64")
    assert tickdate.pandas.local_datetimes(unsigned, tickdate.Zone(), errors="coerce").isna().tolist() == [
        False,
        True,
        True,
    ]


@pytest.mark.parametrize(
    "series, error",
    [
        (pandas.Series([1.5, np.nan]), ValueError),
        (pandas.Series(["1"]), TypeError),
        (pandas.Series([2**31]), ValueError),
        (pandas.Series([10**9], dtype="Int64") * 4, ValueError),
        (np.array([10**9]), TypeError),
    ],
)
def test_refused_columns(series, error):
    with pytest.raises(error):
        tickdate.pandas.local_times(series, NEW_YORK)


def test_a_matching_rule_agrees_with_pandas_tz_convert_from_2007_to_2037():
    try:
        zoneinfo.ZoneInfo("America/New_York")
    except zoneinfo.ZoneInfoNotFoundError:
        pytest.skip("no zone database on this host")
    start, end = 1167609600 + 86400, 2145916800 - 86400  # 2007-01-02, 2037-12-31 UTC
    generator = np.random.default_rng(7)
    values = np.concatenate([generator.integers(start, end, size=200000), np.arange(1173596400 - 7200, 1173596400 + 7200)])
    ours = NEW_YORK.local_datetime64(values)
    theirs = pandas.to_datetime(values, unit="s", utc=True).tz_convert("America/New_York").tz_localize(None)
    assert np.array_equal(ours, theirs.to_numpy().astype("M8[s]"))


def test_readings_from_a_datetime_series_and_from_a_frame_of_fields():
    walls = pandas.Series(pandas.to_datetime(["2007-11-04 01:30", "2007-11-04 01:30", "2001-09-08 21:46:40"]))
    assert NEW_YORK.times_of_local(walls, hint=[1, 0, 1]).tolist() == [1194154200, 1194157800, 1000000000]
    frame = tickdate.pandas.local_times(pandas.Series([1194154200, 1194157800, 1000000000]), NEW_YORK)
    assert NEW_YORK.times_of_local(frame).tolist() == [1194154200, 1194157800, 1000000000]
    assert NEW_YORK.times_of_local(frame, hint=1).tolist() == [1194154200, 1194154200, 1000000000]
