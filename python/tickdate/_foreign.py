"""TZ texts written for other programs: what tickdate finds in one, and
the message that names it."""

import os

from . import _library
from ._library import library as _c
from ._types import Rule, TzFinding, TzReport

# The kinds of finding that only another program's TZ syntax has: a zone
# name, an M/J window, a quoted or four-letter name, an offset after the
# daylight name, and an offset of UTC or GMT with a sign, which other
# programs count east. The others (an offset beyond a day, "-5:30" read
# with each part's own sign, a number past 32 bits) are tickdate's syntax
# read in a way that is easily not meant.
_PLAINLY_FOREIGN = frozenset(
    ("area_location", "window_form", "quoted_name", "long_name", "daylight_offset", "utc_offset_sign")
)


def tz_bytes(tz):
    if isinstance(tz, str):
        tz = os.fsencode(tz)
    elif tz is not None and not isinstance(tz, bytes):
        raise TypeError(f"tickdate: a zone is made from a TZ text, a Rule or None, not {type(tz).__name__}")
    if tz is not None and b"\0" in tz:
        raise ValueError("tickdate: a TZ text holds no NUL byte")
    return tz


def check_tz(text):
    encoded = tz_bytes(text)
    report = _library.CTzReport()
    _c.tickdate_check_tz_value(encoded, _library.ctypes.byref(report))

    def part(at, length):
        piece = encoded[at : at + length]
        return os.fsdecode(piece) if isinstance(text, str) else piece

    findings = tuple(
        TzFinding(
            _c.tickdate_foreign_kind_name(finding.kind).decode("ascii"),
            part(finding.at, finding.length),
            int(finding.field),
            int(finding.number),
        )
        for finding in report.findings[: report.count]
    )
    return TzReport(
        rule=Rule._from_c(report.reading.rule),
        ignored=part(report.ignored_at, report.ignored_length) if report.ignored_length else None,
        findings=findings,
        foreign=any(finding.kind in _PLAINLY_FOREIGN for finding in findings),
        suggestion=report.suggestion.decode("ascii") or None,
        common_years=(int(report.common_first_year), int(report.common_last_year)) if report.common_first_year else None,
    )


def foreign_message(text, report):
    kinds = ", ".join(dict.fromkeys(finding.kind for finding in report.findings))
    meant = f"probably meant: {report.suggestion!r}" if report.suggestion else "no tickdate spelling follows from it"
    return f"tickdate: {text!r} looks written for another program's TZ syntax ({kinds}), which tickdate reads otherwise; {meant}"

