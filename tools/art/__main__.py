"""Repaints pictures from their scripts (cd tools && /usr/bin/python3 -m art).

    -m art NAME...        repaint the named pictures (draw_tree2) or scripts
                          (paint_trees); a script writes all its pictures
    -m art --all          repaint every reproducible picture, in table order
    -m art --list         picture, script, PNGs read, reproducible or record
    -m art --check        repaint every reproducible picture into the scratch
                          folder (--out, default build/art-check) and compare
                          each PNG with assets/ byte for byte; the folder must
                          be new, empty or one an earlier check made
    --out DIR             write PNGs into DIR instead of assets/; a picture a
                          script reads comes from DIR when there, else assets/
    --overwrite-records   let a record script paint over its committed PNG in
                          assets/ (a record's PNG is the source: without this
                          a record is only painted into an --out folder)
    -j N                  run up to N processes at once (independent scripts
                          in parallel); N is 1 or more

--list goes alone; --all and names, and --check and --overwrite-records,
clash (a check never writes into assets/); each option is given once; a name
that is no picture or script is refused (status 2). The settings of
settings.py are checked, and the image library looked for, before any work.
Every failure is one line naming the tool ("python3 -m art: ..."). A second
check into a folder waits until the first has ended. Each script runs in a
process of its own (art/worker.py) with PYTHONHASHSEED=0, so set orders and
seeds are the same on every run. A stop (Ctrl-C, SIGTERM, SIGHUP, SIGQUIT)
stops the scripts running too: a PNG being written is left as it was, and
the entry exits with 128 + the signal's number. A script's process that dies
by a signal (killed outright: SIGKILL, the out-of-memory killer) is told in
one line, and the temporary files it left beside its PNGs are removed: only
its own, which carry the owner mark the entry gave it (kit/write_file.py),
never those of another run painting into the same folder, nor a user's.
"""
if __name__ == "__main__":   # before anything else runs
    # A stop that comes before the entry's handlers are in place (across the
    # re-exec below, which keeps the mask, and the new Python's start-up)
    # waits until they are (processes.stop_on_signals) and then stops the
    # run as any stop does: never by the signal's default action, which for
    # SIGQUIT would dump a core, nor as a KeyboardInterrupt. The interpreter's
    # own _signal, loaded as it starts, blocks them without loading anything.
    import _signal
    try:
        _signal.pthread_sigmask(_signal.SIG_BLOCK, {_signal.SIGINT, _signal.SIGTERM, _signal.SIGHUP, _signal.SIGQUIT})
    except KeyboardInterrupt:   # a Ctrl-C that came just before the block: held now, as a later one is
        _signal.raise_signal(_signal.SIGINT)
    import os
    import sys
    if os.environ.get("PYTHONHASHSEED") != "0":   # the same order of sets on every run
        os.environ["PYTHONHASHSEED"] = "0"
        os.execv(sys.executable, [sys.executable, "-m", __package__ or "art"] + sys.argv[1:])
    from .kit import std_streams
    std_streams.hold()

import argparse
import os
import signal
import sys
import time

from . import check_folder, messages, processes, settings
from .kit import paths, png_reader
from .kit.pixart import LARGEST_PNG
from .kit.read_file import read_regular
from .kit.write_file import OWNER_VARIABLE, leftovers, new_owner
from .table import EVERY, RECORD, ROWS, Row

ROOT = paths.ROOT
DEFAULT_CHECK_OUT = os.path.join(ROOT, "build", "art-check")
PROG = "python3 -m art"


def picture_pngs() -> dict:
    """Every manifest picture with a PNG of its own: name -> family/file.png."""
    out = {}
    for family in paths.families():
        data = paths.manifest(family)
        pictures = data.get("pictures") if isinstance(data, dict) else data
        if not isinstance(pictures, list) or not all(isinstance(e, dict) for e in pictures):
            raise paths.ManifestError(f"{paths.manifest_path(family)}: holds no list of pictures")
        for e in pictures:
            if e.get("png"):
                out[e["name"]] = f"{family}/{e['png']}"
    return out


def writes(row: Row, pngs: dict) -> list:
    return [pngs[p] for p in row.pictures]


