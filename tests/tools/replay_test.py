#!/usr/bin/python3
"""Plays a replay headless on a fresh data dir and checks what it proves: the level ends
completed (the level-end panel of kind 1 shows and the hero never dies), and prefs.json holds
exactly what one finished game of that level stores: its stars, the next level unlocked, one
game counted and the first-run flag.

    replay_test.py BERRY_RUN LEVEL SCRIPT

The script's header names the frames to play ("# frames: N") and the stars it earns
("# stars: S")."""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

LEVELS = 10
COMPLETE, FAILED = 1, 2


def header(text, name):
    match = re.search(r"^#\s*%s:\s*(\d+)\s*$" % name, text, re.M)
    if not match:
        raise SystemExit("the replay has no '# %s: N' line" % name)
    return int(match.group(1))


def expected_prefs(level, stars):
    entries = ["0"] * LEVELS
    entries[level - 1] = str(stars)
    prefs = {"init_data": True, "game_count": 1, "level_star": "|".join(entries) + "|"}
    if level < LEVELS:
        prefs["reccord_level"] = level + 1
    return prefs


def check(binary, level, script_path):
    with open(script_path) as f:
        text = f.read()
    frames, stars = header(text, "frames"), header(text, "stars")
    problems = []
    work = tempfile.mkdtemp(prefix="berry-replay-test-")
    try:
        trace_path = os.path.join(work, "trace.jsonl")
        data = os.path.join(work, "data")
        run = subprocess.run([binary, "--headless", "--level", str(level), "--input",
                              script_path, "--trace", trace_path, "--frames", str(frames),
                              "--data-dir", data], stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, timeout=600)
        if run.returncode != 0:
            problems.append("berry-run exited with %d:\n%s" % (run.returncode,
                                                                run.stdout.decode()[-2000:]))
        with open(trace_path) as f:
            trace = [json.loads(line) for line in f if line.strip()]
        kinds = {o.get("kind") for line in trace for o in line.get("overlays", [])
                 if o.get("class") == "OverScene"}
        if len(trace) != frames:
            problems.append("the trace has %d frames, the replay names %d" % (len(trace), frames))
        if COMPLETE not in kinds:
            last = trace[-1].get("hero", {}) if trace else {}
            problems.append("the level-end panel of kind 1 never shows (last hero x %s, y %s)"
                            % (last.get("x"), last.get("y")))
        if FAILED in kinds or any(line.get("lives", 1) < 1 for line in trace):
            problems.append("the hero lost its last life or the level failed")
        if trace and trace[0].get("level") != level:
            problems.append("the trace plays level %s" % trace[0].get("level"))
        with open(os.path.join(data, "prefs.json")) as f:
            prefs = json.load(f)
        want = expected_prefs(level, stars)
        if prefs != want:
            problems.append("prefs.json holds %s, expected %s" % (json.dumps(prefs, sort_keys=True),
                                                                 json.dumps(want, sort_keys=True)))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return problems


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    binary, level, script = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    problems = check(binary, level, script)
    for problem in problems:
        print("%s: %s" % (os.path.basename(script), problem))
    if not problems:
        print("%s: level %d completed as replayed" % (os.path.basename(script), level))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
