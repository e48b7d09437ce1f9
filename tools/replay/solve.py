#!/usr/bin/python3
"""Searches for an input script that finishes a level, or finishes it with three stars, by
playing the real game headless and reading its trace.

    solve.py --level 3 --goal finish --out replays/level3-finish.txt [--build build]
    solve.py --level 3 --goal stars  --out replays/level3-stars.txt

A beam search over moves: from a place where the hero stands, a move runs some frames, maybe
jumps (and jumps again in the air), maybe lets go of the direction or steers late, and ends
when the hero stands again. Every candidate is played from frame 0 by the game itself
(replay-worker processes: one launch, a fresh level screen per script), so enemies, blocks
and hearts act exactly as in play; the script found is played once more by berry-run before
it is written. Moves that lose a life are dropped. The search is deterministic: the same
game and map give the same script."""

import argparse
import concurrent.futures
import json
import os
import sys
from dataclasses import dataclass

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import game  # noqa: E402

PANEL_DELAY = 18  # frames from the level's end to its panel (0.3 s)
AFTER_PANEL = 2   # frames a replay runs on once the panel shows


@dataclass(frozen=True)
class Move:
    dir: str = "right"  # held from the move's first frame ("" for none)
    walk: int = 0       # frames before the jump, or of the whole run when jump is False
    jump: bool = True
    second: int = 0     # frames after the jump for the second jump, 0 for none
    let_go: int = 0     # frames after the jump to let go of the direction, 0 for never
    late_dir: str = ""  # a direction pressed in the air (after a jump straight up)
    late_at: int = 0
    keep: bool = True   # a run without a jump keeps holding its direction at its end

    def settle(self):
        """Frames after which the move ends as soon as the hero stands."""
        if not self.jump:
            return self.walk
        return self.walk + max(self.second, self.late_at, self.let_go) + 2

    def apply(self, script, start):
        s = script.copy()
        s.hold(start, self.dir)
        if self.jump:
            takeoff = start + self.walk
            s.jump(takeoff)
            if self.second:
                s.jump(takeoff + self.second)
            if self.let_go:
                s.hold(takeoff + self.let_go, "")
            if self.late_dir:
                s.hold(takeoff + self.late_at, self.late_dir)
        elif not self.keep:
            s.hold(start + self.walk, "")
        return s


def moves():
    out = []
    for d in ("right", "left"):
        walks = (0, 10, 30) if d == "right" else (0, 12)
        for walk in walks:
            for second in (0, 6, 14, 22, 28):
                for let_go in ((0, 12) if d == "right" else (0,)):
                    out.append(Move(d, walk, True, second, let_go))
        out.append(Move(d, 12, False))
        out.append(Move(d, 40, False, keep=d == "right"))
    for late_at in (6, 18):
        for second in (0, 14):
            out.append(Move("", 0, True, second, 0, "right", late_at))
    for wait in (15, 45):
        out.append(Move("", wait, False))
    return out


@dataclass
class Node:
    script: object  # game.Script
    frame: int      # next frame to act
    x: float
    y: float
    max_x: float
    score: int
    lives: int
    done_at: int = -1  # frame the level ended, for a finished node

    def value(self, goal):
        if goal == "stars":
            # Half of the way back to a coin is forgiven; standing still never pays.
            return (0.5 * (self.max_x + self.x) + 900 * (self.score / 100)
                    - 1.0 * self.frame)
        return self.max_x - 2.0 * self.frame