def check_table(pngs: dict, rows: list = ROWS) -> list:
    """What is wrong with the table: unknown pictures, a picture painted by
    two scripts, a row before a row that paints what it reads."""
    problems, painter = [], {}
    for r in rows:
        for p in r.pictures:
            if p not in pngs:
                problems.append(f"{r.script}: {p} is no picture with a PNG in the manifests")
            elif pngs[p] in painter:
                problems.append(f"{p} is painted by {painter[pngs[p]]} and {r.script}")
            else:
                painter[pngs[p]] = r.script
    seen = {r.script for r in rows if r.state == RECORD}   # never repainted by --all
    for i, r in enumerate(rows):
        if r.reads == EVERY:
            later = [s.script for s in rows[i + 1:] if s.state != RECORD]
            if later:
                problems.append(f"{r.script} reads every picture but comes before {', '.join(later)}")
            continue
        for png in r.reads:
            if png in painter and painter[png] != r.script and painter[png] not in seen:
                problems.append(f"{r.script} reads {png} but comes before {painter[png]}, which paints it")
        seen.add(r.script)
    return problems


def list_table(pngs: dict) -> None:
    painted = set()
    width = max(len(p) for p in pngs)
    for r in ROWS:
        for p in r.pictures:
            painted.add(p)
            reads = ", ".join(r.reads + r.committed) or "-"
            note = f"  ({r.note})" if r.note else ""
            print(f"{p:<{width}}  {r.script:<20}  {r.state:<12}  reads {reads}{note}")
    for p in sorted(set(pngs) - painted):
        print(f"{p:<{width}}  {'(no script)':<20}  {'record':<12}  the PNG is the source")


class Refused(Exception):
    """A command line the entry cannot obey: status 2, the message in one
    line after the tool's name."""


def select(names: list, pngs: dict) -> list:
    """The rows that paint the named pictures or are the named scripts; a
    name that is neither is Refused."""
    by_picture = {p: r for r in ROWS for p in r.pictures}
    by_script = {r.script: r for r in ROWS}
    chosen = set()
    for given in names:
        n = given[:-3] if given.endswith(".py") else given
        if n in by_script:
            chosen.add(n)
        elif n in by_picture:
            chosen.add(by_picture[n].script)
        elif "draw_" + n in by_picture:
            chosen.add(by_picture["draw_" + n].script)
        elif n in pngs:
            raise Refused(f"{given} has no painting script: its PNG is the source")
        else:
            raise Refused(f"{given}: no such picture or script (see --list)")
    return [r for r in ROWS if r.script in chosen]


def row_problems(row: Row, pngs: dict, read, written) -> list:
    """Where a run's reads and writes differ from its table row."""
    own = set(writes(row, pngs))
    listed = own | set(row.reads) | set(row.committed)
    problems = [] if row.reads == EVERY else \
        [f"reads {p}, which its table row does not list" for p in sorted(set(read) - listed)]
    problems += [f"writes {p}, which is not one of its table row's pictures" for p in sorted(set(written) - own)]
    problems += [f"does not write {p}" for p in sorted(own - set(written))]
    return problems


def script_module(script: str) -> str:
    """The module of a table row's script: its file of that name in this
    package or in one of its folders (paint_trees -> art.outdoor.paint_trees).
    A name found nowhere, or in two places, is a LookupError."""
    here = os.path.dirname(os.path.abspath(__file__))
    found = [] if not script.startswith("paint_") else \
        [d for d in [""] + sorted(os.listdir(here)) if os.path.isfile(os.path.join(here, d, script + ".py"))]
    if len(found) != 1:
        raise LookupError(f"{script}: {'no' if not found else 'more than one'} script of that name in {here}")
    return ".".join([__package__ or "art"] + ([found[0]] if found[0] else []) + [script])


def start_order(rows: list, needs: dict) -> list:
    """The rows in the order to start them when ready: by the longest chain
    of minutes from a row through the rows that wait on it, so that the
    scripts a long one reads from run early too; table order among equals.
    `rows` are in table order (a row after the rows it waits on)."""
    rank = {}
    for r in reversed(rows):
        rank[r.script] = r.minutes + max((rank[s.script] for s in rows
                                          if s.script in rank and r.script in needs[s.script]), default=0)
    return sorted(rows, key=lambda r: -rank[r.script])


