"""The contract's rows for gbaheader, the cartridge header tool."""
from __future__ import annotations

from .harness import *  # noqa: F401,F403  the rows' kit


# -- gbaheader ---------------------------------------------------------------------

G = (GBAHEADER,)


def rom_completed(d):
    with open(os.path.join(d, "rom.gba"), "rb") as f:
        data = f.read()
    expect(len(data) == 192 and data[0xBD] != 0, "the header was not completed")
    no_temporaries(d)


stdio_rows("gbaheader", G, lambda d: [GBAHEADER, "--help"], lambda d: [GBAHEADER, "missing.gba"],
           lambda d: (small_rom(os.path.join(d, "rom.gba")) and [GBAHEADER, "rom.gba"], rom_completed))


@row("gbaheader", "output not a file", "a ROM behind /dev/fd/3, a link to /dev/stdout, a device, a pipe", *G)
def _(d):
    rom = small_rom(os.path.join(d, "rom.gba"))
    with open(rom, "rb") as f:
        image = f.read()
    ino = os.stat(rom).st_ino
    fd = os.open(rom, os.O_RDWR | os.O_APPEND)
    try:
        one_line(run([GBAHEADER, "/dev/fd/%d" % fd], cwd=d, pass_fds=(fd,), timeout=15), 1, "/dev/fd/")
    finally:
        os.close(fd)
    os.symlink("/dev/stdout", os.path.join(d, "out.gba"))
    with open(rom, "ab") as f:
        r = run([GBAHEADER, "out.gba"], cwd=d, stdout=f, timeout=15)
    one_line(r, 1, "out.gba")
    mknod_null(os.path.join(d, "null.gba"))
    one_line(run([GBAHEADER, "null.gba"], cwd=d, timeout=15), 1, "null.gba")
    expect(is_device(os.path.join(d, "null.gba")), "the device was turned into a file")
    os.mkfifo(os.path.join(d, "pipe.gba"))
    one_line(run([GBAHEADER, "pipe.gba"], cwd=d, timeout=15), 1, "pipe.gba")
    with open(rom, "rb") as f:
        expect(f.read() == image and os.stat(rom).st_ino == ino, "the ROM behind the descriptor changed")
    return "1, refused"


@row("gbaheader", "output is an input", "--logo is the ROM", *G)
def _(d):
    small_rom(os.path.join(d, "rom.gba"))
    before = files_in(d)
    r = run([GBAHEADER, "--logo", "rom.gba", "rom.gba"], cwd=d)
    expect(r.code in (1, 2), "a logo that is the ROM was taken", r)
    expect(files_in(d) == before, "the ROM changed")
    return f"{r.code}, refused"


input_rows("gbaheader", G, lambda d, p: [GBAHEADER, p], 1, where=lambda d: os.path.join(d, "rom.gba"), what="ROM: ")
input_rows("gbaheader", G, lambda d, p: [GBAHEADER, "--logo", p, small_rom(os.path.join(d, "rom.gba"))], 1,
           what="logo: ")


@row("gbaheader", "missing value", "--logo --help; --logo with no ROM", *G)
def _(d):
    small_rom(os.path.join(d, "rom.gba"))
    before = files_in(d)
    one_line(run([GBAHEADER, "--logo", "--help"], cwd=d), 2)
    r = run([GBAHEADER, "--logo", "rom.gba"], cwd=d)
    expect(r.code == 2, "--logo took the ROM as its value and went on", r)
    expect(files_in(d) == before, "the ROM changed")
    return "2"


@row("gbaheader", "memory", "a ROM of 1 GiB", *G)
def _(d):
    return one_line(run([GBAHEADER, sparse(os.path.join(d, "big.gba"), 1 << 30)], cwd=d), 1, "big.gba")


@row("gbaheader", "long name", "a ROM named with 255 bytes", *G)
def _(d):
    small_rom(os.path.join(d, LONG_UTF8))
    r = run([GBAHEADER, LONG_UTF8], cwd=d)
    expect(r.code == 0, "a 255-byte ROM name failed", r)
    os.rename(os.path.join(d, LONG_UTF8), os.path.join(d, "rom.gba"))
    rom_completed(d)
    return "0"


@row("gbaheader", "stop", "every stop signal at moments over a 32 MiB image: the old image or the new one", *G)
def _(d):
    rom = os.path.join(d, "rom.gba")

    def before():
        small_rom(rom)
        with open(rom, "ab") as f:
            f.truncate(32 << 20)

    before()
    with open(rom, "rb") as f:
        old = f.read()
    r = run([GBAHEADER, "rom.gba"], cwd=d)
    expect(r.code == 0, "completing the image failed", r)
    with open(rom, "rb") as f:
        new = f.read()

    def whole():
        with open(rom, "rb") as f:
            data = f.read()
        if data != old and data != new:
            return f"an image of {len(data)} bytes, neither the old one nor the new one"
    return stopped_anywhere([GBAHEADER, "rom.gba"], d, before, whole, 0.1)