class Solver:
    def __init__(self, workers, level, goal, beam, jobs, log):
        self.workers, self.level, self.goal = workers, level, goal
        self.beam, self.jobs, self.log = beam, jobs, log
        self.width = game.map_width(level)
        self.total = None
        self.moves = moves()

    def evaluate(self, node, move):
        script = move.apply(node.script, node.frame)
        horizon = node.frame + move.settle() + 240
        trace = self.workers.run(self.level, script, horizon, first=node.frame)
        max_x = node.max_x
        for i, text in enumerate(trace):
            line = json.loads(text)
            if self.total is None:
                self.total = line["totalCoin"]
            frame = node.frame + i
            hero = line.get("hero")
            if hero is None or game.failed(line) or line["lives"] < node.lives:
                return None
            max_x = max(max_x, hero["x"])
            if hero["x"] > self.width - 120:
                return Node(script, frame + 1, hero["x"], hero["y"], max_x, line["score"],
                            line["lives"], done_at=frame)
            if i >= move.settle() and game.standing(line):
                return Node(script, frame + 1, hero["x"], hero["y"], max_x, line["score"],
                            line["lives"])
        return None

    def stars_ok(self, node):
        return node.score > 0.81 * self.total

    def solve(self, max_depth=400):
        start = Node(game.Script(), 0, 0, 0, 0, 0, 1)
        beam = [start]
        with concurrent.futures.ThreadPoolExecutor(self.jobs) as pool:
            for depth in range(max_depth):
                jobs = [(b, m, pool.submit(self.evaluate, b, m))
                        for b in beam for m in self.moves]
                children = [j[2].result() for j in jobs]
                children = [c for c in children if c is not None]
                finished = [c for c in children if c.done_at >= 0 and
                            (self.goal == "finish" or self.stars_ok(c))]
                if finished:
                    return min(finished, key=lambda c: (c.done_at, -c.score))
                children = [c for c in children if c.done_at < 0]
                if not children:
                    self.log("level %d: no move survives at depth %d" % (self.level, depth))
                    return None
                beam = self.select(children)
                best = beam[0]
                self.log("level %d depth %3d: x %7.1f max %7.1f score %5d/%s frame %5d" % (
                    self.level, depth, best.x, best.max_x, best.score, self.total, best.frame))
        return None

    def select(self, children):
        children.sort(key=lambda c: -c.value(self.goal))
        chosen, seen = [], set()
        for c in children:
            key = (int(c.x // 32), int(c.y // 32), c.score, c.script.held)
            if key in seen:
                continue
            seen.add(key)
            chosen.append(c)
            if len(chosen) == self.beam:
                break
        return chosen


def write(path, level, goal, node, binary):
    real = node.script
    panel = node.done_at + PANEL_DELAY
    frames = panel + AFTER_PANEL
    trace, prefs = game.run(binary, level, real, frames)
    if not trace or not game.completed(trace[-1]):
        raise SystemExit("level %d: the script found does not finish the level" % level)
    total = trace[-1]["totalCoin"]
    score = trace[-1]["score"]
    stars = 3 if score > 0.81 * total else 2 if score > 0.54 * total else \
        1 if score > 0.27 * total else 0
    header = ["Level %d, %s: found by tools/replay/solve.py; replayed by tests/tools"
              % (level, "three stars" if goal == "stars" else "finished"),
              "frames: %d" % frames,
              "panel: %d" % next(i for i, line in enumerate(trace) if game.completed(line)),
              "score: %d of %d" % (score, total),
              "stars: %d" % stars]
    with open(path, "w") as f:
        f.write(real.text(header))
    return frames, stars, score, total


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--level", type=int, required=True)
    parser.add_argument("--goal", choices=("finish", "stars"), default="finish")
    parser.add_argument("--out", required=True)
    parser.add_argument("--build", default=os.path.join(game.ROOT, "build"),
                        help="the build folder with berry-run and tools/replay-worker")
    parser.add_argument("--beam", type=int, default=6)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    args = parser.parse_args()
    binary = os.path.join(args.build, "hosts", "desktop", "berry-run")
    workers = game.WorkerPool(os.path.join(args.build, "tools", "replay-worker"), args.jobs)
    try:
        solver = Solver(workers, args.level, args.goal, args.beam, args.jobs,
                        lambda text: print(text, file=sys.stderr, flush=True))
        node = solver.solve()
    finally:
        workers.close()
    if node is None:
        return 1
    # What is kept is what berry-run itself plays.
    frames, stars, score, total = write(args.out, args.level, args.goal, node, binary)
    print("level %d %s: %d frames, score %d of %d, %d stars"
          % (args.level, args.goal, frames, score, total, stars))
    return 0


if __name__ == "__main__":
    sys.exit(main())
