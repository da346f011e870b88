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
print(zone.local_times(values)[["tm_year", "tm_mon", "tm_mday", "tm_isdst"]])

# 1:30 on 4 November 2007 happens twice: the hint picks the pass.
twice = np.array(["2007-11-04T01:30", "2007-11-04T01:30"], dtype="datetime64[s]")
print(zone.times_of_local(twice, hint=[1, 0]))
print(zone.look_up(datetime.datetime(2007, 3, 11, 2, 30)).kind.name)

column = pd.Series([1000000000, None], index=["a", "b"], dtype="Int64")
print(tickdate.pandas.local_datetimes(column, zone))

try:
    zone.local_datetime64([2**32 + 10**9])
except ValueError as error:
    print(error)
