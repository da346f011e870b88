#!/usr/bin/python3
"""The shared library from Python's ctypes, standard library only.

Finds libtickdate by its name, as ctypes.util.find_library does (the loader's
cache, or LD_LIBRARY_PATH for a prefix install), and converts COUNT values
(default 10**6) already in an array('i') with one batch call. The wall-clock
seconds must be those of datetime.fromtimestamp() under the same fixed
offset, value for value, and the records of a sample those of datetime's
fields; prints the time of the call beside that of the datetime loop.

    LD_LIBRARY_PATH=PREFIX/lib/x86_64-linux-gnu /usr/bin/python3 ctypes_consumer.py [COUNT]
"""

import ctypes
import ctypes.util
import datetime
import sys
import time
from array import array


class Zone(ctypes.Structure):
    """tickdate_zone: 256 opaque bytes, aligned as an int64_t."""
    _fields_ = [("opaque", ctypes.c_int64 * 32)]


class BrokenDownTime(ctypes.Structure):
    _fields_ = [(name, ctypes.c_int32) for name in (
        "tm_sec", "tm_min", "tm_hour", "tm_mday", "tm_mon", "tm_year", "tm_wday", "tm_yday",
        "tm_isdst")]


def load():
    name = ctypes.util.find_library("tickdate")
    if name is None:
        sys.exit("ctypes.util.find_library('tickdate') found nothing")
    library = ctypes.CDLL(name)
    library.tickdate_version.restype = ctypes.c_char_p
    library.tickdate_zone_from_tz.argtypes = [ctypes.POINTER(Zone), ctypes.c_char_p]
    library.tickdate_zone_from_tz.restype = None
    library.tickdate_wall_seconds_of.argtypes = [
        ctypes.POINTER(Zone), ctypes.c_void_p, ctypes.c_size_t, ctypes.c_void_p, ctypes.c_void_p]
    library.tickdate_wall_seconds_of.restype = ctypes.c_size_t
    library.tickdate_local_times_of.argtypes = [
        ctypes.POINTER(Zone), ctypes.c_void_p, ctypes.c_size_t, ctypes.c_void_p, ctypes.c_void_p]
    library.tickdate_local_times_of.restype = ctypes.c_size_t
    return name, library


def address(buffer):
    return buffer.buffer_info()[0]


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 10**6
    name, library = load()
    zone = Zone()
    library.tickdate_zone_from_tz(ctypes.byref(zone), b"CET-1")
    offset = datetime.timezone(datetime.timedelta(hours=1))

    # Values spread over 1970-2037, built before anything is timed.
    values = array("i", ((i * 2654435761) % 2145916800 for i in range(count)))
    walls = array("q", bytes(8 * count))
    classes = array("b", bytes(count))

    started = time.perf_counter()
    converted = library.tickdate_wall_seconds_of(
        ctypes.byref(zone), address(values), count, address(walls), address(classes))
    call = time.perf_counter() - started

    started = time.perf_counter()
    expected = [datetime.datetime.fromtimestamp(value, offset) for value in values]
    loop = time.perf_counter() - started

    if converted != count:
        sys.exit(f"{converted} of {count} values converted")
    utc = datetime.timezone.utc
    for value, wall, found, local in zip(values, walls, classes, expected):
        if wall != int(local.replace(tzinfo=utc).timestamp()) or found != -1:
            sys.exit(f"{value}: wall-clock seconds {wall}, class {found}; datetime gives {local}")

    sample = min(count, 1000)
    records = (BrokenDownTime * sample)()
    if library.tickdate_local_times_of(ctypes.byref(zone), address(values), sample,
                                       ctypes.addressof(records), None) != sample:
        sys.exit("the records of the sample did not all convert")
    for record, local in zip(records, expected):
        fields = (record.tm_year + 1900, record.tm_mon + 1, record.tm_mday, record.tm_hour,
                  record.tm_min, record.tm_sec, record.tm_yday + 1, (record.tm_wday + 6) % 7)
        if fields != (local.year, local.month, local.day, local.hour, local.minute, local.second,
                      local.timetuple().tm_yday, local.weekday()):
            sys.exit(f"record {fields}; datetime gives {local}")

    version = library.tickdate_version().decode()
    print(f"ctypes: {name} {version}: {count} values converted as datetime converts them; "
          f"the batch call {call * 1e3:.1f} ms, the datetime.fromtimestamp loop {loop * 1e3:.1f} ms "
          f"({loop / call:.0f}x)")


if __name__ == "__main__":
    main()
