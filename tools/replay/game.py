"""Runs the real game headless on an input script and reads back its trace.

An input script is kept as a list of (frame, command) pairs; `Script` also knows which
direction is held at its end, so moves can be appended to it."""

import importlib.util
import json
import os
import queue
import re
import shutil
import struct
import subprocess
import tempfile
from dataclasses import dataclass, field

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def _game_numbers():
    """tools/levels/game_numbers.py, by path: the numbers of the game's own headers."""
    path = os.path.join(ROOT, "tools", "levels", "game_numbers.py")
    found = importlib.util.spec_from_file_location("game_numbers", path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


_NUMBERS = _game_numbers()
CELL = _NUMBERS.number("kMapCellSize")
# After landing the speed is 0, then a frame's gravity is taken off, in single precision.
STANDING_SPEED = -struct.unpack("f", struct.pack("f", _NUMBERS.number("kGravity")))[0]
DEAD_POSE = 8


@dataclass
class Script:
    lines: list = field(default_factory=list)  # (frame, "press right"), in frame order
    held: str = ""                               # "left", "right" or "" at the end
    end: int = 0                                 # first frame the script has not planned

    def copy(self):
        return Script(list(self.lines), self.held, self.end)

    def hold(self, frame, direction):
        """Changes the held direction before `frame` ("" lets go)."""
        if direction == self.held:
            return
        if self.held:
            self.lines.append((frame, "release " + self.held))
        if direction:
            self.lines.append((frame, "press " + direction))
        self.held = direction

    def jump(self, frame):
        self.lines.append((frame, "press jump"))
        self.lines.append((frame + 1, "release jump"))

    def text(self, header=()):
        out = ["# " + h for h in header]
        out += ["%d %s" % (frame, command) for frame, command in sorted(
            self.lines, key=lambda fc: fc[0])]
        return "\n".join(out) + "\n"


def map_width(level):
    """The map's width in pixels, read from its TMX file."""
    path = os.path.join(ROOT, "assets", "res", "map", "level%d.tmx" % level)
    with open(path) as f:
        head = f.read(2000)
    return int(re.search(r'<map [^>]*\bwidth="(\d+)"', head).group(1)) * int(CELL)


def run(binary, level, script, frames, first=0, map_file=None):
    """Plays `frames` frames; returns the trace lines from frame `first` on, parsed, and the
    data dir's prefs.json (a dict, empty when it is missing)."""
    work = tempfile.mkdtemp(prefix="berry-replay-", dir="/dev/shm" if os.path.isdir(
        "/dev/shm") else None)
    try:
        script_path = os.path.join(work, "input.txt")
        trace_path = os.path.join(work, "trace.jsonl")
        with open(script_path, "w") as f:
            f.write(script.text())
        command = [binary, "--headless", "--level", str(level), "--input", script_path,
                   "--trace", trace_path, "--frames", str(frames),
                   "--data-dir", os.path.join(work, "data")]
        if map_file:
            command += ["--map", map_file]
        subprocess.run(no_network(command), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       check=False, timeout=600)
        with open(trace_path, "rb") as f:
            lines = f.read().split(b"\n")
        trace = [json.loads(line) for line in lines[first:] if line.strip()]
        prefs = {}
        prefs_path = os.path.join(work, "data", "prefs.json")
        if os.path.exists(prefs_path):
            with open(prefs_path) as f:
                prefs = json.load(f)
        return trace, prefs
    finally:
        shutil.rmtree(work, ignore_errors=True)


def no_network(command):
    """Runs without any network when we may (root): the launch's configuration download then
    fails at once, and thousands of searching runs send nothing anywhere."""
    if os.geteuid() == 0 and shutil.which("unshare"):
        return ["unshare", "--net"] + command
    return command


class Worker:
    """One replay-worker process (tools/replay/replay_worker.cpp): a launched game that plays
    one script after another on a fresh level screen each time."""

    def __init__(self, binary):
        self.dir = tempfile.mkdtemp(prefix="berry-worker-")
        self.proc = subprocess.Popen(no_network([binary]), stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                     text=True, bufsize=1)

    def run(self, level, script, frames, first=0):
        """The trace lines from frame `first` on, as text: parse only what you read."""
        path = os.path.join(self.dir, "input.txt")
        with open(path, "w") as f:
            f.write(script.text())
        self.proc.stdin.write("%d %d %d %s\n" % (level, frames, first, path))
        self.proc.stdin.flush()
        trace = []
        for line in self.proc.stdout:
            if line == "end\n":
                return trace
            if line.startswith("{"):
                trace.append(line)
        raise RuntimeError("replay-worker stopped")

    def close(self):
        self.proc.stdin.close()
        self.proc.wait()
        shutil.rmtree(self.dir, ignore_errors=True)


class WorkerPool:
    def __init__(self, binary, count):
        self.workers = [Worker(binary) for _ in range(count)]
        self.free = queue.Queue()
        for worker in self.workers:
            self.free.put(worker)

    def run(self, level, script, frames, first=0):
        worker = self.free.get()
        try:
            return worker.run(level, script, frames, first)
        finally:
            self.free.put(worker)

    def close(self):
        for worker in self.workers:
            worker.close()


def completed(line):
    return any(o.get("class") == "OverScene" and o.get("kind") == 1
               for o in line.get("overlays", []))


def failed(line):
    hero = line.get("hero")
    return line.get("lives", 1) < 1 or (hero is not None and hero.get("pose") == DEAD_POSE)


def standing(line):
    hero = line.get("hero")
    return (hero is not None and not hero["jumping"] and not line["dialog"]
            and abs(hero["speedY"] - STANDING_SPEED) < 1e-6)
