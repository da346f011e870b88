"""What the package makes of readings it cannot place, and of arrays the
library cannot read as they are: a missing field makes its reading
missing, a far datetime64 has no time value, and an unaligned, foreign
order or strided array is copied, with the results of a plain one."""

import numpy as np
import pandas
import pytest
from hypothesis import given, settings
from hypothesis import strategies as st

import tickdate
from tickdate._coerce import for_library
from conftest import sample_readings

ZONE = tickdate.Zone()
UTC = tickdate.Zone("UTC0")
PLACING = ("tm_sec", "tm_min", "tm_hour", "tm_mday", "tm_mon", "tm_year", "tm_isdst")
NONE_LOOKUP = (tickdate.LocalKind.NONE, -1, -1, -1, -1)
# 2001-03-01 12:00:00 and 13:00:00 EST: the second reading is always whole.
FIELDS = {"tm_sec": 0, "tm_min": 0, "tm_hour": 12, "tm_mday": 1, "tm_mon": 2, "tm_year": 101}
NOON, ONE = 983466000, 983469600


def with_field(name, first):
    """The two readings of FIELDS, the first with `first` as its `name`."""
    columns = {key: [value, value] for key, value in FIELDS.items()}
    columns["tm_hour"][1] = 13
    columns[name] = [first, columns[name][1]]
    return columns


@pytest.mark.parametrize(
    "readings",
    [
        with_field("tm_min", None),
        with_field("tm_sec", np.nan),
        with_field("tm_mday", pandas.NA),
        with_field("tm_year", pandas.NaT),
        {**with_field("tm_hour", 0), "tm_hour": np.ma.masked_array([12, 13], mask=[True, False])},
        {**FIELDS, "tm_hour": [12, 13], "tm_mday": pandas.Series([None, 1], dtype="Int64")},
        {**FIELDS, "tm_hour": [12, 13], "tm_mon": pandas.array([None, 2], dtype="Float64")},
        {**FIELDS, "tm_hour": [12, 13], "tm_isdst": [None, 1]},
        pandas.DataFrame({**FIELDS, "tm_hour": [12, 13], "tm_mday": pandas.array([None, 1], dtype="Int64")}),
        pandas.DataFrame({**FIELDS, "tm_hour": [12, 13], "tm_min": [np.nan, 0.0]}),
        np.ma.masked_array(
            ZONE.local_times([NOON, ONE]), mask=[(False,) * 4 + (True,) + (False,) * 4, (False,) * 9]
        ),
    ],
)
def test_a_missing_field_makes_its_reading_missing(readings):
    assert ZONE.times_of_local(readings).tolist() == [-1, ONE]
    assert ZONE.look_up_locals(readings)[0].tolist() == NONE_LOOKUP
    assert ZONE.look_up_locals(readings)[1]["value"] == ONE


def test_a_single_reading_with_a_missing_field_has_no_time_value():
    missing_readings = ({**FIELDS, "tm_min": None}, tickdate.LocalTime(tm_mday=pandas.NA), pandas.NaT, None, pandas.NA)
    for reading in missing_readings:
        assert ZONE.time_of_local(reading) is None
        assert tuple(ZONE.look_up(reading)) == NONE_LOOKUP
    assert ZONE.time_of_local({**FIELDS, "tm_isdst": None}, hint=1) == NOON


def test_fields_that_place_nothing_may_be_missing():
    readings = {**FIELDS, "tm_wday": [None], "tm_yday": [np.nan], "tm_isdst": [np.nan]}
    assert ZONE.times_of_local(readings, hint=0).tolist() == [NOON]
    assert ZONE.times_of_local(readings).tolist() == [-1]


@settings(max_examples=200, deadline=None)
@given(
    st.integers(0, 499),
    st.sampled_from(PLACING),
    st.sampled_from([None, np.nan, pandas.NA, pandas.NaT, "masked"]),
)
def test_any_reading_with_any_missing_field_is_missing_and_the_others_convert_as_before(position, name, value):
    readings = sample_readings(500, seed=3)
    expected = ZONE.times_of_local(readings)
    expected_lookups = ZONE.look_up_locals(readings)
    columns = {key: readings[key] for key in readings.dtype.names}
    if isinstance(value, str):
        columns[name] = np.ma.masked_array(columns[name], mask=np.arange(500) == position)
    else:
        columns[name] = columns[name].astype(object)
        columns[name][position] = value
    expected[position] = -1
    expected_lookups[position] = NONE_LOOKUP
    assert np.array_equal(ZONE.times_of_local(columns), expected)
    assert np.array_equal(ZONE.look_up_locals(columns), expected_lookups)


