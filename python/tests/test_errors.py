"""Input the package refuses, and what it makes of missing values."""

import datetime

import numpy as np
import pytest
from hypothesis import given, settings
from hypothesis import strategies as st
from hypothesis.extra import numpy as hnp

import tickdate

ZONE = tickdate.Zone()
INTEGER_DTYPES = [np.int8, np.int16, np.int32, np.int64, np.uint8, np.uint16, np.uint32, np.uint64]


@pytest.mark.parametrize(
    "values, error, words",
    [
        ([2**32 + 10**9], ValueError, "5294967296 at index 0 lies outside the 32-bit range"),
        (np.array([0, 2**31], np.int64), ValueError, "2147483648 at index 1 lies outside the 32-bit range"),
        (np.array([[0], [-(2**31) - 1]], np.int64), ValueError, "-2147483649 at index (1, 0)"),
        (np.array([2**64 - 1], np.uint64), ValueError, "18446744073709551615 at index 0"),
        ([0, 2**70], ValueError, "1180591620717411303424 at index 1"),
        ([1.5], ValueError, "time value 1.5 at index 0 is a float that is not a whole number"),
        (np.array([1, 2.5], object), ValueError, "time value 2.5 at index 1 is a float that is not a whole number"),
        ([np.nan, -np.inf], ValueError, "time value -inf at index 1 lies outside the 32-bit range"),
        ([True], TypeError, "integers, datetime64 or whole floats, not bool"),
        (["1000000000"], TypeError, "integers, datetime64 or whole floats, not <U10"),
        (np.array([1, True], object), TypeError, "not bool (True) at index 1"),
        (np.array(["1900-01-01"], "M8[D]"), ValueError, "time value 1900-01-01 at index 0 lies outside"),
        (np.array([0, 2**31], "M8[s]"), ValueError, "time value 2038-01-19T03:14:08 at index 1 lies outside"),
        (np.array([-(2**31) * 10**3 - 1], "M8[ms]"), ValueError, "1901-12-13T20:45:51.999 at index 0 lies outside"),
        ([2**31 * 10**6], ValueError, "2147483648000000 (us) at index 0 lies outside"),
        (np.array([0, 2**63 + 5], np.uint64), ValueError, "9223372036854775813 (us) at index 1 lies outside"),
        (np.array([0], "M8[10ms]"), TypeError, "cast them to datetime64[ms] first"),
    ],
)
def test_refused_time_values(values, error, words):
    unit = "us" if "(us)" in words else None
    for call in (ZONE.local_times, ZONE.local_datetime64, ZONE.local_fields):
        with pytest.raises(error, match=None) as raised:
            call(values, unit=unit)
        assert words in str(raised.value)


@pytest.mark.parametrize(
    "value, error",
    [(2**31, ValueError), (-(2**31) - 1, ValueError), (1.5, TypeError), (True, TypeError), ("1", TypeError)],
)
def test_refused_single_values(value, error):
    with pytest.raises(error):
        ZONE.local_time(value)


def test_coerced_out_of_range_values_have_no_local_time():
    values = np.array([10**9, 2**31, -(2**31) - 1, 2**32 + 10**9], np.int64)
    assert ZONE.local_datetime64(values, errors="coerce").tolist() == [
        datetime.datetime(2001, 9, 8, 21, 46, 40),
        None,
        None,
        None,
    ]
    assert ZONE.local_times(values, errors="coerce")["tm_mday"].tolist() == [8, 0, 0, 0]
    assert ZONE.local_datetime64([10**9, 2**70], errors="coerce")[1:].tolist() == [None]
    floats = np.array([10.0**9, 1.5, np.inf, np.nan, 2.0**63])
    assert ZONE.local_fields(floats, errors="coerce")["day"].tolist() == [8, 0, 0, 0, 0]
    outside = np.array(["1901-12-13T20:45:51", "2001-09-09T01:46:40", "2038-01-19T03:14:08"], "M8[s]")
    assert ZONE.local_times(outside.astype("M8[D]"), errors="coerce")["tm_mday"].tolist() == [0, 8, 18]
    assert ZONE.local_datetime64(outside, errors="coerce").astype(str).tolist() == ["NaT", "2001-09-08T21:46:40", "NaT"]
    with pytest.raises(ValueError, match="errors must be 'raise' or 'coerce'"):
        ZONE.local_times(values, errors="ignore")


def test_missing_values_have_no_local_time():
    import pandas

    assert ZONE.local_datetime64([None, 10**9, pandas.NA, -1]).tolist() == [
        None,
        datetime.datetime(2001, 9, 8, 21, 46, 40),
        None,
        None,
    ]
    assert ZONE.local_time(None) is None and ZONE.local_time(-1) is None
    assert ZONE.local_times([None])[0].tolist() == (0,) * 9


