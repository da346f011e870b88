#!/usr/bin/python3
"""The Python package against pandas and the standard library on the same
values, outputs compared first, then timed; and a Dask cluster of one
worker process against one of two.

    TICKDATE_LIBRARY=build/release/timemodel/libtickdate.so.2 /usr/bin/python3 bench/python_compare.py [VALUES [DASK_VALUES]]

VALUES (10**7 by default) are time values of 2007-2037, as int64, where
EST5EDT,3,2,0,7200,11,1,0,7200,3600 agrees with the zone database's
America/New_York; DASK_VALUES (10**8) are made and converted on the
workers. Each timing is the best of three runs (the datetime.fromtimestamp
loop runs once); the figures are wall-clock nanoseconds per value and the
ratios of the other's time to tickdate's.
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

RULE = "EST5EDT,3,2,0,7200,11,1,0,7200,3600"
ZONE_NAME = "America/New_York"
START, END = 1167609600, 2145916800  # 2007-01-01 and 2038-01-01 UTC


def best_of(function, runs=3):
    best = float("inf")
    for _ in range(runs):
        started = time.perf_counter()
        result = function()
        best = min(best, time.perf_counter() - started)
    return best, result


def line(what, ours, theirs, count):
    print(
        f"{what:<58} {ours / count * 1e9:7.1f} ns  vs {theirs / count * 1e9:7.1f} ns  "
        f"ratio {theirs / ours:6.1f}x",
        flush=True,
    )


def pandas_local(values):
    return pandas.to_datetime(values, unit="s", utc=True).tz_convert(ZONE_NAME).tz_localize(None)


def pandas_fields(values):
    local = pandas.to_datetime(values, unit="s", utc=True).tz_convert(ZONE_NAME)
    return (
        local.year, local.month, local.day, local.hour, local.minute, local.second, local.dayofweek, local.dayofyear
    )


def compare(values, zone):
    count = values.size
    print(f"{count} values of 2007-2037 (int64), {RULE} against {ZONE_NAME}; tickdate {tickdate.library_version()}")

    # Outputs first: every reading and every field, value for value.
    walls = zone.local_datetime64(values)
    if not np.array_equal(walls, pandas_local(values).to_numpy().astype("M8[s]")):
        sys.exit("local_datetime64 differs from pandas' tz_convert")
    fields = zone.local_times(values)
    theirs = pandas_fields(values)
    ours = (
        fields["tm_year"] + 1900,
        fields["tm_mon"] + 1,
        fields["tm_mday"],
        fields["tm_hour"],
        fields["tm_min"],
        fields["tm_sec"],
        (fields["tm_wday"] + 6) % 7,  # pandas counts from Monday
        fields["tm_yday"] + 1,  # and days of the year from 1
    )
    if not all(np.array_equal(a, np.asarray(b)) for a, b in zip(ours, theirs)):
        sys.exit("local_times differs from pandas' fields")
    loop_count = count
    new_york = zoneinfo.ZoneInfo(ZONE_NAME)
    listed = values[:loop_count].tolist()
    readings = [datetime.datetime.fromtimestamp(value, new_york).replace(tzinfo=None) for value in listed]
    if not np.array_equal(np.array(readings, dtype="M8[s]"), walls[:loop_count]):
        sys.exit("local_datetime64 differs from datetime.fromtimestamp")
    del readings
    print("outputs: the same readings and fields as pandas and as datetime.fromtimestamp, for every value")

    ours, _ = best_of(lambda: zone.local_datetime64(values))
    theirs, _ = best_of(lambda: pandas_local(values))
    line("local_datetime64 / pandas tz_convert().tz_localize(None)", ours, theirs, count)
    fields_time, _ = best_of(lambda: zone.local_times(values))
    theirs, _ = best_of(lambda: pandas_fields(values))
    line("local_times / pandas tz_convert + 8 field accessors", fields_time, theirs, count)

    def loop():
        return [datetime.datetime.fromtimestamp(value, new_york) for value in listed]

    theirs, _ = best_of(loop, runs=1)
    line("local_datetime64 / datetime.fromtimestamp(v, ZoneInfo) loop", ours, theirs, loop_count)

    narrow = values.astype(np.int32)
    narrow_time, _ = best_of(lambda: zone.local_datetime64(narrow))
    print(f"local_datetime64 of int32 input (no range check): {narrow_time / count * 1e9:.1f} ns a value")
    readings = zone.local_datetime64(narrow)
    back_time, back = best_of(lambda: zone.times_of_local(readings, hint=1))
    print(f"times_of_local of datetime64 readings: {back_time / count * 1e9:.1f} ns a value")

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


def spread(indices):
    return START + (indices * 2654435761) % (END - START)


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
