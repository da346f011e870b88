#!/usr/bin/python3
"""Converts a partitioned dataset of time values on a Dask cluster of worker
processes and checks, element for element, that the result is what one
process makes of the same values.

    /usr/bin/python3 python/examples/dask_convert.py [VALUES [PARTITIONS [WORKERS]]]

The values (10**7 in 16 partitions by default) are made on the workers;
each partition is converted there with ``map_blocks`` (a dask array) and
``map_partitions`` (a dask dataframe, with ``meta=``: the result's dtypes,
which Dask would otherwise find by calling the conversion on made-up
values), the zone reaching the workers as its pickled rule. Worker processes import this script again, so all the work
is under the main guard.
"""

import sys

import dask.array
import dask.dataframe
import numpy as np
import pandas
from distributed import Client, LocalCluster

import tickdate
import tickdate.pandas

# The United States' rule since 2007.
ZONE = tickdate.Zone("EST5EDT,3,2,0,7200,11,1,0,7200,3600")


def spread(indices):
    """Time values over the whole 32-bit range, as int64, from their indices."""
    return (indices * 2654435761 + 12345) % 2**32 - 2**31


def main(arguments):
    count = int(arguments[0]) if arguments else 10**7
    partitions = int(arguments[1]) if len(arguments) > 1 else 16
    workers = int(arguments[2]) if len(arguments) > 2 else 2
    with LocalCluster(
        n_workers=workers, threads_per_worker=1, processes=True, dashboard_address=None
    ) as cluster, Client(cluster):
        values = spread(dask.array.arange(count, chunks=-(-count // partitions), dtype=np.int64))
        walls = values.map_blocks(ZONE.local_datetime64, dtype="datetime64[s]")
        fields = values.map_blocks(ZONE.local_times, dtype=tickdate.LOCAL_TIME_DTYPE)
        column = dask.dataframe.from_dask_array(values, columns="value")
        readings = column.map_partitions(tickdate.pandas.local_datetimes, ZONE, meta=("value", "datetime64[ns]"))
        # meta: the frame of no rows that the call itself makes, its columns'
        # nullable dtypes included.
        no_rows = tickdate.pandas.local_fields(pandas.Series([], dtype=np.int64), ZONE)
        days = column.map_partitions(tickdate.pandas.local_fields, ZONE, meta=no_rows)["dayofyear"].sum()
        walls, fields, readings, days = dask.compute(walls, fields, readings, days)
        assert values.numblocks[0] == partitions

    expected = spread(np.arange(count, dtype=np.int64))
    same = (
        np.array_equal(walls, ZONE.local_datetime64(expected), equal_nan=True)
        and np.array_equal(fields, ZONE.local_times(expected))
        and np.array_equal(readings.to_numpy(), ZONE.local_datetime64(expected).astype("datetime64[ns]"), equal_nan=True)
        and days == ZONE.local_fields(expected)["dayofyear"].sum(dtype=np.int64)
    )
    shown = int(np.count_nonzero(~np.isnat(walls)))
    print(
        f"{count} values in {partitions} partitions on {workers} worker processes: "
        f"{shown} with a local time, {'the same as' if same else 'NOT the same as'} in one process"
    )
    return 0 if same else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
