"""Where the painting scripts read and write pictures.

Manifests are always read from `assets/`. A picture is written into the
output folder (`assets/` unless the entry was given `--out DIR`); a picture
read by another script comes from the output folder when it is there, else
from `assets/`, so a repaint into a scratch folder reads its own fresh
pictures first. Inside an output folder other than `assets/` a picture is
never written through a symbolic link: a family folder or a PNG there that
is a link is refused.
"""
import errno
import json
import os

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


class ManifestError(ValueError):
    """A manifest that is no JSON; the message names the file and line."""


def manifest(family: str):
    path = manifest_path(family)
    with open(path, encoding="utf-8") as f:
        try:
            return json.load(f)
        except json.JSONDecodeError as e:
            raise ManifestError(f"{path}:{e.lineno}: {e.msg}") from None
        except UnicodeDecodeError as e:
            raise ManifestError(f"{path}: not UTF-8 text (byte {e.start})") from None


def stated(family: str, name: str) -> dict:
    """The figures the manifest of `family` states for the picture `name`."""
    return next(e for e in manifest(family)["pictures"] if e["name"] == name).get("figures", {})


def source(family: str, png: str) -> str:
    """The path to read a picture from: the output folder's copy when there
    is one, else the committed one."""
    READ.append(f"{family}/{png}")
    fresh = os.path.join(_out, family, png)
    return fresh if os.path.exists(fresh) else os.path.join(ASSETS, family, png)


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
