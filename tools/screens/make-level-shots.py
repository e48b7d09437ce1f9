#!/usr/bin/env python3
"""Pictures of the levels as the player sees them, made by the headless game.

    tools/screens/make-level-shots.py BUILD_DIR

writes docs/levels/levelN-start.png (each level's first frame, the camera at its starting
place) and docs/enemies/CLASS.png for each kind of the game's enemy table that a map places:
the first frame of a level's finishing replay in which an active one of that kind is on
screen. Level 10 is looked at first (it has every kind so far), then the others.
"""
import importlib.util
import json
import pathlib
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
LEVELS = [10] + list(range(1, 10))
EVERY = 6  # frames between the replay's pictures


def placed_classes():
    """The classes of the enemy kinds some map can place, from the game's table."""
    sys.path.insert(0, str(ROOT / "tools" / "levels"))
    import enemy_kinds
    return {kind.cls for kind in enemy_kinds.KINDS if kind.codes}


def run(berry, args):
    subprocess.run([str(berry), "--headless", *args], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def level_starts(berry, work):
    out = ROOT / "docs" / "levels"
    out.mkdir(parents=True, exist_ok=True)
    for n in range(1, 11):
        run(berry, ["--level", str(n), "--frames", "1", "--data-dir", str(work / f"d{n}"),
                    "--screenshot", str(out / f"level{n}-start.png")])


def on_screen(frame, enemy):
    left = frame["mapMaxH"]
    # Active, and well inside the picture rather than at its edge.
    return enemy["state"] == 0 and left + 64 <= enemy["x"] <= left + 760


def first_sightings(trace, wanted):
    found = {}
    for line in trace.read_text().splitlines():
        frame = json.loads(line)
        if frame["frame"] % EVERY:
            continue
        for enemy in frame.get("enemies", []):
            if enemy["class"] in wanted and enemy["class"] not in found and on_screen(frame, enemy):
                found[enemy["class"]] = frame["frame"]
    return found


def level_shots(berry, work, level, wanted):
    """Pictures of the wanted classes seen in the level's finishing replay; returns those."""
    replay = ROOT / "replays" / f"level{level}-finish.txt"
    trace = work / f"trace{level}.jsonl"
    run(berry, ["--level", str(level), "--input", str(replay), "--trace", str(trace),
                "--data-dir", str(work / f"trace{level}"), "--frames", "20000"])
    found = first_sightings(trace, wanted)
    if not found:
        return set()
    shots = work / f"shots{level}"
    run(berry, ["--level", str(level), "--input", str(replay),
                "--data-dir", str(work / f"shots-data{level}"),
                "--frames", str(max(found.values()) + 1),
                "--screenshot-every", str(EVERY), "--screenshot-dir", str(shots)])
    out = ROOT / "docs" / "enemies"
    out.mkdir(parents=True, exist_ok=True)
    for kind, index in sorted(found.items()):
        shutil.copy(shots / f"frame_{index:06d}.png", out / f"{kind}.png")
        print(f"{kind}: level {level}, frame {index}")
    return set(found)


def enemy_shots(berry, work):
    wanted = placed_classes()
    for level in LEVELS:
        wanted -= level_shots(berry, work, level, wanted)
        if not wanted:
            return
    sys.exit("no finishing replay shows " + ", ".join(sorted(wanted)))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    berry = pathlib.Path(sys.argv[1]) / "hosts" / "desktop" / "berry-run"
    with tempfile.TemporaryDirectory() as tmp:
        work = pathlib.Path(tmp)
        level_starts(berry, work)
        enemy_shots(berry, work)


if __name__ == "__main__":
    main()
