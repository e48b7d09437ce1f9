#!/usr/bin/python3
"""Determinism check: plays every replay headless, as replay_test.py does, and compares the
SHA-256 of each trace with the one committed in replays/trace-hashes.txt.

    trace_hashes.py BERRY_RUN [--update] [--keep DIR] [--against DIR] [NAME ...]

NAME is a replay such as level3-stars (default: all of replays/). A change that means to
alter the traces runs --update and says why in its commit. On a difference the check names
the replay and the block of frames that holds the first differing line (the list keeps a
short hash of every 50 lines); for the exact line, keep the traces of the earlier build
(--keep DIR) and compare the new ones with them (--against DIR).

Each replay is also played with the game looked at only every 613th frame (--trace-every):
those lines must equal the same frames' lines of the full trace, events aside, because what
nothing reads meanwhile (enemies asleep far from the view, animations off screen) must catch
up exactly when it is read.

Two things in a trace belong to the machine, not the game, and are taken out before
hashing: the writable directory's path, and the outcome of the launch's configuration
download (the build's address never resolves, but the error text and the frame in which
the failure arrives depend on the resolver and the thread's timing)."""

import argparse
import concurrent.futures
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
REPLAYS = os.path.join(ROOT, "replays")
HASHES = os.path.join(REPLAYS, "trace-hashes.txt")
BLOCK = 50
# Longer than two rounds of any endless action of the levels, so catching up skips rounds.
SAMPLED = 613
DATA = "$DATA/"
# The download's own log lines, with the comma that joins each to its neighbours.
DOWNLOAD = r'\{"log":"(?:response code: -?\d+|response failed|error buffer: (?:[^"\\]|\\.)*)"\}'
DOWNLOAD_EVENT = re.compile(r'%s,|,%s|%s' % (DOWNLOAD, DOWNLOAD, DOWNLOAD))


def replay_names():
    return sorted(name[:-4] for name in os.listdir(REPLAYS)
                  if re.fullmatch(r"level\d+-(finish|stars)\.txt", name))


def header(replay, text, name):
    match = re.search(r"^#\s*%s:\s*(\d+)\s*$" % name, text, re.M)
    if not match:
        raise SystemExit("%s: the replay has no '# %s: N' line" % (replay, name))
    return int(match.group(1))


def record(binary, name, every=1):
    """The replay's trace lines (of every `every`-th frame), normalised, or raises with what
    went wrong."""
    script = os.path.join(REPLAYS, name + ".txt")
    with open(script) as f:
        frames = header(name, f.read(), "frames")
    level = int(re.match(r"level(\d+)", name).group(1))
    work = tempfile.mkdtemp(prefix="berry-trace-hash-")
    try:
        trace = os.path.join(work, "trace.jsonl")
        data = os.path.join(work, "data")
        run = subprocess.run([binary, "--headless", "--level", str(level), "--input", script,
                              "--trace", trace, "--trace-every", str(every),
                              "--frames", str(frames), "--data-dir", data],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=900)
        if run.returncode != 0:
            raise RuntimeError("%s: berry-run exited with %d:\n%s"
                               % (name, run.returncode, run.stdout.decode(errors="replace")[-2000:]))
        with open(trace, encoding="utf-8") as f:
            text = f.read()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    text = text.replace(data + "/", DATA)
    return [DOWNLOAD_EVENT.sub("", line) for line in text.splitlines()]


def sha256(lines):
    digest = hashlib.sha256()
    for line in lines:
        digest.update(line.encode("utf-8") + b"\n")
    return digest.hexdigest()


def blocks(lines):
    return [sha256(lines[i:i + BLOCK])[:8] for i in range(0, len(lines), BLOCK)]


def load_hashes():
    """name -> (lines, sha256, block hashes)"""
    known = {}
    with open(HASHES) as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                name, count, digest, *parts = line.split()
                known[name] = (int(count), digest, parts)
    return known


def write_hashes(entries):
    with open(HASHES, "w") as f:
        f.write("# The SHA-256 of each replay's headless trace, its line count and a short hash of\n"
                "# every %d lines; written by tests/tools/trace_hashes.py --update.\n" % BLOCK)
        for name in sorted(entries, key=lambda n: [int(p) if p.isdigit() else p
                                                   for p in re.split(r"(\d+)", n)]):
            count, digest, parts = entries[name]
            f.write("%s %d %s %s\n" % (name, count, digest, " ".join(parts)))


