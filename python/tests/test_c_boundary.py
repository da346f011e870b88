"""Time values are signed at the library's boundary: the negative ones lie
before 1970 and have no local time, in every dtype and every call, under
zones west of UTC (where a value past 2**31 would wrap to them), at UTC and
east of it."""

import numpy as np
import pytest

import tickdate

NEGATIVES = [-(2**31), -(2**31) + 1, -(2**31) + 17999, -3600, -2, -1]
ZONES = [tickdate.Zone(), tickdate.Zone("UTC0"), tickdate.Zone("CET-1CES,3,-1,0,7200,10,-1,0,10800,3600")]


@pytest.mark.parametrize("zone", ZONES, ids=["built-in", "UTC0", "CET-1CES"])
@pytest.mark.parametrize("dtype", [np.int32, np.int64, np.int16, object])
def test_negative_values_have_no_local_time(zone, dtype):
    lowest = -(2**63) if dtype is object else np.iinfo(dtype).min
    values = np.array([v for v in NEGATIVES if v >= lowest] + [10**9 if dtype is not np.int16 else 20000], dtype)
    walls = zone.local_datetime64(values)
    assert np.isnat(walls[:-1]).all() and not np.isnat(walls[-1])
    records = zone.local_times(values)
    assert (records[:-1] == np.zeros(1, tickdate.LOCAL_TIME_DTYPE)).all() and records["tm_year"][-1] in (70, 101)


def test_int32_min_is_missing_not_2038():
    assert np.isnat(tickdate.Zone().local_datetime64(np.array([-(2**31)], np.int32))).all()
    assert tickdate.Zone().local_time(-(2**31)) is None


def test_int32_and_int64_agree_on_every_sampled_32_bit_value():
    values = np.random.default_rng(2038).integers(-(2**31), 2**31, size=200000, dtype=np.int64)
    values[:4] = [-(2**31), -1, 0, 2**31 - 1]
    for zone in ZONES:
        wide = zone.local_datetime64(values)
        narrow = zone.local_datetime64(values.astype(np.int32))
        np.testing.assert_array_equal(wide, narrow)
        assert np.isnat(wide[values < 0]).all()
