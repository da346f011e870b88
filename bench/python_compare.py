#!/usr/bin/python3
"""The Python package against pandas and the standard library on the same
values, outputs compared first, then timed; and a Dask cluster of one
worker process against one of two.

    TICKDATE_LIBRARY=build/release/timemodel/libtickdate.so.2 /usr/bin/python3 bench/python_compare.py [VALUES [DASK_VALUES]]

VALUES (10**7 by default) are instants of 2007-2037, where
EST5EDT,3,2,0,7200,11,1,0,7200,3600 agrees with the zone database's
America/New_York: as int64 seconds, and as a tz-aware (UTC)
``datetime64[ns]`` Series with a part of a second; the readings converted
back are their naive local readings, every second of the days the clock
changes among them. DASK_VALUES (10**8) are made and converted on the
workers. Each timing is the best of three runs (the
datetime.fromtimestamp loop runs once); the figures are wall-clock
nanoseconds per value and the ratios of the other's time to tickdate's.
"""

import datetime
import os
import sys
import threading
import time
import zoneinfo

import numpy as np
import pandas

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "python"))

import tickdate  # noqa: E402
import tickdate.pandas  # noqa: E402

RULE = "EST5EDT,3,2,0,7200,11,1,0,7200,3600"
ZONE_NAME = "America/New_York"
START, END = 1167609600, 2145916800  # 2007-01-01 and 2038-01-01 UTC
PANDAS_FIELDS = ("year", "month", "day", "hour", "minute", "second", "microsecond", "nanosecond")
PANDAS_FIELDS += ("dayofweek", "dayofyear")


def best_of(function, runs=3):
    best = float("inf")
    for _ in range(runs):
        started = time.perf_counter()
        result = function()
        best = min(best, time.perf_counter() - started)
    return best, result


def line(what, ours, theirs, count):
    print(
        f"{what:<74} {ours / count * 1e9:7.1f} ns  vs {theirs / count * 1e9:7.1f} ns  "
        f"ratio {theirs / ours:6.1f}x",
        flush=True,
    )


def spread(indices):
    return START + (indices * 2654435761) % (END - START)


def instants(values):
    """The values as a tz-aware UTC Series of datetime64[ns], each with a
    part of a second."""
    parts = (np.arange(values.size, dtype=np.int64) * 7919) % 10**9
    return pandas.Series((values * 10**9 + parts).view("M8[ns]")).dt.tz_localize("UTC")


