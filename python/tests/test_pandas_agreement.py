"""The package against pandas' own conversions where a tickdate rule and a
zone of the database agree (EST5EDT,3,2,0,7200,11,1,0,7200,3600 and
America/New_York, 2007-2037): time values in every unit and form with
missing ones among them, the calendar fields against the .dt accessors,
and the policies for the repeated and skipped hours on every second of
them against tz_localize."""

import datetime
import zoneinfo

import numpy as np
import pandas
import pytest
from hypothesis import given, settings
from hypothesis import strategies as st

import tickdate
import tickdate.pandas

ZONE = tickdate.Zone("EST5EDT,3,2,0,7200,11,1,0,7200,3600")
NAME = "America/New_York"
START, END = 1167609600 + 86400, 2145916800 - 86400  # 2007-01-02 to 2037-12-31 UTC
PER_SECOND = {"s": 1, "ms": 10**3, "us": 10**6, "ns": 10**9}

try:
    zoneinfo.ZoneInfo(NAME)
except zoneinfo.ZoneInfoNotFoundError:  # pragma: no cover
    pytest.skip("no zone database on this host", allow_module_level=True)


def pandas_local(instants_ns):
    """pandas' local readings of UTC instants (int64 ns, NaT as its minimum)."""
    return pandas.DatetimeIndex(instants_ns.view("M8[ns]")).tz_localize("UTC").tz_convert(NAME)


# Whole seconds of 2007-2037, the hours around each change of the clock
# favoured, with a part of a second and the positions of missing values.
seconds_2007_2037 = st.one_of(
    st.integers(START, END),
    st.sampled_from([1173596400, 1194156000, 2140668000, 2120108400]).flatmap(
        lambda change: st.integers(change - 7200, change + 7200)
    ),
)


@st.composite
def time_values(draw):
    unit = draw(st.sampled_from(list(PER_SECOND)))
    count = draw(st.integers(1, 40))
    seconds = np.array(draw(st.lists(seconds_2007_2037, min_size=count, max_size=count)), np.int64)
    parts = np.array(draw(st.lists(st.integers(0, PER_SECOND[unit] - 1), min_size=count, max_size=count)), np.int64)
    missing = np.array(draw(st.lists(st.booleans(), min_size=count, max_size=count)))
    return unit, seconds * PER_SECOND[unit] + parts, missing