def run_rows(rows: list, out: str, jobs: int, log_dir: str | None, keep: tuple = ()) -> dict:
    """Runs the rows' scripts, each in its own process, up to `jobs`
    processes at once, a row only after the chosen rows painting what it
    reads, each holding the descriptors in `keep` too (the check's lock).
    Returns script -> (exit code, seconds). A stop signal stops the
    scripts running (processes.py) and raises processes.Stopped."""
    pngs = picture_pngs()
    painter = {png: r.script for r in rows for png in writes(r, pngs)}
    needs = {r.script: {s.script for s in rows if s is not r} if r.reads == EVERY else
             {painter[p] for p in r.reads if p in painter and painter[p] != r.script} for r in rows}
    waiting = start_order(rows, needs)
    running = {}   # script -> (Popen, start, log file or None, owner mark of its temporary files)
    results = {}
    env = dict(os.environ, PYTHONHASHSEED="0")
    tools = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    with processes.noting_stops() as stops:
        try:
            while (waiting or running) and not stops:
                for r in list(waiting):
                    if len(running) >= jobs or stops:
                        break
                    if needs[r.script] - set(results):
                        continue
                    if any(results[s][0] != 0 for s in needs[r.script]):
                        results[r.script] = (1, 0.0)
                        print(f"{r.script}: not run, a script it waits for failed", flush=True)
                        waiting.remove(r)
                        continue
                    log = open(os.path.join(log_dir, r.script + ".log"), "w") if log_dir else None
                    cmd = [sys.executable, "-m", f"{__package__}.worker", r.script, out]
                    # the worker's temporary files carry this mark: a clean-up
                    # after it takes only its own, never another run's
                    owner = new_owner()
                    try:
                        running[r.script] = (processes.start(cmd, tools, {**env, OWNER_VARIABLE: owner}, log, keep),
                                             time.time(), log, owner)
                    except BaseException:
                        if log:
                            log.close()
                        raise
                    waiting.remove(r)
                    print(f"{r.script}: started", flush=True)
                if not running:
                    break
                time.sleep(0.2)
                for s, (proc, start, log, owner) in list(running.items()):
                    if not processes.ended(proc):
                        continue
                    if log:
                        log.close()
                    secs = time.time() - start
                    results[s] = (proc.returncode, secs)
                    del running[s]
                    if proc.returncode < 0:   # killed outright: it could not clean up after itself
                        kept = remove_leftovers(next(r for r in rows if r.script == s), out, pngs, owner)
                        how = f"killed by {signal_name(-proc.returncode)}"
                        print(f"{PROG}: {s}: {how}; {kept or 'the temporary files it left are removed'}",
                              file=sys.stderr)
                    else:
                        how = f"exit {proc.returncode}"
                    state = "done" if proc.returncode == 0 else f"FAILED ({how})"
                    cpu = processes.cpu_seconds(proc)
                    cpu = f" ({cpu:.1f} s of CPU)" if cpu is not None else ""
                    where = f", log {log.name}" if log else ""
                    print(f"{s}: {state} in {secs:.1f} s{cpu}{where}", flush=True)
        finally:
            if running:   # stopped, or the entry itself failed
                stopped = {proc: (s, owner) for s, (proc, _, _, owner) in running.items()}
                for proc in processes.stop(list(stopped)):
                    s, owner = stopped[proc]
                    kept = remove_leftovers(next(r for r in rows if r.script == s), out, pngs, owner)
                    if kept:
                        print(f"{PROG}: {s}: {kept}", file=sys.stderr)
                for _, _, log, _ in running.values():
                    if log:
                        log.close()
    if stops:
        raise processes.Stopped(stops[0])
    return results


def signal_name(signum: int) -> str:
    try:
        return signal.Signals(signum).name
    except ValueError:
        return f"signal {signum}"


def remove_leftovers(row: Row, out: str, pngs: dict, owner: str) -> str:
    """Removes the temporary files a killed script's worker (whose files
    carry the mark `owner`) left beside its PNGs: only those, never another
    run's nor a user's. Returns "" when all went, else what could not be
    removed and why, to be told with the kill."""
    failed = []
    for png in writes(row, pngs):
        path = os.path.join(out, png)
        if out != paths.ASSETS and (os.path.islink(os.path.dirname(path)) or os.path.islink(path)):
            continue   # a link the script refused to write through
        try:
            found = leftovers(path, owner)
        except OSError as e:
            failed.append(messages.error_line(e))
            continue
        for tmp in found:
            try:
                os.remove(tmp)
            except FileNotFoundError:
                pass
            except OSError as e:
                failed.append(messages.error_line(e))
    return f"its temporary files could not all be removed: {'; '.join(failed)}" if failed else ""


