"""A TZ text written for another program is refused by Zone, or read on
request; Zone.check reports what the library's check finds."""

import ctypes
import warnings

import pytest

import tickdate
from tickdate import _library


@pytest.mark.parametrize(
    "tz, kinds, suggestion",
    [
        ("Europe/Berlin", ["area_location"], "CET-1CES,3,-1,0,7200,10,-1,0,10800,3600"),
        ("Etc/UTC", ["area_location"], "UTC0"),
        ("EST", ["area_location"], "EST5"),
        (":/etc/localtime", ["area_location"], None),
        (b"America/New_York", ["area_location"], "EST5EDT,3,2,0,7200,11,1,0,7200,3600"),
        ("CET-1CEST,M3.5.0,M10.5.0/3", ["long_name", "window_form"], "CET-1CES,3,-1,0,7200,10,-1,0,10800,3600"),
        ("EST5EDT4,M3.2.0,M11.1.0", ["daylight_offset", "window_form"], "EST5EDT,3,2,0,7200,11,1,0,7200,3600"),
        ("UTC-5", ["utc_offset_sign"], None),
        ("<+0530>-5:30", ["quoted_name", "offset_beyond_day"], None),
        ("AEST-10AEDT", ["long_name", "long_name"], "AES-10AED"),
    ],
)
def test_plainly_foreign_text_is_refused_with_the_suggestion(tz, kinds, suggestion):
    with pytest.raises(ValueError) as raised:
        tickdate.Zone(tz)
    message = str(raised.value)
    assert all(kind in message for kind in kinds)
    assert (suggestion or "no tickdate spelling") in message
    report = tickdate.Zone.check(tz)
    assert [finding.kind for finding in report.findings] == kinds
    assert report.foreign and report.suggestion == suggestion
    # Allowed, it is read as the command reads it.
    assert tickdate.Zone(tz, foreign="allow") == tickdate.Zone(report.rule)


@pytest.mark.parametrize(
    "tz, kinds",
    [("IST-5:30", ["mixed_sign_offset"]), ("ABC25", ["offset_beyond_day"]), ("EST4294967296", ["wrapped_number"])],
)
def test_own_syntax_read_otherwise_warns(tz, kinds):
    with pytest.warns(tickdate.ForeignTzWarning):
        zone = tickdate.Zone(tz)
    assert zone == tickdate.Zone(tz, foreign="allow")
    report = tickdate.Zone.check(tz)
    assert [finding.kind for finding in report.findings] == kinds and not report.foreign


@pytest.mark.parametrize(
    "tz", [None, "UTC0", "EST5EDT", "CET-1CES,3,-1,0,7200,10,-1,0,10800,3600", "IST-5:-30", b"NPT-5:-45", "X"]
)
def test_own_syntax_passes_in_silence(tz):
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        tickdate.Zone(tz)
    report = tickdate.Zone.check(tz)
    assert report.findings == () and not report.foreign and report.suggestion is None


def test_report_parts():
    report = tickdate.Zone.check("EST5EDT,4,1,0,3600,10,-1,0,7200,4294970896")
    assert report.findings == (tickdate.TzFinding("wrapped_number", "4294970896", 9, 3600),)
    assert report.rule.shift == 3600 and report.ignored is None
    assert tickdate.Zone.check(b"CET-1CEST,3,-1,0,7200,10,-1,0,10800,3600").ignored == b"T,3,-1,0,7200,10,-1,0,10800,3600"
    assert tickdate.Zone.check("Europe/Berlin").common_years == (1996, 2037)
    assert tickdate.Zone.check("Europe/Nowhere").common_years is None


def test_refused_arguments():
    with pytest.raises(ValueError):
        tickdate.Zone("EST5EDT", foreign="ignore")
    with pytest.raises(TypeError):
        tickdate.Zone.check(5)
    with pytest.raises(ValueError):
        tickdate.Zone.check("EST\0")


def test_report_record_has_the_c_layout():
    expected = 1144 if ctypes.sizeof(ctypes.c_size_t) == 8 else 924
    assert ctypes.sizeof(_library.CTzReport) == expected