def readings_of(walls):
    """Naive local readings: `walls`, with every second from 00:59:00 to
    03:00:59 of the days the clock changes in 2007-2037 spread among them."""
    days = [
        datetime.date(year, month, day)
        for year in range(2007, 2038)
        for month, first in ((3, 8), (11, 1))
        for day in range(first, first + 7)
        if datetime.date(year, month, day).weekday() == 6
    ]
    changes = ((np.array(days, "M8[s]") + np.timedelta64(59 * 60, "s"))[:, None] + np.arange(7320)).reshape(-1)
    readings = walls.to_numpy().copy()
    step = max(1, readings.size // changes.size)
    readings[::step][: changes.size] = changes[: readings[::step].size]
    return pandas.Series(readings)


def pandas_local(series):
    return series.dt.tz_convert(ZONE_NAME).dt.tz_localize(None)


def pandas_fields(series):
    local = series.dt.tz_convert(ZONE_NAME)
    fields = {name: getattr(local.dt, name) for name in PANDAS_FIELDS}
    fields["utc_offset"] = (local.dt.tz_localize(None) - series.dt.tz_localize(None)).dt.total_seconds()
    fields["is_dst"] = fields["utc_offset"] == -4 * 3600
    return fields


def pandas_times(readings):
    return readings.dt.tz_localize(ZONE_NAME, ambiguous="NaT", nonexistent="shift_forward")


def seconds_of(localized):
    """tz_localize's instants as whole seconds, -1 for NaT."""
    nanoseconds = localized.dt.tz_convert(None).to_numpy().view(np.int64)
    return np.where(localized.isna(), -1, np.floor_divide(nanoseconds, 10**9))


def same_outputs(values, series, readings, zone):
    """Every reading, field and value of ours against pandas' (and the
    local readings against datetime.fromtimestamp), or the first that
    differs."""
    walls = zone.local_datetime64(series)
    if not np.array_equal(walls, pandas_local(series).to_numpy()):
        return "local_datetime64 differs from pandas' tz_convert().tz_localize(None)"
    fields, theirs = zone.local_fields(series), pandas_fields(series)
    for name, column in theirs.items():
        if not np.array_equal(fields[name], column.to_numpy()):
            return f"local_fields' {name} differs from pandas'"
    ours = zone.times_of_local(readings, ambiguous="NaT", nonexistent="shift_forward")
    if not np.array_equal(ours, seconds_of(pandas_times(readings))):
        return "times_of_local differs from pandas' tz_localize"
    new_york = zoneinfo.ZoneInfo(ZONE_NAME)
    listed = [datetime.datetime.fromtimestamp(value, new_york).replace(tzinfo=None) for value in values.tolist()]
    if not np.array_equal(np.array(listed, dtype="M8[s]"), zone.local_datetime64(values)):
        return "local_datetime64 differs from datetime.fromtimestamp"
    return None


def compare(values, zone):
    count = values.size
    series = instants(values)
    readings = readings_of(pandas_local(series))
    print(f"{count} values of 2007-2037, {RULE} against {ZONE_NAME}; tickdate {tickdate.library_version()}")
    print(f"machine: {os.cpu_count()} cores, load average {os.getloadavg()[0]:.1f} at the start")
    differs = same_outputs(values, series, readings, zone)
    if differs:
        sys.exit(differs)
    print("outputs: the same readings, fields and values as pandas, and readings as datetime.fromtimestamp")

    ours, _ = best_of(lambda: tickdate.pandas.local_datetimes(series, zone))
    theirs, _ = best_of(lambda: pandas_local(series))
    line("tickdate.pandas.local_datetimes / tz_convert(zone).tz_localize(None), [ns]", ours, theirs, count)
    out = np.empty(count, "M8[ns]")
    ours, _ = best_of(lambda: zone.local_datetime64(series, out=out))
    line("zone.local_datetime64(series, out=) / the same", ours, theirs, count)
    ours, _ = best_of(lambda: zone.local_fields(series))
    theirs, _ = best_of(lambda: pandas_fields(series))
    line("zone.local_fields (12 fields) / tz_convert + 10 accessors, offset and is_dst", ours, theirs, count)
    out = np.empty(count, tickdate.FRACTION_FIELDS_DTYPE)
    fields_out, _ = best_of(lambda: zone.local_fields(series, out=out))
    line("zone.local_fields(series, out=) / the same", fields_out, theirs, count)
    accessors, _ = best_of(lambda: [getattr(series.dt.tz_convert(ZONE_NAME).dt, name) for name in PANDAS_FIELDS])
    line("zone.local_fields(series, out=) / tz_convert + the 10 accessors alone", fields_out, accessors, count)
    frame, _ = best_of(lambda: tickdate.pandas.local_fields(series, zone))
    line("tickdate.pandas.local_fields (a frame) / the same", frame, accessors, count)
    ours, _ = best_of(lambda: tickdate.pandas.times_of_local(readings, zone, "NaT", "shift_forward"))
    theirs, _ = best_of(lambda: pandas_times(readings))
    line("tickdate.pandas.times_of_local / tz_localize(zone, 'NaT', 'shift_forward')", ours, theirs, count)
    others(values, zone)


def others(values, zone):
    """The int64 and int32 conversions against the standard library, and
    four threads against one."""
    count = values.size
    new_york = zoneinfo.ZoneInfo(ZONE_NAME)
    listed = values.tolist()
    ours, _ = best_of(lambda: zone.local_datetime64(values))
    theirs, _ = best_of(lambda: [datetime.datetime.fromtimestamp(value, new_york) for value in listed], runs=1)
    line("zone.local_datetime64 of int64 / a datetime.fromtimestamp(v, ZoneInfo) loop", ours, theirs, count)
    narrow = values.astype(np.int32)
    narrow_time, _ = best_of(lambda: zone.local_datetime64(narrow))
    print(f"local_datetime64 of int32 input (no range check): {narrow_time / count * 1e9:.1f} ns a value")
    readings = zone.local_datetime64(narrow)
    back_time, _ = best_of(lambda: zone.times_of_local(readings, hint=1))
    print(f"times_of_local of datetime64[s] readings with a hint: {back_time / count * 1e9:.1f} ns a value")

    # The GIL is released during a batch: four threads on four quarters,
    # for the conversion that computes the most.
    quarters = np.array_split(narrow, 4)
    one_thread, _ = best_of(lambda: [zone.local_times(part) for part in quarters])

    def threaded():
        threads = [threading.Thread(target=zone.local_times, args=(part,)) for part in quarters]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()

    threads_time, _ = best_of(threaded)
    print(f"local_times on 4 threads, a quarter each: {one_thread / threads_time:.1f}x the speed of one thread")


def dask_run(count):
    import dask.array
    from distributed import Client, LocalCluster

    zone = tickdate.Zone(RULE)
    partitions = 64
    times = {}
    for workers in (1, 2):
        with LocalCluster(
            n_workers=workers, threads_per_worker=1, processes=True, dashboard_address=None
        ) as cluster, Client(cluster):

            runs = iter(range(4))

            def shown():
                # A graph of its own each run: the cluster would otherwise
                # answer from the results it still holds.
                first = next(runs)
                indices = dask.array.arange(first, first + count, chunks=-(-count // partitions), dtype=np.int64)
                walls = spread(indices).map_blocks(zone.local_datetime64, dtype="datetime64[s]")
                return int((~walls.map_blocks(np.isnat, dtype=bool)).sum().compute())

            shown()  # the workers import the package once
            times[workers], result = best_of(shown)
            if result != count:
                sys.exit(f"the Dask run on {workers} workers gave {result} readings of {count} values")
    print(
        f"Dask, {count} values in {partitions} partitions: 1 worker process {times[1]:.2f} s, "
        f"2 worker processes {times[2]:.2f} s, ratio {times[1] / times[2]:.2f}x"
    )


def main(arguments):
    count = int(arguments[0]) if arguments else 10**7
    dask_count = int(arguments[1]) if len(arguments) > 1 else 10**8
    values = spread(np.arange(count, dtype=np.int64))
    compare(values, tickdate.Zone(RULE))
    dask_run(dask_count)


if __name__ == "__main__":
    main(sys.argv[1:])
