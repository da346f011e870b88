"""The shared library libtickdate.so.2 and the C records of its interface.

Where the library comes from, first found first used:

1. the path in the environment variable ``TICKDATE_LIBRARY``, when set
   (set and empty, or naming no usable library, is an ``ImportError`` that
   names it: a wrong copy is never replaced by another in silence);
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


# The fields of tickdate_broken_down_time and of tickdate_local_lookup, in
# their order in the C records; the package's dtypes are built from them.
TIME_FIELDS = ("tm_sec", "tm_min", "tm_hour", "tm_mday", "tm_mon", "tm_year", "tm_wday", "tm_yday", "tm_isdst")
LOOKUP_FIELDS = ("kind", "value", "first_pass", "second_pass", "transition")


class CBrokenDownTime(ctypes.Structure):
    _fields_ = [(name, ctypes.c_int32) for name in TIME_FIELDS]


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
    _fields_ = [(name, ctypes.c_int32) for name in LOOKUP_FIELDS]


# Where tickdate_local_fields_of_units() writes each field: the address of
# the first element of its column, the elements `stride` bytes apart.
FIELD_COLUMNS = (
    "year", "month", "day", "hour", "minute", "second", "microsecond", "nanosecond",
    "dayofweek", "dayofyear", "is_dst", "utc_offset",
)


class CFieldColumns(ctypes.Structure):
    _fields_ = [("stride", ctypes.c_size_t)] + [(name, ctypes.c_void_p) for name in FIELD_COLUMNS]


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


def _open():
    """The library, and where it came from for a message."""
    explicit = os.environ.get("TICKDATE_LIBRARY")
    if explicit is not None:
        if not explicit:
            raise ImportError("tickdate: TICKDATE_LIBRARY is set but empty; unset it, or set it to the library's path")
        try:
            return ctypes.CDLL(explicit), f"TICKDATE_LIBRARY={explicit!r}"
        except OSError as error:
            raise ImportError(f"tickdate: TICKDATE_LIBRARY={explicit!r} cannot be loaded: {error}") from error
    try:
        return ctypes.CDLL(SONAME), SONAME
    except OSError:
        pass
    found = ctypes.util.find_library("tickdate")
    if found is None:
        raise ImportError(
            "tickdate: the shared library " + SONAME + " was not found; install the "
            "libtickdate2 package, or set TICKDATE_LIBRARY to the library's path"
        )
    try:
        return ctypes.CDLL(found), repr(found)
    except OSError as error:
        raise ImportError(f"tickdate: {found!r} cannot be loaded: {error}") from error


def _bind(library, origin):
    zone_p = ctypes.POINTER(CZone)
    size = ctypes.c_size_t
    address = ctypes.c_void_p
    signatures = {
        "tickdate_version": (ctypes.c_char_p, []),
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
        "tickdate_wall_times_of_units": (size, [zone_p, address, size, ctypes.c_int64, address]),
        "tickdate_local_fields_of_units": (
            size,
            [zone_p, address, size, ctypes.c_int64, ctypes.POINTER(CFieldColumns)],
        ),
        "tickdate_look_up_wall_times": (size, [zone_p, address, size, ctypes.c_int64, address]),
        "tickdate_check_tz_value": (ctypes.c_int32, [ctypes.c_char_p, ctypes.POINTER(CTzReport)]),
        "tickdate_foreign_kind_name": (ctypes.c_char_p, [ctypes.c_int32]),
    }
    for name, (result, arguments) in signatures.items():
        try:
            function = getattr(library, name)
        except AttributeError:
            raise ImportError(f"tickdate: {origin} is not " + SONAME + f": it has no {name}") from None
        function.restype = result
        function.argtypes = arguments
    return library


# A CDLL, not a PyDLL: every call releases the GIL while the library runs.
library, _origin = _open()
library = _bind(library, _origin)
version = library.tickdate_version().decode("ascii")
if not version.startswith("2."):
    raise ImportError(f"tickdate: {SONAME} is needed, the library loaded ({_origin}) is {version}")


def library_version() -> str:
    """The version of the libtickdate.so.2 loaded, such as ``"2.1.0"``.

    >>> library_version().startswith("2.")
    True
    """
    return version


library_version.__module__ = "tickdate"
