"""The Dask example as a process: 10**7 values in 16 partitions on a
LocalCluster of two worker processes, the same as one process makes."""

import os
import subprocess
import sys

EXAMPLE = os.path.join(os.path.dirname(__file__), os.pardir, "examples", "dask_convert.py")


def test_a_cluster_of_worker_processes_converts_as_one_process_does():
    package = os.path.abspath(os.path.join(os.path.dirname(__file__), os.pardir))
    environment = dict(os.environ, PYTHONPATH=os.pathsep.join(filter(None, [package, os.environ.get("PYTHONPATH")])))
    run = subprocess.run(
        [sys.executable, EXAMPLE, str(10**7), "16", "2"],
        env=environment,
        capture_output=True,
        text=True,
        timeout=600,
    )
    assert run.returncode == 0, run.stdout + run.stderr
    assert run.stdout == (
        "10000000 values in 16 partitions on 2 worker processes: "
        "4999958 with a local time, the same as in one process\n"
    )
