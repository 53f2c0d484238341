"""How many processes to run at once: as many as there are CPUs this
process may run on (as `nproc` counts them), not the machine's count. A
run under `taskset -c 0,1`, or in a container given a few CPUs of a large
machine, would otherwise start a process a CPU it cannot use."""
from __future__ import annotations

import os


def usable_cpus() -> int:
    """The CPUs this process may run on (its affinity), at least 1."""
    try:
        return max(1, len(os.sched_getaffinity(0)))
    except (AttributeError, OSError):   # a system without affinity masks
        return max(1, os.cpu_count() or 1)
