"""What the tests share: the C interface's single calls, to check the
package's batch conversions against, and deterministic samples of rules,
time values and readings."""

import ctypes
import os
import sys

import hypothesis
import numpy as np
import pytest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), os.pardir))

import tickdate  # noqa: E402
from tickdate import _library  # noqa: E402

_c = _library.library
_zone_p = ctypes.POINTER(_library.CZone)
_c.tickdate_local_time_of.restype = ctypes.c_int
_c.tickdate_local_time_of.argtypes = [_zone_p, ctypes.c_int32, ctypes.POINTER(_library.CBrokenDownTime)]
_c.tickdate_time_of_local.restype = ctypes.c_int32
_c.tickdate_time_of_local.argtypes = [_zone_p, ctypes.POINTER(_library.CBrokenDownTime)]
_c.tickdate_look_up_local.restype = _library.CLocalLookup
_c.tickdate_look_up_local.argtypes = [_zone_p, ctypes.POINTER(_library.CBrokenDownTime)]

FIELDS = tickdate.LOCAL_TIME_DTYPE.names

# No example database: the suite writes nothing into the tree, and every
# run draws the same examples.
hypothesis.settings.register_profile("tickdate", database=None, derandomize=True)
hypothesis.settings.load_profile("tickdate")


def c_local_time(zone, value):
    """tickdate_local_time_of(): the nine fields, or None."""
    result = _library.CBrokenDownTime()
    if not _c.tickdate_local_time_of(zone._pointer, int(value), ctypes.byref(result)):
        return None
    return tuple(getattr(result, name) for name in FIELDS)


def _c_reading(fields):
    reading = _library.CBrokenDownTime()
    for name, field in zip(FIELDS, fields):
        setattr(reading, name, int(field))
    return reading


def c_time_of_local(zone, fields):
    """tickdate_time_of_local() of nine fields."""
    return _c.tickdate_time_of_local(zone._pointer, ctypes.byref(_c_reading(fields)))


def c_look_up(zone, fields):
    """tickdate_look_up_local() of nine fields, as five numbers."""
    lookup = _c.tickdate_look_up_local(zone._pointer, ctypes.byref(_c_reading(fields)))
    return (lookup.kind, lookup.value, lookup.first_pass, lookup.second_pass, lookup.transition)


# Rules written out: the built-in one, UTC, the United States' rule since
# 2007, the southern hemisphere, a window that ends past the year, a
# negative shift, a shift of most of a day, odd offsets, no daylight saving.
TZ_TEXTS = [
    None,
    "UTC0",
    "EST5EDT,3,2,0,7200,11,1,0,7200,3600",
    "AES-10ADT,10,-1,0,7200,3,-1,0,10800,3600",
    "CET-1CES,3,-1,0,7200,10,-1,0,10800,3600",
    "EST5EDT,4,1,0,3600,12,-1,6,7200,3600",
    "IST-1GMT,10,-1,0,7200,3,-1,0,3600,-3600",
    "XXX3YYY,1,1,0,0,12,-1,6,86399,86399",
    "IST-5:-30",
    "ABC-14",
    "NPT-5:-45",
    "HST10",
]


def generated_rules(count, seed):
    """Rules drawn from the whole of each field's range and beyond it (a
    window out of range is the built-in one), times of any value."""
    generator = np.random.default_rng(seed)
    rules = []
    for _ in range(count):
        shift = int(generator.choice([3600, 1800, -3600, 7200, int(generator.integers(-86399, 86400))]))
        rules.append(
            tickdate.Rule(
                minutes_west=int(generator.integers(-1600, 1600)),
                std_name="STD",
                dst_name=str(generator.choice(["", "D", "DST"], p=[0.1, 0.1, 0.8])),
                start_month=int(generator.integers(1, 13)),
                end_month=int(generator.integers(1, 13)),
                start_week=int(generator.integers(-4, 5)),
                end_week=int(generator.integers(-4, 5)),
                start_day=int(generator.integers(0, 7)) if generator.random() < 0.9 else 31,
                end_day=int(generator.integers(0, 7)),
                start_time=int(generator.choice([3600, 7200, 0, int(generator.integers(-100000, 200000))])),
                end_time=int(generator.choice([7200, 10800, 86399, int(generator.integers(-100000, 200000))])),
                shift=shift,
            )
        )
    return rules


def sample_zones(count, seed):
    return [tickdate.Zone(text) for text in TZ_TEXTS] + [tickdate.Zone(rule) for rule in generated_rules(count, seed)]


def sample_values(count, seed):
    """Time values over the whole 32-bit range, most of them in the years
    the conversions reach, and the edges."""
    generator = np.random.default_rng(seed)
    edges = np.array([-(2**31), -(2**31) + 1, -2, -1, 0, 1, 17999, 18000, 2**31 - 2, 2**31 - 1], dtype=np.int64)
    spread = generator.integers(-(2**31), 2**31, size=count // 4)
    inside = generator.integers(0, 2**31, size=count - count // 4 - edges.size)
    return np.concatenate([edges, spread, inside]).astype(np.int32)


def sample_readings(count, seed):
    """Readings as nine fields: most in range, in 1965..2040, on the hour
    and half hour that daylight saving changes about, some with fields out
    of range that carry over; hints of both kinds."""
    generator = np.random.default_rng(seed)
    readings = np.zeros(count, tickdate.LOCAL_TIME_DTYPE)
    readings["tm_year"] = generator.integers(65, 141, size=count)
    readings["tm_mon"] = generator.integers(0, 12, size=count)
    readings["tm_mday"] = generator.integers(1, 32, size=count)
    readings["tm_hour"] = generator.integers(0, 24, size=count)
    readings["tm_min"] = generator.choice([0, 30, 59], size=count)
    readings["tm_sec"] = generator.integers(0, 60, size=count)
    readings["tm_isdst"] = generator.integers(0, 2, size=count)
    carry = generator.random(count) < 0.1
    readings["tm_mon"][carry] = generator.integers(-30, 40, size=int(carry.sum()))
    readings["tm_sec"][carry] = generator.integers(-200000, 200000, size=int(carry.sum()))
    return readings


@pytest.fixture(scope="session")
def zones():
    return sample_zones(40, seed=22)
