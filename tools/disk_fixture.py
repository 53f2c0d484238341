"""Small disks for the tools' tests: a folder on a tmpfs of its own, to fill
up or to make read-only. Mounting needs root; where it fails, the test is
skipped and says why."""
from __future__ import annotations

import contextlib
import os
import subprocess
import tempfile
import unittest


@contextlib.contextmanager
def small_disk(size: str = "64k"):
    """A folder on a fresh tmpfs of `size`, unmounted when done."""
    with tempfile.TemporaryDirectory() as folder:
        try:
            run = subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={size}", "tmpfs", folder],
                                 capture_output=True, text=True)
            why = run.stderr.strip() or f"mount exited {run.returncode}"
        except OSError as e:
            run, why = None, str(e)
        if run is None or run.returncode != 0:
            raise unittest.SkipTest(f"cannot mount a small tmpfs: {why}")
        try:
            yield folder
        finally:
            subprocess.run(["umount", folder], check=True)


def fill(folder: str) -> None:
    """Takes every free byte of the disk `folder` is on."""
    fd = os.open(os.path.join(folder, "filler"), os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o644)
    try:
        while os.write(fd, b"\0" * 1024):
            pass
    except OSError:
        pass
    finally:
        os.close(fd)


def make_read_only(folder: str) -> None:
    subprocess.run(["mount", "-o", "remount,ro", folder], check=True)