def compare(rows: list, out: str, results: dict) -> list:
    pngs = picture_pngs()
    bad = []
    for r in rows:
        if results.get(r.script, (1,))[0] != 0:
            bad += [f"{png} ({r.script}): the script failed" for png in writes(r, pngs)]
            continue
        for png in writes(r, pngs):
            fresh = os.path.join(out, png)
            if not os.path.lexists(fresh):
                bad.append(f"{png} ({r.script}): not written")
            elif read_regular(fresh, LARGEST_PNG, "the PNG") != \
                    read_regular(os.path.join(paths.ASSETS, png), LARGEST_PNG, "the committed PNG"):
                bad.append(f"{png} ({r.script}): differs from the committed PNG")
    return bad


class Parser(argparse.ArgumentParser):
    """Refuses a bad command line in one line (argparse's own message), an
    option given twice too (every option of the entry is meant once)."""

    def __init__(self, *args, **kw):
        super().__init__(*args, **kw)
        self.given: set = set()

    def error(self, message):
        self.exit(2, f"{self.prog}: {message} (see --help)\n")


class _Once(argparse.Action):
    """An option that may be given once: a second time is refused."""

    def __call__(self, parser, namespace, values, option_string=None):
        if self.dest in parser.given:
            raise argparse.ArgumentError(self, "given twice: give it once")
        parser.given.add(self.dest)
        setattr(namespace, self.dest, True if self.nargs == 0 else values)


def once(ap: Parser, *flags, switch: bool = False, **kw) -> None:
    """Adds an option taken once: a switch (no value), or one value."""
    if switch:
        kw.update(nargs=0, default=False)
    ap.add_argument(*flags, action=_Once, **kw)


# The most processes -j takes, as make's ART_JOBS.
JOBS_MOST = 9999


def job_count(text: str) -> int:
    """A number of processes at once, 1 to JOBS_MOST, in the digits 0-9; a
    value refused is shown cut short (settings.shown), however long."""
    digits = text[1:] if text.startswith("-") else text
    if not (digits.isascii() and digits.isdigit()):
        raise argparse.ArgumentTypeError(f"not a whole number: {settings.shown(text)}")
    if len(digits.lstrip("0")) > len(str(JOBS_MOST)):
        raise argparse.ArgumentTypeError(f"must be {JOBS_MOST} or fewer, not {settings.shown(text)}")
    n = int(text)
    if n < 1:
        raise argparse.ArgumentTypeError(f"must be 1 or more, not {n}")
    return n


def clash(args) -> str | None:
    """What in the command line contradicts the rest of it, if anything."""
    given = [what for what, on in (("picture names", args.names), ("--all", args.all), ("--check", args.check),
                                   ("--out", args.out is not None), ("--overwrite-records", args.overwrite_records),
                                   ("-j", args.jobs is not None)) if on]
    if args.list and given:
        return f"--list clashes with {', '.join(given)}: it only shows the table"
    if args.all and args.names:
        return "--all clashes with picture names: give one or the other"
    if args.check and args.overwrite_records:
        return "--check clashes with --overwrite-records: a check never writes into assets/"
    return None


