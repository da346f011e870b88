"""pandas' policies for the readings that the clock shows twice or never
(``tz_localize``'s ``ambiguous=`` and ``nonexistent=``), chosen over the
library's lookups: each policy picks one of the values a lookup gives."""

import datetime

import numpy as np

from ._coerce import position
from ._types import LocalKind

AMBIGUOUS = ("raise", "NaT", "earliest", "latest")
NONEXISTENT = ("raise", "NaT", "shift_forward", "shift_backward")
_AMBIGUOUS_CHOICE = "ambiguous='earliest', 'latest', 'NaT' or a bool array chooses"
_NONEXISTENT_CHOICE = "nonexistent='shift_forward', 'shift_backward', 'NaT' or a timedelta chooses"


def checked_policies(ambiguous, nonexistent, shape):
    """The policies as chosen_values() takes them: a name, or for
    `ambiguous` a bool array of `shape` and for `nonexistent` a count of
    seconds."""
    if isinstance(ambiguous, str):
        if ambiguous not in AMBIGUOUS:
            raise ValueError(f"tickdate: ambiguous must be one of {AMBIGUOUS} or a bool array, not {ambiguous!r}")
    else:
        flags = np.asarray(ambiguous)
        if flags.dtype != bool:
            raise TypeError(f"tickdate: ambiguous as an array holds bools (True: daylight time), not {flags.dtype}")
        ambiguous = np.broadcast_to(flags, shape).reshape(-1)
    if isinstance(nonexistent, (datetime.timedelta, np.timedelta64)):
        shift = np.timedelta64(nonexistent).astype("m8[ns]").astype(np.int64)
        if shift % 10**9 or not 0 < abs(shift) // 10**9 < 2**31:
            raise ValueError(f"tickdate: nonexistent as a timedelta is a whole number of seconds, not {nonexistent}")
        nonexistent = int(shift // 10**9)
    elif nonexistent not in NONEXISTENT:
        raise ValueError(f"tickdate: nonexistent must be one of {NONEXISTENT} or a timedelta, not {nonexistent!r}")
    return ambiguous, nonexistent


def chosen_values(lookups, ambiguous, nonexistent, shown, shifted_lookups):
    """The time values of flat `lookups` under the policies: a unique
    reading's value; for a repeated one the pass `ambiguous` names; for a
    skipped one what `nonexistent` names, a shift of seconds looked up
    again through `shifted_lookups(indices, seconds)`. -1 for none, and
    `shown(index)` words a reading in an error."""
    values = lookups["value"].copy()
    _choose_passes(lookups, np.arange(lookups.size), ambiguous, shown, values)
    skipped = np.flatnonzero(lookups["kind"] == LocalKind.SKIPPED)
    if skipped.size == 0:
        return values
    if nonexistent == "raise":
        first = int(skipped[0])
        raise ValueError(
            f"tickdate: the reading {shown(first)} is skipped: the clock jumps over it at "
            f"{lookups['transition'][first]} ({_NONEXISTENT_CHOICE})"
        )
    if nonexistent == "NaT":
        values[skipped] = -1
    elif nonexistent == "shift_forward":
        values[skipped] = lookups["transition"][skipped]
    elif nonexistent == "shift_backward":
        values[skipped] = lookups["transition"][skipped] - 1
    else:
        values[skipped] = _shifted(skipped, nonexistent, ambiguous, shown, shifted_lookups)
    return values


def _shifted(indices, seconds, ambiguous, shown, shifted_lookups):
    """The values of the skipped readings at `indices` moved by `seconds`,
    which must not land in a skipped stretch again."""
    lookups = shifted_lookups(indices, seconds)
    again = np.flatnonzero(lookups["kind"] == LocalKind.SKIPPED)
    if again.size:
        raise ValueError(
            f"tickdate: the reading {shown(int(indices[again[0]]))} moved by {seconds} seconds "
            "(nonexistent=) is skipped too"
        )
    values = lookups["value"].copy()
    _choose_passes(lookups, indices, ambiguous, shown, values)
    return values


def _choose_passes(lookups, indices, ambiguous, shown, values):
    """The pass `ambiguous` names into `values` for each repeated reading of
    `lookups`, which are those of the readings at `indices`."""
    repeated = np.flatnonzero(lookups["kind"] == LocalKind.REPEATED)
    if repeated.size == 0:
        return
    first, second = lookups["first_pass"][repeated], lookups["second_pass"][repeated]
    if isinstance(ambiguous, np.ndarray):
        # True is daylight time, the pass the library gives with a hint.
        daylight = lookups["value"][repeated]
        values[repeated] = np.where(ambiguous[indices[repeated]], daylight, np.where(daylight == first, second, first))
    elif ambiguous == "raise":
        at = int(repeated[0])
        raise ValueError(
            f"tickdate: the reading {shown(int(indices[at]))} is repeated: the clock shows it twice, at "
            f"{first[0]} and {second[0]} ({_AMBIGUOUS_CHOICE})"
        )
    else:
        values[repeated] = {"NaT": -1, "earliest": first, "latest": second}[ambiguous]


def reading_words(readings, shape):
    """What names the reading at a flat index in an error: the reading
    itself when it is a datetime64, and its position."""

    def shown(index):
        where = position(index, shape)
        if isinstance(readings, np.ndarray) and readings.dtype.kind == "M":
            return f"{readings.reshape(-1)[index]}{where}"
        return where.strip() or "given"

    return shown
