"""Where the painting scripts read and write pictures.

Manifests are always read from `assets/`. A picture is written into the
output folder (`assets/` unless the entry was given `--out DIR`); a picture
read by another script comes from the output folder when it is there, else
from `assets/`, so a repaint into a scratch folder reads its own fresh
pictures first. Inside an output folder other than `assets/` a picture is
never written through a symbolic link: a family folder or a PNG there that
is a link is refused.

Manifests are read through `manifest_text`, the one reader of their
language that the manifest formatter uses too: a manifest it refuses (or
one that is no regular file) is a ManifestError of one line naming the
file, line and column.
"""
import errno
import os

from . import manifest_text

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

_out = ASSETS
# what this run read and wrote, as family/file.png, for the entry's check
# against its table
READ: list = []
WRITTEN: list = []


def set_out(folder: str) -> None:
    """Writes go to `folder`/<family>/<png> from now on."""
    global _out
    _out = os.path.abspath(folder)


def manifest_path(family: str) -> str:
    return os.path.join(ASSETS, family, "manifest.json")


ManifestError = manifest_text.ManifestError


def families() -> list:
    """Every picture family with a manifest, in name order: the folders of
    `assets/` that hold a manifest.json. A family folder that is a link to
    nothing is a ManifestError, not passed over."""
    return [os.path.basename(os.path.dirname(m)) for m in manifest_text.manifest_files(ASSETS)]


def manifest(family: str):
    """The manifest of `family` as json.load would give it."""
    return manifest_text.load(manifest_path(family))


def stated(family: str, name: str) -> dict:
    """The figures the manifest of `family` states for the picture `name`."""
    return next(e for e in manifest(family)["pictures"] if e["name"] == name).get("figures", {})


def source(family: str, png: str) -> str:
    """The path to read a picture from: the output folder's copy when
    anything lies there (a named pipe or a link to nothing too, which
    reading then refuses rather than passes over), else the committed one."""
    READ.append(f"{family}/{png}")
    fresh = os.path.join(_out, family, png)
    return fresh if os.path.lexists(fresh) else os.path.join(ASSETS, family, png)


def present(path: str) -> bool:
    """Whether anything lies at `path`, for a script that reads a picture
    only once it is there: a link to nothing is there (and refused when
    read), never taken for a picture not painted yet."""
    return os.path.lexists(path)


def target(family: str, png: str) -> str:
    """The path to write a picture to (its folder made when missing). An
    OSError names a family folder that is no folder, and, in an output
    folder other than `assets/`, a family folder or PNG that is a link."""
    WRITTEN.append(f"{family}/{png}")
    folder = os.path.join(_out, family)
    path = os.path.join(folder, png)
    if _out != ASSETS:
        for p in (folder, path):
            if os.path.islink(p):
                raise OSError(errno.ELOOP, "a symbolic link inside the output folder: not written through", p)
    if os.path.lexists(folder) and not os.path.isdir(folder):
        raise NotADirectoryError(errno.ENOTDIR, "not a folder", folder)
    os.makedirs(folder, exist_ok=True)
    return path
