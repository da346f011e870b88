"""Zones shared between threads, and zones shipped as their rules."""

import copy
import pickle
import threading

import numpy as np
from conftest import generated_rules, sample_values

import tickdate

VALUES = sample_values(5000, seed=4)

def test_threads_convert_at_once_as_one_thread_does(zones):
    values = sample_values(400000, seed=9)
    shared = zones[2]
    expected_walls = shared.local_datetime64(values)
    expected_records = [zone.local_times(values[:20000]) for zone in zones[:8]]
    results = {}
    start = threading.Barrier(8)

    def work(index):
        start.wait()
        chunks = np.array_split(values, 7)
        walls = np.concatenate([shared.local_datetime64(chunk) for chunk in chunks])
        records = zones[index].local_times(values[:20000])
        back = shared.times_of_local(shared.local_times(values[:50000]))
        results[index] = (walls, records, back)

    threads = [threading.Thread(target=work, args=(index,)) for index in range(8)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    expected_back = shared.times_of_local(shared.local_times(values[:50000]))
    for index in range(8):
        walls, records, back = results[index]
        assert np.array_equal(walls, expected_walls, equal_nan=True)
        assert records.tolist() == expected_records[index].tolist()
        assert np.array_equal(back, expected_back)


def test_a_zone_pickles_as_its_rule(zones):
    for zone in zones + [tickdate.Zone(rule) for rule in generated_rules(20, seed=3)]:
        data = pickle.dumps(zone)
        assert bytes(zone._zone.opaque.bytes) not in data
        again = pickle.loads(data)
        assert again == zone and again.rule == zone.rule and hash(again) == hash(zone)
        assert np.array_equal(again.local_times(VALUES), zone.local_times(VALUES))
        assert copy.deepcopy(zone) == zone
    assert b"Rule" in pickle.dumps(tickdate.Zone())


def test_a_rejected_window_is_the_zone_rule_built_in_window():
    zone = tickdate.Zone(tickdate.Rule(start_month=13, minutes_west=-60))
    assert zone.rule == tickdate.Rule(minutes_west=-60)
    assert pickle.loads(pickle.dumps(zone)).rule == zone.rule
    assert tickdate.Zone(tickdate.Rule()) == tickdate.Zone() == tickdate.Zone(b"EST5EDT,4,1,0,3600,10,-1,0,7200,3600")
    assert tickdate.Zone("UTC0").daylight_flag == 0 and tickdate.Zone().offset_seconds == 18000


def test_the_package_is_the_project_version_and_loads_a_library_of_its_major_version():
    import os
    import re

    project = os.environ.get("TICKDATE_PROJECT_VERSION", tickdate.__version__)
    with open(os.path.join(os.path.dirname(__file__), os.pardir, "pyproject.toml")) as file:
        declared = re.search(r'^version = "([^"]+)"$', file.read(), re.MULTILINE).group(1)
    assert tickdate.__version__ == declared == project
    assert tickdate.library_version().split(".")[0] == project.split(".")[0]


def test_the_library_is_called_without_the_gil():
    import ctypes

    from tickdate import _library

    # A CDLL's functions release the GIL for the call; a PyDLL's would hold it.
    assert isinstance(_library.library, ctypes.CDLL) and not isinstance(_library.library, ctypes.PyDLL)
    assert not _library.library._func_flags_ & ctypes._FUNCFLAG_PYTHONAPI
    assert not _library.library.tickdate_wall_seconds_of._flags_ & ctypes._FUNCFLAG_PYTHONAPI