@pytest.mark.parametrize(
    "tm_sec, errors, result",
    [
        ([0.0, 1.0, -3600.0], "raise", [NOON, NOON + 1, NOON - 3600]),
        (np.array([0, 1, -3600], object), "raise", [NOON, NOON + 1, NOON - 3600]),
        ([0, 1.5, np.inf], "coerce", [NOON, -1, -1]),
        (np.array([0, 2.5, 2**40], object), "coerce", [NOON, -1, -1]),
        ([0, 2**31, -(2**31) - 1], "coerce", [NOON, -1, -1]),
    ],
)
def test_whole_floats_are_numbers_and_coerced_fields_make_their_reading_missing(tm_sec, errors, result):
    assert ZONE.times_of_local({**FIELDS, "tm_sec": tm_sec}, errors=errors).tolist() == result


@pytest.mark.parametrize(
    "tm_sec, error, words",
    [
        ([0, 1.5], ValueError, "reading's tm_sec 1.5 at index 1 is not a whole number"),
        (np.array([[0.0], [-0.25]]), ValueError, "reading's tm_sec -0.25 at index (1, 0) is not a whole number"),
        (np.array([0, 2.5], object), ValueError, "reading's tm_sec 2.5 at index 1 is not a whole number"),
        ([np.inf], ValueError, "reading's tm_sec inf at index 0 lies outside the 32-bit range"),
        (np.array([None, 2**70], object), ValueError, "tm_sec 1180591620717411303424 at index 1 lies outside"),
        (np.array([0, "1"], object), TypeError, "not str ('1') at index 1"),
        (np.array([True]), TypeError, "must be integers or whole floats, not bool"),
        (np.array(["2001-03-01"], "M8[D]"), TypeError, "not datetime64[D]"),
    ],
)
def test_refused_fields(tm_sec, error, words):
    with pytest.raises(error) as raised:
        ZONE.times_of_local({**FIELDS, "tm_sec": tm_sec})
    assert words in str(raised.value)


# Units of a second or more, with values that numpy's cast to seconds
# wraps into 1970..2037: 2^64 / unit + 1 lands a few units after 1970.
LINEAR_UNITS = {"D": 86400, "W": 604800, "h": 3600, "m": 60, "s": 1, "10s": 10, "3D": 3 * 86400}


@settings(max_examples=300, deadline=None)
@given(
    st.sampled_from(sorted(LINEAR_UNITS)),
    st.one_of(st.integers(-(2**63) + 1, 2**63 - 1), st.integers(-(2**32), 2**32), st.just(None)),
)
def test_datetime64_readings_convert_as_their_exact_seconds_or_have_no_time_value(unit, count):
    factor = LINEAR_UNITS[unit]
    if count is None:
        count = 2**64 // factor + 1
    if count >= 2**63:
        count -= 2**64 // factor
    reading = np.array([count], f"M8[{unit}]")
    seconds = count * factor
    expected = UTC.times_of_local(np.array([seconds], "M8[s]")) if 0 <= seconds < 2**31 else [-1]
    assert UTC.times_of_local(reading).tolist() == list(expected)
    assert UTC.look_up_locals(reading)["value"].tolist() == list(expected)


@pytest.mark.parametrize(
    "readings, expected",
    [
        (np.array([213503982334602, 11000, -1, 24855], "M8[D]"), [-1, 950400000, -1, -1]),
        (np.array([2**62, -(2**62), 31 * 12 + 8, -1], "M8[M]"), [-1, -1, 999302400, -1]),
        (np.array([2**62, 2**40, 31], "M8[Y]"), [-1, -1, 978307200]),
        (np.array(["NaT"], "M8"), [-1]),
        # Units below a second, whose cast numpy rounds down by a sum that
        # wraps at the far end before 1970, or cannot cast at all.
        (np.array([-(2**63) + 1, -(2**62), 10**18, -1], "M8[ps]"), [-1, -1, 10**6, -1]),
        (np.array([-(2**63) + 1, 10**18, 2**63 - 1], "M8[fs]"), [-1, 1000, 9223]),
        (np.array([5 * 10**18 - 1, 2**63 - 1, -1], "M8[as]"), [4, 9, -1]),
        (np.array([-(2**63) + 1, 3 * 10**8, 10**9], "M8[3ns]"), [-1, 0, 3]),
        (np.ma.masked_array(np.array([10**9, 10**9], "M8[s]"), mask=[True, False]), [-1, 10**9]),
    ],
)
def test_datetime64_readings_outside_the_clock_have_no_time_value(readings, expected):
    assert UTC.times_of_local(readings).tolist() == expected
    assert UTC.look_up_locals(readings)["value"].tolist() == expected


def unaligned(array):
    """A copy of `array` at an odd address."""
    buffer = np.zeros(array.nbytes + 1, np.uint8)
    view = buffer[1:].view(array.dtype).reshape(array.shape)
    view[...] = array
    return view


