#!/usr/bin/python3
"""The checker's simulation of the hero is the game's movement: plays a replay on a level
without enemies in berry-run and in `level-check --play`, and fails at the first frame where
the hero's positions differ.

    sim_matches_game.py BERRY_RUN LEVEL_CHECK LEVEL SCRIPT"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def main():
    berry_run, level_check, level, script = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
    with open(script) as f:
        frames = int(re.search(r"^#\s*frames:\s*(\d+)", f.read(), re.M).group(1))
    work = tempfile.mkdtemp(prefix="berry-sim-test-")
    try:
        trace_path = os.path.join(work, "trace.jsonl")
        subprocess.run([berry_run, "--headless", "--level", str(level), "--input", script,
                        "--frames", str(frames), "--trace", trace_path,
                        "--data-dir", os.path.join(work, "data")],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True,
                       timeout=600)
        with open(trace_path) as f:
            game = [json.loads(line)["hero"] for line in f if line.strip()]
    finally:
        shutil.rmtree(work, ignore_errors=True)
    tmx = os.path.join(ROOT, "assets", "res", "map", "level%d.tmx" % level)
    sim = subprocess.run([level_check, "--play", tmx, script, str(frames)], check=True,
                         capture_output=True, text=True, timeout=600).stdout.split("\n")
    compared = 0
    for line in filter(None, sim):
        frame, x, y = line.split()
        hero = game[int(frame)]
        if abs(hero["x"] - float(x)) > 1e-3 or abs(hero["y"] - float(y)) > 1e-3:
            print("frame %s: the game has the hero at (%s, %s), the simulation at (%s, %s)"
                  % (frame, hero["x"], hero["y"], x, y))
            return 1
        compared += 1
    if compared < 1000:
        print("only %d frames compared" % compared)
        return 1
    print("level %d: %d frames alike" % (level, compared))
    return 0


if __name__ == "__main__":
    sys.exit(main())