@pytest.mark.parametrize(
    "readings, hint, error, words",
    [
        (np.array([1.5]), None, TypeError, "not float64"),
        (datetime.datetime(2001, 1, 1, tzinfo=datetime.timezone.utc), None, ValueError, "naive datetime"),
        ({"tm_year": 101, "tm_mon": 0}, None, ValueError, "needs the fields tm_sec, tm_min, tm_hour, tm_mday"),
        (np.zeros(2, [("tm_year", np.int32)]), None, ValueError, "needs the fields"),
        (np.array(["2003-10-26T01:30"], "M8[s]"), 0.5, TypeError, "a hint is an integer or a bool"),
        (np.array(["2003-10-26T01:30"], "M8[s]"), [0, 1, 0], ValueError, "broadcast"),
        (
            {"tm_year": [2**31], "tm_mon": 0, "tm_mday": 1, "tm_hour": 0, "tm_min": 0, "tm_sec": 0},
            None,
            ValueError,
            "reading's tm_year 2147483648 at index 0 lies outside the 32-bit range",
        ),
    ],
)
def test_refused_readings(readings, hint, error, words):
    with pytest.raises(error) as raised:
        ZONE.times_of_local(readings, hint=hint)
    assert words in str(raised.value)


def test_readings_far_out_and_not_a_time_have_no_time_value():
    readings = np.array(["2001-09-08T21:46:40", "NaT", "-5000000000-01-01"], "M8[s]")
    assert ZONE.times_of_local(readings).tolist() == [1000000000, -1, -1]
    assert ZONE.times_of_local(readings.astype("M8[ns]")[:2]).tolist() == [1000000000, -1]
    assert ZONE.look_up_locals(readings[:2])["kind"].tolist() == [tickdate.LocalKind.UNIQUE, tickdate.LocalKind.NONE]


@pytest.mark.parametrize(
    "tz, error",
    [(5, TypeError), ("EST5\0EDT", ValueError), (tickdate.Rule(std_name="ABCD"), ValueError),
     (tickdate.Rule(minutes_west=2**40), ValueError), (tickdate.Rule(shift=1.5), TypeError),
     (tickdate.Rule(dst_name=b"EDT"), TypeError)],
)
def test_refused_zones(tz, error):
    with pytest.raises(error):
        tickdate.Zone(tz)


@settings(max_examples=300, deadline=None)
@given(st.sampled_from(INTEGER_DTYPES).flatmap(lambda dtype: hnp.arrays(dtype, hnp.array_shapes(max_dims=3))))
def test_any_integer_array_converts_as_its_int32_values_or_is_refused(values):
    wide = values.astype(object)
    inside = bool(np.all((wide >= -(2**31)) & (wide < 2**31))) if values.size else True
    if inside:
        expected = ZONE.local_datetime64(values.astype(np.int32))
        assert np.array_equal(ZONE.local_datetime64(values), expected, equal_nan=True)
        assert ZONE.local_times(values).tolist() == ZONE.local_times(values.astype(np.int32)).tolist()
    else:
        with pytest.raises(ValueError, match="lies outside the 32-bit range"):
            ZONE.local_datetime64(values)
        coerced = ZONE.local_datetime64(values, errors="coerce")
        outside = (wide < -(2**31)) | (wide >= 2**31)
        assert np.all(np.isnat(coerced[outside]))
        assert np.array_equal(
            coerced[~outside], ZONE.local_datetime64(values[~outside].astype(np.int32)), equal_nan=True
        )


@pytest.mark.parametrize("dtype", [np.int64, np.uint32, np.int16])
def test_large_arrays_of_other_integer_dtypes_convert_piece_by_piece_as_int32_does(dtype):
    info = np.iinfo(dtype)
    values = np.random.default_rng(11).integers(max(info.min, -(2**31)), min(info.max, 2**31 - 1), size=(3, 100001))
    values = values.astype(dtype)
    narrow = values.astype(np.int32)
    assert np.array_equal(ZONE.local_datetime64(values), ZONE.local_datetime64(narrow), equal_nan=True)
    assert np.array_equal(ZONE.local_times(values[:, ::3]), ZONE.local_times(narrow[:, ::3]))


def test_a_value_out_of_range_far_into_a_large_array_is_named_where_it_is():
    values = np.full((3, 100001), 10**9, np.int64)
    values[2, 7] = 2**31
    values[2, 9] = -(2**40)
    with pytest.raises(ValueError, match=r"time value 2147483648 at index \(2, 7\) lies outside"):
        ZONE.local_datetime64(values)
    with pytest.raises(ValueError, match=r"time value 2147483648 at index \(2, 7\) lies outside"):
        ZONE.local_times(values)
    coerced = ZONE.local_datetime64(values, errors="coerce")
    assert np.isnat(coerced).sum() == 2 and np.isnat(coerced[2, 7]) and np.isnat(coerced[2, 9])
    assert ZONE.local_times(values, errors="coerce")["tm_mday"][2, 6:10].tolist() == [8, 0, 8, 0]