def main(argv: list) -> int:
    ap = Parser(prog=PROG, description=__doc__.split("\n")[0])
    ap.add_argument("names", nargs="*", help="pictures (draw_tree2) or scripts (paint_trees)")
    once(ap, "--all", switch=True, help="every reproducible picture")
    once(ap, "--list", switch=True, help="the table: picture, script, state, PNGs read")
    once(ap, "--check", switch=True, help="repaint into a scratch folder and compare")
    once(ap, "--out", metavar="DIR", help="write PNGs here instead of assets/")
    once(ap, "--overwrite-records", switch=True,
         help="let record scripts paint over their committed PNGs in assets/")
    once(ap, "-j", "--jobs", type=job_count, metavar="N", help="processes at once (1 to 9999; default 1)")
    args = ap.parse_args(argv)
    why = clash(args)
    if why:
        ap.error(why)
    if args.out == "":
        ap.error("--out needs a folder name")
    if not (args.list or args.check or args.all or args.names):
        ap.error("nothing to do: name pictures or scripts, or give --all, --check or --list")
    jobs = 1 if args.jobs is None else args.jobs
    try:
        settings.check()
    except settings.SettingError as e:
        print(f"{PROG}: {e}", file=sys.stderr)
        return e.status

    pngs = picture_pngs()
    problems = check_table(pngs)
    if problems:
        print(f"{PROG}: the table is wrong: {'; '.join(problems)}", file=sys.stderr)
        return 2
    if args.list:
        list_table(pngs)
        return 0
    try:
        if args.check:
            rows = select(args.names, pngs) if args.names else [r for r in ROWS if r.state != RECORD]
        elif args.all:
            rows = [r for r in ROWS if r.state != RECORD]
        else:
            rows = select(args.names, pngs)
    except Refused as e:
        print(f"{PROG}: {e}", file=sys.stderr)
        return 2
    missing = messages.missing_library() or png_reader.missing()
    if missing:
        print(f"{PROG}: {missing}", file=sys.stderr)
        return 1

    if args.check:
        return check(rows, os.path.abspath(args.out or DEFAULT_CHECK_OUT), pngs, jobs)

    out = paths.ASSETS
    if args.out and os.path.realpath(args.out) != os.path.realpath(paths.ASSETS):
        out = os.path.abspath(args.out)
        try:
            check_folder.refuse_assets(out, paths.ASSETS, "--out")
        except check_folder.FolderError as e:
            print(f"{PROG}: {e}", file=sys.stderr)
            return 2
        if os.path.lexists(out) and not os.path.isdir(out):
            print(f"{PROG}: {out}: --out exists and is not a folder", file=sys.stderr)
            return 2
    records = [r for r in rows if r.state == RECORD]
    if out == paths.ASSETS and records and not args.overwrite_records:
        told = "; ".join(f"{', '.join(r.pictures)}: {r.script} is a record: the committed PNG is the source and "
                         f"the script no longer paints it" + (f" ({r.note})" if r.note else "") for r in records)
        print(f"{PROG}: {told}; not painted into assets/: paint a record with --out DIR, or replace its "
              "committed PNG with --overwrite-records", file=sys.stderr)
        return 2
    try:
        os.makedirs(out, exist_ok=True)
    except OSError as e:
        print(f"{PROG}: {out}: cannot make the --out folder: {e.strerror}", file=sys.stderr)
        return 1
    results = run_rows(rows, out, jobs, None)
    failed = [s for s, (code, _) in results.items() if code != 0]
    return 1 if failed else 0


def check(rows: list, out: str, pngs: dict, jobs: int) -> int:
    """Repaints `rows` into the check's folder `out` and compares each PNG
    with assets/. A second check into the same folder waits until the first
    has ended."""
    try:
        lock = check_folder.lock(out, paths.ASSETS, lambda: print(
            f"{PROG}: {out}: another check is painting into this folder; waiting until it ends", flush=True))
    except check_folder.FolderError as e:
        print(f"{PROG}: {e}", file=sys.stderr)
        return 2
    try:
        try:
            check_folder.prepare(out, paths.ASSETS, pngs, [r.script for r in ROWS])
        except check_folder.FolderError as e:
            print(f"{PROG}: {e}", file=sys.stderr)
            return 2
        log_dir = os.path.join(out, "logs")
        os.makedirs(log_dir)
        start = time.time()
        # The workers hold the lock too: a check killed outright (SIGKILL)
        # leaves them painting here, and a second check waits for them.
        results = run_rows(rows, out, jobs, log_dir, (lock,))
        bad = compare(rows, out, results)
        for b in bad:
            print("MISMATCH", b)
        n = sum(len(r.pictures) for r in rows)
        print(f"art-check: {n - len(bad)} of {n} pictures painted as committed; "
              f"{len(bad)} mismatches; {time.time() - start:.0f} s; logs in {log_dir}")
        return 1 if bad else 0
    finally:
        os.close(lock)


def run(argv: list) -> int:
    """main, with a stop, an operating-system error, memory that cannot be
    had and lost standard output each reported in one line and an exit
    status that tells."""
    return messages.run_tool(PROG, lambda: main(argv), (OSError, paths.ManifestError))


if __name__ == "__main__":
    sys.exit(run(sys.argv[1:]))
