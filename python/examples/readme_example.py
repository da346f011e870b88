# One value, a numpy array and a pandas column under one zone rule, and
# readings back to time values.
import datetime

import numpy as np
import pandas as pd

import tickdate
import tickdate.pandas

# The United States' rule since 2007 (tickdate.Zone() is the built-in one).
zone = tickdate.Zone("EST5EDT,3,2,0,7200,11,1,0,7200,3600")
print(zone.local_time(1000000000))

values = np.array([1000000000, 1173596399, 1173596400, 17999])
print(zone.local_datetime64(values))
print(zone.local_fields(values)[["year", "month", "day", "hour", "is_dst", "utc_offset"]])

# datetime64 of any unit (naive ones are instants in UTC), the part of a
# second kept.
print(zone.local_datetime64(np.array(["2001-09-09T01:46:40.125"], dtype="datetime64[ms]")))

# 1:30 on 4 November 2007 happens twice and 2:30 on 11 March never:
# pandas' policies choose, or the command's own hint.
readings = np.array(["2007-11-04T01:30", "2007-11-04T01:30", "2007-03-11T02:30"], dtype="datetime64[s]")
print(zone.times_of_local(readings, ambiguous=np.array([True, False, False]), nonexistent="shift_forward"))
print(zone.times_of_local(readings, hint=[1, 0, 1]))
print(zone.look_up(datetime.datetime(2007, 3, 11, 2, 30)).kind.name)

column = pd.Series([1194154200, 1194157800, None], index=["a", "b", "c"], dtype="Int64")
print(column.tickdate.local_datetimes(zone, tz_aware=True))
print(column.tickdate.local_fields(zone)[["hour", "minute", "is_dst"]])

try:
    zone.local_datetime64([2**32 + 10**9])
except ValueError as error:
    print(error)
