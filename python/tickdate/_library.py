"""The shared library libtickdate.so.2 and the C records of its interface.

Where the library comes from, first found first used:

1. the path in the environment variable ``TICKDATE_LIBRARY``, when set;
2. ``libtickdate.so.2`` as the dynamic loader finds it (the installed
   ``libtickdate2`` package, or ``LD_LIBRARY_PATH``);
3. whatever ``ctypes.util.find_library("tickdate")`` names.

The library must be of major version 2.
"""

import ctypes
import ctypes.util
import os

SONAME = "libtickdate.so.2"

# The result of a batch call that refused its arguments (SIZE_MAX).
BATCH_REFUSED = ctypes.c_size_t(-1).value


class CBrokenDownTime(ctypes.Structure):
    _fields_ = [
        (name, ctypes.c_int32)
        for name in (
            "tm_sec",
            "tm_min",
            "tm_hour",
            "tm_mday",
            "tm_mon",
            "tm_year",
            "tm_wday",
            "tm_yday",
            "tm_isdst",
        )
    ]


class CZoneRule(ctypes.Structure):
    _fields_ = [
        ("minutes_west", ctypes.c_int32),
        ("std_name", ctypes.c_char * 4),
        ("dst_name", ctypes.c_char * 4),
        ("start_month", ctypes.c_int32),
        ("end_month", ctypes.c_int32),
        ("start_week", ctypes.c_int32),
        ("end_week", ctypes.c_int32),
        ("start_day", ctypes.c_int32),
        ("end_day", ctypes.c_int32),
        ("start_time", ctypes.c_int32),
        ("end_time", ctypes.c_int32),
        ("shift", ctypes.c_int32),
    ]


class _ZoneBytes(ctypes.Union):
    _fields_ = [("bytes", ctypes.c_ubyte * 256), ("align", ctypes.c_int64)]


class CZone(ctypes.Structure):
    _fields_ = [("opaque", _ZoneBytes)]


class CLocalLookup(ctypes.Structure):
    _fields_ = [
        (name, ctypes.c_int32)
        for name in ("kind", "value", "first_pass", "second_pass", "transition")
    ]


# The check of a TZ value for other programs' syntax (tickdate_tz_report).
TZ_MAX_FINDINGS = 24
TZ_SUGGESTION_SIZE = 256


class CZoneReading(ctypes.Structure):
    _fields_ = [
        ("rule", CZoneRule),
        ("stop", ctypes.c_int32),
        ("rejected_field", ctypes.c_int32),
        ("failure", ctypes.c_int32),
        ("rejected_at", ctypes.c_size_t),
        ("offset_end", ctypes.c_size_t),
    ]


class CTzFinding(ctypes.Structure):
    _fields_ = [
        ("kind", ctypes.c_int32),
        ("field", ctypes.c_int32),
        ("at", ctypes.c_size_t),
        ("length", ctypes.c_size_t),
        ("number", ctypes.c_int64),
    ]


class CTzReport(ctypes.Structure):
    _fields_ = [
        ("reading", CZoneReading),
        ("ignored_at", ctypes.c_size_t),
        ("ignored_length", ctypes.c_size_t),
        ("count", ctypes.c_int32),
        ("findings", CTzFinding * TZ_MAX_FINDINGS),
        ("common_first_year", ctypes.c_int32),
        ("common_last_year", ctypes.c_int32),
        ("suggestion_length", ctypes.c_size_t),
        ("suggestion", ctypes.c_char * TZ_SUGGESTION_SIZE),
    ]


def _bind_check(library):
    library.tickdate_check_tz_value.restype = ctypes.c_int32
    library.tickdate_check_tz_value.argtypes = [ctypes.c_char_p, ctypes.POINTER(CTzReport)]
    library.tickdate_foreign_kind_name.restype = ctypes.c_char_p
    library.tickdate_foreign_kind_name.argtypes = [ctypes.c_int32]


def _open():
    explicit = os.environ.get("TICKDATE_LIBRARY")
    if explicit:
        return ctypes.CDLL(explicit)
    try:
        return ctypes.CDLL(SONAME)
    except OSError:
        pass
    found = ctypes.util.find_library("tickdate")
    if found is None:
        raise ImportError(
            "tickdate: the shared library " + SONAME + " was not found; install the "
            "libtickdate2 package, or set TICKDATE_LIBRARY to the library's path"
        )
    return ctypes.CDLL(found)


def _bind(library):
    zone_p = ctypes.POINTER(CZone)
    size = ctypes.c_size_t
    address = ctypes.c_void_p
    signatures = {
        "tickdate_version": (ctypes.c_char_p, []),
        "tickdate_builtin_zone_rule": (CZoneRule, []),
        "tickdate_make_zone": (None, [zone_p, ctypes.POINTER(CZoneRule)]),
        "tickdate_zone_from_tz": (None, [zone_p, ctypes.c_char_p]),
        "tickdate_zone_rule_of": (CZoneRule, [zone_p]),
        "tickdate_zone_daylight_flag": (ctypes.c_int32, [zone_p]),
        "tickdate_zone_offset_seconds": (ctypes.c_int32, [zone_p]),
        "tickdate_local_times_of": (size, [zone_p, address, size, address, address]),
        "tickdate_wall_seconds_of": (size, [zone_p, address, size, address, address]),
        "tickdate_local_times_of_int64": (size, [zone_p, address, size, address, address]),
        "tickdate_wall_seconds_of_int64": (size, [zone_p, address, size, address, address]),
        "tickdate_times_of_local": (size, [zone_p, address, size, address]),
        "tickdate_look_up_locals": (size, [zone_p, address, size, address]),
    }
    for name, (result, arguments) in signatures.items():
        function = getattr(library, name)
        function.restype = result
        function.argtypes = arguments
    return library


# A CDLL, not a PyDLL: every call releases the GIL while the library runs.
library = _bind(_open())
_bind_check(library)
version = library.tickdate_version().decode("ascii")
if not version.startswith("2."):
    raise ImportError("tickdate: " + SONAME + " is needed, the library loaded is " + version)
