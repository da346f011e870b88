"""Every call of the package against the C interface's single calls, over
generated rules, time values and readings."""

import datetime

import numpy as np
import pytest
from conftest import FIELDS, c_local_time, c_look_up, c_time_of_local, sample_readings, sample_values

import tickdate

VALUES = sample_values(6000, seed=1)
READINGS = sample_readings(3000, seed=2)


def _wall(fields):
    """The naive datetime64 that a reading's fields show."""
    sec, minute, hour, mday, mon, year = fields[:6]
    return np.datetime64(datetime.datetime(year + 1900, mon + 1, mday, hour, minute, sec), "s")


def test_local_times_and_local_time_agree_with_the_single_call(zones):
    for zone in zones:
        records = zone.local_times(VALUES)
        assert records.dtype == tickdate.LOCAL_TIME_DTYPE and records.shape == VALUES.shape
        for value, record in zip(VALUES.tolist(), records.tolist()):
            expected = c_local_time(zone, value)
            assert record == (expected or (0,) * 9), (zone, value)
            single = zone.local_time(value)
            assert (None if single is None else tuple(single)) == expected, (zone, value)


def test_local_datetime64_shows_the_single_call_fields(zones):
    for zone in zones:
        walls = zone.local_datetime64(VALUES)
        assert walls.dtype == np.dtype("datetime64[s]") and walls.shape == VALUES.shape
        for value, wall in zip(VALUES.tolist(), walls):
            expected = c_local_time(zone, value)
            if expected is None:
                assert np.isnat(wall), (zone, value)
            else:
                assert wall == _wall(expected), (zone, value)


def test_times_of_local_from_records_agrees_with_the_single_call(zones):
    for zone in zones:
        values = zone.times_of_local(READINGS)
        assert values.dtype == np.int32 and values.shape == READINGS.shape
        for reading, value in zip(READINGS.tolist(), values.tolist()):
            assert value == c_time_of_local(zone, reading), (zone, reading)


@pytest.mark.parametrize("hint", [0, 1])
def test_times_of_local_from_datetime64_with_a_hint_agrees_with_the_single_call(zones, hint):
    in_range = READINGS[
        (READINGS["tm_mon"] >= 0) & (READINGS["tm_mon"] < 12) & (READINGS["tm_mday"] <= 28) & (READINGS["tm_sec"] >= 0)
        & (READINGS["tm_sec"] < 60)
    ]
    walls = np.array([_wall(reading) for reading in in_range.tolist()])
    for zone in zones[:20]:
        values = zone.times_of_local(walls, hint=hint)
        per_element = zone.times_of_local(walls, hint=np.full(walls.shape, hint))
        assert np.array_equal(values, per_element)
        for reading, wall, value in zip(in_range.tolist(), walls, values.tolist()):
            expected = c_time_of_local(zone, reading[:8] + (hint,))
            assert value == expected, (zone, wall)
            assert zone.time_of_local(wall.item(), hint=hint) == (None if expected == -1 else expected)


def test_look_up_and_look_up_locals_agree_with_the_single_call(zones):
    for zone in zones:
        lookups = zone.look_up_locals(READINGS)
        assert lookups.dtype == tickdate.LOOKUP_DTYPE
        for reading, lookup in zip(READINGS[:600].tolist(), lookups[:600].tolist()):
            expected = c_look_up(zone, reading)
            assert lookup == expected, (zone, reading)
            single = zone.look_up(tickdate.LocalTime(*reading))
            assert isinstance(single.kind, tickdate.LocalKind) and tuple(single) == expected


def test_every_reading_shown_comes_back_to_its_value(zones):
    # The clock's own readings: each is shown by the value it came from.
    for zone in zones:
        records = zone.local_times(VALUES)
        shown = records["tm_mday"] != 0
        in_years = shown & (records["tm_year"] >= 70) & (records["tm_year"] <= 137) & (VALUES >= 0)
        lookups = zone.look_up_locals(records[in_years])
        values = VALUES[in_years]
        assert np.all((lookups["first_pass"] == values) | (lookups["second_pass"] == values)), zone


def test_fields_as_a_mapping_broadcast_and_read_as_records():
    zone = tickdate.Zone()
    mapping = {"tm_year": 103, "tm_mon": 9, "tm_mday": 26, "tm_hour": [0, 1, 1, 2], "tm_min": 30, "tm_sec": 0}
    assert zone.times_of_local(mapping, hint=1).tolist() == [1067142600, 1067146200, 1067146200, 1067153400]
    assert zone.times_of_local(mapping, hint=[1, 1, 0, 1]).tolist() == [1067142600, 1067146200, 1067149800, 1067153400]
    records = np.zeros(4, [(name, np.int64) for name in FIELDS[:6]])
    for name, column in mapping.items():
        records[name] = column
    assert zone.times_of_local(records, hint=[1, 1, 0, 1]).tolist() == [1067142600, 1067146200, 1067149800, 1067153400]


@pytest.mark.parametrize(
    "reading, hint, expected",
    [
        (datetime.datetime(2001, 9, 8, 21, 46, 40), None, 1000000000),
        (datetime.datetime(2001, 9, 8, 21, 46, 40, 999999), None, 1000000000),
        (tickdate.LocalTime(tm_year=103, tm_mon=9, tm_mday=26, tm_hour=1, tm_min=30), None, 1067146200),
        (tickdate.LocalTime(tm_year=103, tm_mon=9, tm_mday=26, tm_hour=1, tm_min=30, tm_isdst=0), None, 1067149800),
        (np.datetime64("2003-10-26T01:30"), 0, 1067149800),
        (np.datetime64("2003-04-06T01:30:00.750"), 1, 1049610600),
        (np.datetime64("NaT"), None, None),
        (datetime.datetime(2038, 1, 1), None, None),
        (datetime.datetime(1969, 12, 31, 23), None, None),
    ],
)
def test_time_of_local_of_one_reading(reading, hint, expected):
    assert tickdate.Zone().time_of_local(reading, hint=hint) == expected


def test_shapes_are_kept():
    zone = tickdate.Zone()
    values = np.arange(24, dtype=np.int64).reshape(2, 3, 4) * 86400 + 10**9
    assert zone.local_times(values).shape == (2, 3, 4)
    assert zone.local_datetime64(values).shape == (2, 3, 4)
    assert zone.local_datetime64(values[:, ::2, 1:]).tolist() == zone.local_datetime64(values)[:, ::2, 1:].tolist()
    assert zone.times_of_local(zone.local_times(values)).tolist() == values.tolist()
    assert zone.local_times(np.int64(10**9)).shape == ()
    assert zone.local_datetime64([]).shape == (0,)
    assert zone.times_of_local(np.array([], "M8[s]")).shape == (0,)