@settings(max_examples=300, deadline=None)
@given(time_values())
def test_every_unit_and_form_with_missing_values_reads_as_pandas_does(drawn):
    unit, counts, missing = drawn
    instants = counts * (10**9 // PER_SECOND[unit])
    instants[missing] = np.iinfo(np.int64).min
    expected = pandas_local(instants).tz_localize(None).to_numpy()
    datetimes = np.where(missing, np.datetime64("NaT"), counts.view(f"M8[{unit}]"))
    nullable = pandas.Series(counts, dtype="Int64").mask(missing)
    floats = np.where(missing, np.nan, counts.astype(float)) if unit in ("s", "ms") else None
    aware = pandas.Series(instants.view("M8[ns]")).dt.tz_localize("UTC").dt.tz_convert("Asia/Kolkata")
    forms = [(datetimes, None), (np.ma.masked_array(counts, missing), unit), (nullable, unit), (aware, None)]
    for values, given_unit in forms + ([(floats, unit)] if floats is not None else []):
        if isinstance(values, pandas.Series):
            ours = tickdate.pandas.local_datetimes(values, ZONE, unit=given_unit).to_numpy()
        else:
            ours = ZONE.local_datetime64(values, unit=given_unit)
            assert ours.dtype == np.dtype(f"M8[{unit if given_unit or values.dtype.kind == 'M' else 's'}]")
        assert np.array_equal(ours.astype("M8[ns]"), expected, equal_nan=True), (type(values), given_unit)


@settings(max_examples=200, deadline=None)
@given(time_values())
def test_the_fields_are_those_of_pandas_accessors(drawn):
    unit, counts, missing = drawn
    instants = counts * (10**9 // PER_SECOND[unit])
    instants[missing] = np.iinfo(np.int64).min
    theirs = pandas_local(instants)
    fields = tickdate.pandas.local_fields(pandas.Series(counts, dtype="Int64").mask(missing), ZONE, unit=unit)
    names = ["year", "month", "day", "hour", "minute", "second", "dayofweek", "dayofyear"]
    names += ["microsecond", "nanosecond"] if unit != "s" else []
    for name in names:
        ours = fields[name].to_numpy(float, na_value=np.nan)
        assert np.array_equal(ours, np.asarray(getattr(theirs, name), float), equal_nan=True), name
    offsets = (theirs.tz_localize(None) - theirs.tz_convert(None)).total_seconds()
    assert np.array_equal(fields["utc_offset"].to_numpy(float, na_value=np.nan), offsets, equal_nan=True)
    assert fields["is_dst"].tolist() == [pandas.NA if np.isnan(o) else o == -4 * 3600 for o in offsets]


def every_second_of_the_changes():
    """Every second of 00:59:00 to 03:00:59 local on the days the clock
    changes, 2007-2037, as naive datetime64[s]."""
    days = []
    for year in range(2007, 2038):
        march = [datetime.date(year, 3, day) for day in range(8, 15) if datetime.date(year, 3, day).weekday() == 6]
        november = [datetime.date(year, 11, day) for day in range(1, 8) if datetime.date(year, 11, day).weekday() == 6]
        days += march + november
    starts = np.array(days, "M8[s]") + np.timedelta64(59 * 60, "s")
    return (starts[:, None] + np.arange(2 * 3600 + 120)).reshape(-1)


READINGS = every_second_of_the_changes()


def pandas_values(readings, ambiguous, nonexistent):
    """tz_localize's instants as whole seconds, -1 for NaT."""
    local = pandas.DatetimeIndex(readings.astype("M8[ns]")).tz_localize(
        NAME, ambiguous=ambiguous, nonexistent=nonexistent
    )
    nanoseconds = local.asi8
    return np.where(local.isna(), -1, np.floor_divide(nanoseconds, 10**9))


@pytest.mark.parametrize(
    "ambiguous, nonexistent",
    [
        ("NaT", "shift_forward"),
        ("earliest", "NaT"),
        ("latest", "shift_backward"),
        ("flags", datetime.timedelta(hours=1)),
        ("earliest", np.timedelta64(-60, "m")),
    ],
)
def test_each_policy_on_every_second_of_the_repeated_and_skipped_hours(ambiguous, nonexistent):
    flags = (READINGS.view(np.int64) // 3600) % 3 == 0
    theirs_ambiguous = {"earliest": True, "latest": False, "flags": flags}.get(ambiguous, ambiguous)
    if isinstance(theirs_ambiguous, bool):
        theirs_ambiguous = np.full(READINGS.shape, theirs_ambiguous)
    theirs_nonexistent = pandas.Timedelta(nonexistent) if isinstance(nonexistent, np.timedelta64) else nonexistent
    theirs = pandas_values(READINGS, theirs_ambiguous, theirs_nonexistent)
    ours_ambiguous = flags if ambiguous == "flags" else ambiguous
    assert np.array_equal(ZONE.times_of_local(READINGS, ambiguous=ours_ambiguous, nonexistent=nonexistent), theirs)
    column = pandas.Series(READINGS.astype("M8[ns]"))
    through_pandas = column.tickdate.times_of_local(ZONE, ambiguous=ours_ambiguous, nonexistent=nonexistent)
    assert through_pandas.fillna(-1).tolist() == theirs.tolist()


@pytest.mark.parametrize(
    "reading, kind, ambiguous, nonexistent",
    [
        ("2031-11-02T01:00:00", "repeated", "raise", "NaT"),
        ("2031-11-02T01:59:59", "repeated", "raise", "shift_forward"),
        ("2031-03-09T02:00:00", "skipped", "NaT", "raise"),
        ("2031-03-09T02:59:59", "skipped", "earliest", "raise"),
    ],
)
def test_raise_names_the_index_and_the_kind_as_pandas_refuses(reading, kind, ambiguous, nonexistent):
    readings = np.array(["2031-06-01T12:00", reading], "M8[s]")
    with pytest.raises(ValueError, match=f"reading {reading} at index 1 is {kind}"):
        ZONE.times_of_local(readings, ambiguous=ambiguous, nonexistent=nonexistent)
    with pytest.raises(Exception, match=reading.replace("T", " ")):
        pandas.DatetimeIndex(readings.astype("M8[ns]")).tz_localize(
            NAME, ambiguous="raise" if ambiguous == "raise" else "NaT", nonexistent=nonexistent
        )


def test_tz_aware_readings_keep_both_passes_of_the_repeated_hour_as_instants():
    values = np.arange(1194152400 - 5, 1194159600 + 5, 7)
    aware = tickdate.pandas.local_datetimes(pandas.Series(values), ZONE, tz_aware=True)
    assert aware.dtype == object
    assert [stamp.value // 10**9 for stamp in aware] == values.tolist()
    theirs = pandas_local(values * 10**9)
    assert [str(stamp) for stamp in aware] == [str(stamp) for stamp in theirs]
    back = tickdate.pandas.local_datetimes(pandas.to_datetime(aware, utc=True), ZONE)
    assert np.array_equal(back.to_numpy(), theirs.tz_localize(None).to_numpy())
