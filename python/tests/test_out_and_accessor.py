"""out= on every array call, the policies' refusals, and the Series
accessor that tickdate.pandas registers."""

import datetime

import numpy as np
import pandas
import pytest

import tickdate
import tickdate.pandas
from conftest import sample_readings

ZONE = tickdate.Zone("EST5EDT,3,2,0,7200,11,1,0,7200,3600")
VALUES = np.array([[1000000000, -1, 1194154200], [1194157800, 17999, 2**31 - 1]], np.int64)
NANOSECONDS = (VALUES * 10**9 + 250).view("M8[ns]")
READINGS = np.array([["2007-11-04T01:30", "2007-03-11T02:30", "NaT"], ["2001-09-08T21:46:40"] * 3], "M8[s]")
POLICIES = {"ambiguous": "latest", "nonexistent": "shift_forward"}

CALLS = [
    (ZONE.local_times, VALUES, {}, tickdate.LOCAL_TIME_DTYPE),
    (ZONE.local_datetime64, VALUES, {}, "M8[s]"),
    (ZONE.local_datetime64, NANOSECONDS, {}, "M8[ns]"),
    (ZONE.local_datetime64, VALUES.astype(np.int16) * 1000, {"unit": "ms"}, "M8[ms]"),
    (ZONE.local_fields, VALUES.clip(0).astype(np.uint32), {}, tickdate.FIELDS_DTYPE),
    (ZONE.local_fields, NANOSECONDS, {}, tickdate.FRACTION_FIELDS_DTYPE),
    (ZONE.times_of_local, READINGS, POLICIES, np.int32),
    (ZONE.times_of_local, READINGS, {"hint": 0}, np.int32),
    (ZONE.look_up_locals, READINGS, {}, tickdate.LOOKUP_DTYPE),
]


@pytest.mark.parametrize("call, inputs, options, dtype", CALLS)
def test_out_is_written_in_place_and_returned(call, inputs, options, dtype):
    expected = call(inputs, **options)
    assert expected.dtype == np.dtype(dtype) and expected.shape == inputs.shape
    out = np.zeros(inputs.shape, dtype)
    assert call(inputs, **options, out=out) is out
    assert np.array_equal(out, expected, equal_nan=out.dtype.kind == "M")


@pytest.mark.parametrize("call, inputs, options, dtype", CALLS)
def test_an_out_of_another_dtype_or_shape_is_refused(call, inputs, options, dtype):
    with pytest.raises(TypeError, match="out has dtype"):
        call(inputs, **options, out=np.zeros(inputs.shape, "f8"))
    with pytest.raises(ValueError, match="out has shape"):
        call(inputs, **options, out=np.zeros(inputs.shape[::-1], dtype))
    with pytest.raises(ValueError, match="C-contiguous"):
        call(inputs, **options, out=np.zeros((inputs.shape[0], inputs.shape[1] * 2), dtype)[:, ::2])


def test_an_out_that_shares_the_input_is_refused():
    walls = NANOSECONDS.copy()
    with pytest.raises(ValueError, match="shares memory"):
        ZONE.local_datetime64(walls, out=walls)


@pytest.mark.parametrize(
    "options, error, words",
    [
        ({}, ValueError, "reading 2007-11-04T01:30:00 at index (0, 0) is repeated"),
        ({"ambiguous": "NaT"}, ValueError, "reading 2007-03-11T02:30:00 at index (0, 1) is skipped"),
        ({"ambiguous": "infer"}, ValueError, "ambiguous must be one of"),
        ({"ambiguous": [1, 0, 1]}, TypeError, "holds bools"),
        ({"nonexistent": "forward"}, ValueError, "nonexistent must be one of"),
        ({"nonexistent": datetime.timedelta(milliseconds=1500)}, ValueError, "whole number of seconds"),
        ({"nonexistent": datetime.timedelta(minutes=10), "ambiguous": "NaT"}, ValueError, "moved by 600 seconds"),
        ({"hint": 1, "ambiguous": "NaT"}, ValueError, "not both"),
    ],
)
def test_refused_policies(options, error, words):
    with pytest.raises(error) as raised:
        ZONE.times_of_local(READINGS, **options)
    assert words in str(raised.value)