VALUES = np.array([10**9, 17999, 2**31 - 1, 1049608800, -1, 0], np.int32)
READINGS = sample_readings(50, seed=8)


@pytest.mark.parametrize(
    "values",
    [
        unaligned(VALUES),
        unaligned(VALUES.astype(np.int64)),
        VALUES.astype(">i4"),
        VALUES.astype(">i8"),
        np.repeat(VALUES, 3)[::3],
        np.repeat(VALUES.astype(np.int64), 2)[1::2],
    ],
)
def test_unaligned_foreign_order_and_strided_time_values_convert_as_plain_ones(values):
    assert np.array_equal(ZONE.local_times(values), ZONE.local_times(VALUES))
    assert np.array_equal(ZONE.local_datetime64(values), ZONE.local_datetime64(VALUES), equal_nan=True)


@pytest.mark.parametrize(
    "readings",
    [
        unaligned(READINGS),
        READINGS.astype(READINGS.dtype.newbyteorder(">")),
        np.repeat(READINGS, 2)[::2],
        np.array([(0, 0, 12, 1, 2, 101, 0, 0, 1)], [(name, "<i4") for name in tickdate.LOCAL_TIME_DTYPE.names]),
    ],
)
def test_unaligned_foreign_order_and_strided_readings_convert_as_plain_ones(readings):
    plain = np.ascontiguousarray(readings.astype(tickdate.LOCAL_TIME_DTYPE))
    assert np.array_equal(ZONE.times_of_local(readings), ZONE.times_of_local(plain))
    assert np.array_equal(ZONE.look_up_locals(readings), ZONE.look_up_locals(plain))
    walls = unaligned(np.array(["2003-10-26T01:30", "2001-09-08T21:46:40"], "M8[s]"))
    assert ZONE.times_of_local(walls, hint=1).tolist() == [1067146200, 1000000000]


@pytest.mark.parametrize(
    "array",
    [
        unaligned(VALUES),
        unaligned(VALUES.astype(np.int64)),
        unaligned(READINGS),
        READINGS.astype(READINGS.dtype.newbyteorder(">")),
        VALUES[::2],
        np.asfortranarray(np.arange(12, dtype=np.int32).reshape(3, 4)),
    ],
)
def test_what_the_library_is_handed_is_a_c_ordered_aligned_native_copy(array):
    handed = for_library(array)
    assert handed.flags.c_contiguous and handed.dtype.isnative and handed.ctypes.data % 8 == 0
    assert not np.shares_memory(handed, array) and np.array_equal(handed, array)
    plain = np.arange(4, dtype=np.int32)
    assert for_library(plain) is plain


@pytest.mark.parametrize("zone", [ZONE, UTC])
def test_masked_time_values_have_no_local_time(zone):
    values = np.ma.masked_array([10**9, 10**9, 2**40, 0], mask=[False, True, True, True])
    walls = zone.local_datetime64(values)
    assert walls[0] == zone.local_datetime64([10**9])[0] and np.isnat(walls[1:]).all()
    assert zone.local_times(values).tolist() == zone.local_times([10**9, -1, -1, -1]).tolist()


@pytest.mark.parametrize("unit", ["ms", "us", "ns"])
def test_nat_below_the_second_is_missing_and_the_first_far_value_is_named(unit):
    # The instant at 10^9 seconds, NaT, and the first datetime64 after NaT,
    # whose second lies far before 32 bits: the library reads NaT in place.
    per_second = {"ms": 10**3, "us": 10**6, "ns": 10**9}[unit]
    counts = np.array([10**9 * per_second + per_second // 4, np.iinfo(np.int64).min, np.iinfo(np.int64).min + 1])
    values = counts.view(f"M8[{unit}]")
    near = values[:2]
    walls = ZONE.local_datetime64(near)
    assert walls[0] == np.datetime64("2001-09-08T21:46:40.25") and np.isnat(walls[1])
    fields = ZONE.local_fields(near)
    assert fields[["day", "microsecond"]].tolist() == [(8, 250000), (0, 0)]
    assert ZONE.local_times(near)["tm_mday"].tolist() == [8, 0]
    for convert in (ZONE.local_datetime64, ZONE.local_fields, ZONE.local_times):
        with pytest.raises(ValueError, match="at index 2 lies outside the 32-bit range"):
            convert(values)
    assert np.isnat(ZONE.local_datetime64(values, errors="coerce")[1:]).all()
    assert ZONE.local_fields(values, errors="coerce")["day"].tolist() == [8, 0, 0]
    # As readings, NaT and the far one have no time value.
    assert ZONE.look_up_locals(values)["kind"].tolist() == [tickdate.LocalKind.UNIQUE] + [tickdate.LocalKind.NONE] * 2
    assert ZONE.times_of_local(values, ambiguous="NaT", nonexistent="NaT").tolist() == [1000014400, -1, -1]
