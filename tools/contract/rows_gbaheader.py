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
        one_line(run([GBAHEADER, "/dev/fd/%d" % fd], cwd=d, pass_fds=(fd,)), 1, "/dev/fd/")
    finally:
        os.close(fd)
    os.symlink("/dev/stdout", os.path.join(d, "out.gba"))
    with open(rom, "ab") as f:
        r = run([GBAHEADER, "out.gba"], cwd=d, stdout=f)
    one_line(r, 1, "out.gba")
    mknod_null(os.path.join(d, "null.gba"))
    one_line(run([GBAHEADER, "null.gba"], cwd=d), 1, "null.gba")
    expect(is_device(os.path.join(d, "null.gba")), "the device was turned into a file")
    os.mkfifo(os.path.join(d, "pipe.gba"))
    one_line(run([GBAHEADER, "pipe.gba"], cwd=d), 1, "pipe.gba")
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


def big_rom(path: str) -> str:
    """The least image the header tool completes, padded to 32 MiB, the most it takes."""
    small_rom(path)
    with open(path, "ab") as f:
        f.truncate(32 << 20)
    return path


@row("gbaheader", "stop", "every stop signal at moments over a 32 MiB image: the old image or the new one", *G)
def _(d):
    rom = os.path.join(d, "rom.gba")
    before = lambda: big_rom(rom)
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


@row("gbaheader", "help", "--help", *G)
def _(d):
    r = run([GBAHEADER, "--help"], cwd=d)
    expect(r.code == 0 and "--logo" in r.out and r.err == "", "--help is not the usage on standard output", r)
    return "0, usage on stdout"


def logo(path: str, byte: int) -> str:
    with open(path, "wb") as f:
        f.write(bytes([byte]) * 156)
    return path


@row("gbaheader", "option twice", "--logo A --logo B", *G)
def _(d):
    small_rom(os.path.join(d, "rom.gba"))
    logo(os.path.join(d, "a.bin"), 1)
    logo(os.path.join(d, "b.bin"), 2)
    before = files_in(d)
    for args in (["--logo", "a.bin", "--logo", "b.bin"], ["--logo=a.bin", "--logo", "a.bin"]):
        one_line(run([GBAHEADER, *args, "rom.gba"], cwd=d), 2, "--logo")
    expect(files_in(d) == before, "the ROM changed")
    return "2, one line"


@row("gbaheader", "missing file", "a ROM, a logo that does not exist", *G)
def _(d):
    small_rom(os.path.join(d, "rom.gba"))
    before = files_in(d)
    one_line(run([GBAHEADER, "gone.gba"], cwd=d), 1, "gone.gba", "No such file or directory")
    one_line(run([GBAHEADER, "--logo", "gone.bin", "rom.gba"], cwd=d), 1, "gone.bin", "No such file or directory")
    expect(files_in(d) == before, "something was written")
    return "1, one line"


@row("gbaheader", "unknown name", "a word it does not know (--bogus), a second ROM", *G)
def _(d):
    small_rom(os.path.join(d, "rom.gba"))
    before = files_in(d)
    one_line(run([GBAHEADER, "--bogus", "rom.gba"], cwd=d), 2, "--bogus")
    one_line(run([GBAHEADER, "rom.gba", "other.gba"], cwd=d), 2, "other.gba")
    expect(files_in(d) == before, "the ROM changed")
    return "2, one line"


not_applicable("gbaheader", "settings", "it reads no environment setting")
not_applicable("gbaheader", "dependency fails", "one program: it runs no other command, and what it links is the "
                                                "loader's to find before it starts")


@row("gbaheader", "two runs at once", "two runs with different logos on one 32 MiB image: one run's image, whole", *G)
def _(d):
    rom = os.path.join(d, "rom.gba")
    fresh = lambda: big_rom(rom)
    logos = [logo(os.path.join(d, "a.bin"), 1), logo(os.path.join(d, "b.bin"), 2)]
    images = []
    for name in logos:
        fresh()
        r = run([GBAHEADER, "--logo", name, "rom.gba"], cwd=d)
        expect(r.code == 0, "a run alone failed", r)
        with open(rom, "rb") as f:
            images.append(f.read())
    for attempt in range(3):
        fresh()
        runs = [subprocess.Popen([GBAHEADER, "--logo", name, "rom.gba"], cwd=d, stdin=subprocess.DEVNULL,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE) for name in logos]
        for p in runs:
            _, err = finish(p)
            expect(p.returncode == 0, f"a run ended with {p.returncode}: {err[-300:]!r}")
        with open(rom, "rb") as f:
            expect(f.read() in images, "the image is neither run's")
        no_temporaries(d)
    return "0, one run's image"


@row("gbaheader", "name not UTF-8", "a ROM named with bytes that are not UTF-8: missing, then there", *G)
def _(d):
    name = b"rom-\xff\xfe.gba"
    for env in (None, dict(os.environ, LC_ALL="C")):
        p = subprocess.run([GBAHEADER, name], cwd=d, env=env, capture_output=True, stdin=subprocess.DEVNULL,
                           timeout=HANG)
        expect(p.returncode == 1 and p.stderr.count(b"\n") == 1 and name + b": " in p.stderr,
               f"exit {p.returncode}, {p.stderr!r}: not one line naming the ROM as it is")
    small_rom(os.path.join(d, os.fsdecode(name)))
    p = subprocess.run([GBAHEADER, name], cwd=d, capture_output=True, stdin=subprocess.DEVNULL, timeout=HANG)
    expect(p.returncode == 0 and p.stderr == b"", f"exit {p.returncode}, {p.stderr!r}")
    return "1, one line, the bytes as they are; 0 when there is no fault"