def test_records_with_tm_isdst_keep_their_hints_unless_a_policy_is_given():
    records = ZONE.local_times(np.array([1194154200, 1194157800]))
    assert ZONE.times_of_local(records).tolist() == [1194154200, 1194157800]
    assert ZONE.times_of_local(records, ambiguous="earliest").tolist() == [1194154200, 1194154200]


def test_the_accessor_is_registered_with_pandas_and_gives_the_module_s_results():
    assert isinstance(pandas.Series.__dict__["tickdate"], pandas.core.accessor.CachedAccessor)
    column = pandas.Series(VALUES.reshape(-1), index=list("abcdef"), name="when")
    walls = column.tickdate.local_datetimes(ZONE)
    assert walls.equals(tickdate.pandas.local_datetimes(column, ZONE)) and walls.name == "when"
    aware = column.tickdate.local_datetimes(ZONE, tz_aware=True)
    assert aware.index.equals(column.index) and str(aware["c"]) == "2007-11-04 01:30:00-04:00"
    assert column.tickdate.local_fields(ZONE).equals(tickdate.pandas.local_fields(column, ZONE))
    assert column.tickdate.local_times(ZONE).equals(tickdate.pandas.local_times(column, ZONE))
    back = walls.tickdate.times_of_local(ZONE, ambiguous="NaT", nonexistent="NaT")
    assert back.index.equals(column.index)
    assert back.fillna(-1).tolist() == [1000000000, -1, -1, -1, -1, -1]  # a reading of 2038 has none


def test_an_index_converts_as_its_series_does():
    index = pandas.DatetimeIndex(NANOSECONDS.reshape(-1), tz="UTC")
    fields = tickdate.pandas.local_fields(index, ZONE)
    assert fields["nanosecond"].tolist()[:1] == [250] and fields["day"].isna().tolist()[1]
    assert fields.equals(tickdate.pandas.local_fields(pandas.Series(NANOSECONDS.reshape(-1)), ZONE))


def test_the_policies_pick_the_passes_the_lookups_and_hints_give_under_every_rule(zones):
    readings = sample_readings(3000, seed=31)
    flags = readings["tm_isdst"] != 0
    for zone in zones:
        lookups = zone.look_up_locals(readings)
        repeated = lookups["kind"] == tickdate.LocalKind.REPEATED
        skipped = lookups["kind"] == tickdate.LocalKind.SKIPPED
        chosen = zone.times_of_local(readings, ambiguous=flags, nonexistent="shift_backward")
        # True is the pass a daylight hint gives; False the other one, which
        # the command's own standard-time hint does not reach under every rule.
        daylight = repeated & flags
        assert np.array_equal(chosen[daylight], zone.times_of_local(readings, hint=1)[daylight]), zone
        other = np.where(lookups["value"] == lookups["first_pass"], lookups["second_pass"], lookups["first_pass"])
        assert np.array_equal(chosen[repeated & ~flags], other[repeated & ~flags]), zone
        assert np.array_equal(chosen[skipped], lookups["transition"][skipped] - 1), zone
        assert np.array_equal(chosen[~repeated & ~skipped], lookups["value"][~repeated & ~skipped]), zone
        earliest = zone.times_of_local(readings, ambiguous="earliest", nonexistent="shift_forward")
        latest = zone.times_of_local(readings, ambiguous="latest", nonexistent="NaT")
        assert np.all(earliest[repeated] < latest[repeated]) and np.all(latest[skipped] == -1), zone
        assert np.array_equal(earliest[skipped], lookups["transition"][skipped]), zone