def first_difference(old, new):
    for i, (a, b) in enumerate(zip(old, new)):
        if a != b:
            return i
    return min(len(old), len(new))


def compare(name, lines, expected, against):
    """A description of how the trace differs, or None when it matches."""
    count, digest, parts = expected
    if sha256(lines) == digest and len(lines) == count:
        return None
    if against:
        with open(os.path.join(against, name + ".jsonl"), encoding="utf-8") as f:
            old = f.read().splitlines()
        i = first_difference(old, lines)
        if i >= min(len(old), len(lines)):
            return "%s: the trace has %d lines, %d before" % (name, len(lines), len(old))
        column = first_difference(old[i], lines[i])
        start = max(0, column - 100)
        shown = lambda line: ("..." if start else "") + line[start:column + 150]
        return ("%s: the first differing line is frame %d, from column %d\n  before: %s\n"
                "  now:    %s" % (name, i, column, shown(old[i]), shown(lines[i])))
    block = first_difference(parts, blocks(lines))
    start = block * BLOCK
    if start >= min(count, len(lines)):
        where = "the trace has %d lines, %d expected" % (len(lines), count)
    else:
        where = "the first differing line is one of frames %d to %d" % (
            start, min(start + BLOCK, count, len(lines)) - 1)
    return "%s: the trace differs; %s (run with --against for the exact line)" % (name, where)


def compare_sampled(name, full, sampled):
    """How the lines read every SAMPLED frames differ from the full trace's, or None."""
    state = lambda line: {k: v for k, v in json.loads(line).items() if k != "events"}
    for line in sampled:
        now = state(line)
        frame = now["frame"]
        if frame >= len(full):
            return "%s: read every %d frames, frame %d is past the trace" % (name, SAMPLED, frame)
        was = state(full[frame])
        if now != was:
            fields = sorted(k for k in set(now) | set(was) if now.get(k) != was.get(k))
            return ("%s: read every %d frames, frame %d differs from the trace read every frame "
                    "in %s" % (name, SAMPLED, frame, ", ".join(fields)))
    if len(sampled) != (len(full) + SAMPLED - 1) // SAMPLED:
        return "%s: read every %d frames, %d lines" % (name, SAMPLED, len(sampled))
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("binary")
    parser.add_argument("names", nargs="*")
    parser.add_argument("--update", action="store_true", help="write the hash list anew")
    parser.add_argument("--keep", metavar="DIR", help="also write each trace to DIR/NAME.jsonl")
    parser.add_argument("--against", metavar="DIR", help="compare with traces kept earlier")
    parser.add_argument("--jobs", type=int, default=4)
    args = parser.parse_intermixed_args()
    names = args.names or replay_names()
    known = {} if args.update and not args.names else (load_hashes()
                                                       if os.path.exists(HASHES) else {})
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        traces = dict(zip(names, pool.map(lambda n: record(args.binary, n), names)))
    if args.keep:
        os.makedirs(args.keep, exist_ok=True)
        for name, lines in traces.items():
            with open(os.path.join(args.keep, name + ".jsonl"), "w", encoding="utf-8") as f:
                f.write("".join(line + "\n" for line in lines))
    if args.update:
        for name, lines in traces.items():
            known[name] = (len(lines), sha256(lines), blocks(lines))
        write_hashes(known)
        print("wrote %d hashes to %s" % (len(traces), os.path.relpath(HASHES, ROOT)))
        return 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        sampled = dict(zip(names, pool.map(lambda n: record(args.binary, n, SAMPLED), names)))
    problems = []
    for name in names:
        problem = compare_sampled(name, traces[name], sampled[name])
        if problem:
            problems.append(problem)
        if name not in known:
            problems.append("%s: no hash in %s (run with --update)" % (name, HASHES))
            continue
        problem = compare(name, traces[name], known[name], args.against)
        if problem:
            problems.append(problem)
    for problem in problems:
        print(problem)
    print("%d problems in %d traces" % (len(problems), len(names)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
