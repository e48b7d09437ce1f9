"""Tests of the sheet packer and of the art check. Run:
/usr/bin/python3 -m unittest discover -s tests/tools/art
"""

import json
import random
import sys
import tempfile
import unittest
from pathlib import Path

from PIL import Image

ROOT = Path(__file__).resolve().parents[3]
sys.path.insert(0, str(ROOT / "tools" / "art"))

import check_frames  # noqa: E402
import pack  # noqa: E402


def solid(w, h, k):
    return Image.new("RGBA", (w, h), (k * 37 % 256, k * 91 % 256, k * 53 % 256, 255))


class PackTest(unittest.TestCase):
    def test_frames_keep_their_pixels_and_stay_apart(self):
        rng = random.Random(3)
        images = {f"f{k}.png": solid(rng.randint(1, 140), rng.randint(1, 140), k) for k in range(60)}
        images["wide.png"] = solid(600, 10, 99)
        sheet, doc = pack.pack(images, "t")
        self.assertEqual(doc["image"], "t.png")
        rects = doc["frames"]
        self.assertEqual(set(rects), set(images))
        boxes = []
        for name, r in rects.items():
            x, y, w, h = r["x"], r["y"], r["w"], r["h"]
            self.assertEqual((w, h), images[name].size)
            self.assertGreaterEqual(min(x, y), pack.PAD)
            self.assertLessEqual(x + w + pack.PAD, sheet.width)
            self.assertLessEqual(y + h + pack.PAD, sheet.height)
            self.assertEqual(sheet.crop((x, y, x + w, y + h)).tobytes(), images[name].tobytes(), name)
            # The border repeats the frame's own colour, so scaled drawing cannot bleed.
            colour = images[name].getpixel((0, 0))
            for px in ((x - pack.PAD, y - pack.PAD), (x + w + pack.PAD - 1, y + h + pack.PAD - 1)):
                self.assertEqual(sheet.getpixel(px), colour, name)
            boxes.append((x - pack.PAD, y - pack.PAD, x + w + pack.PAD, y + h + pack.PAD))
        for i, a in enumerate(boxes):
            for b in boxes[i + 1:]:
                self.assertFalse(a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3], (a, b))

    def test_frames_that_cannot_fit_one_sheet_are_refused(self):
        with self.assertRaises(ValueError):
            pack.pack({"big.png": solid(2100, 10, 1)}, "t")
        with self.assertRaises(ValueError):
            pack.pack({f"{k}.png": solid(1000, 1000, k) for k in range(5)}, "t")


def write_fixture(root, sheets, required, tiles=None):
    """A tiny repository: sheets {name: {frame: (x, y, w, h)}} on 64 x 64 images."""
    (root / "assets/res/sheets").mkdir(parents=True)
    (root / "assets/res/map").mkdir(parents=True)
    (root / "tools/art").mkdir(parents=True)
    for name, frames in sheets.items():
        Image.new("RGBA", (64, 64)).save(root / f"assets/res/sheets/{name}.png")
        doc = {"image": f"{name}.png",
               "frames": {f: {"x": x, "y": y, "w": w, "h": h} for f, (x, y, w, h) in frames.items()}}
        (root / f"assets/res/sheets/{name}.json").write_text(json.dumps(doc))
    Image.new("RGBA", (50, 46)).save(root / "assets/res/star.png")
    (root / "tools/art/required_frames.txt").write_text(required)
    rows = max(check_frames.FIXED) // 8 + 1  # room for every fixed tile
    Image.new("RGBA", (1024, 128 * rows)).save(root / "assets/res/map/tiles.png")
    tiles = tiles or [{"id": i, "name": n} | ({"type": c} if c is not None else {})
                      for i, (n, c) in check_frames.FIXED.items()]
    (root / "tools/art/tileset.json").write_text(json.dumps({"tiles": tiles}))


class CheckTest(unittest.TestCase):
    GOOD = {"a": {"run1.png": (0, 0, 16, 20), "run2.png": (16, 0, 16, 20)}}
    REQUIRED = "frame run{1..2}.png 16x20  # hero\nfile star.png 50x46\n"

    def problems(self, sheets=None, required=None, tiles=None):
        with tempfile.TemporaryDirectory() as tmp:
            write_fixture(Path(tmp), sheets or self.GOOD, required or self.REQUIRED, tiles)
            return check_frames.check(Path(tmp))

    def test_a_complete_fixture_passes(self):
        self.assertEqual(self.problems(), [])

    def test_each_fault_is_reported(self):
        fixed = [{"id": i, "name": n} | ({"type": c} if c is not None else {})
                 for i, (n, c) in check_frames.FIXED.items()]
        wrong_type = [dict(t) for t in fixed]
        wrong_type[6]["type"] = 1
        cases = [
            ("missing frame", dict(required="frame run3.png\n"), "run3.png is in no sheet"),
            ("wrong size", dict(required="frame run1.png 16x21\n"), "run1.png is 16x20, not 16x21"),
            ("missing file", dict(required="file star_grey.png\n"), "file star_grey.png missing"),
            ("wrong file size", dict(required="file star.png 50x45\n"), "star.png is 50x46"),
            ("overlap", dict(sheets={"a": {"x.png": (0, 0, 20, 20), "y.png": (10, 10, 20, 20)}},
                             required="frame x.png\n"), "overlap"),
            ("outside", dict(sheets={"a": {"x.png": (50, 0, 20, 20)}}, required="frame x.png\n"),
             "lies outside"),
            ("two sheets", dict(sheets={"a": {"x.png": (0, 0, 8, 8)}, "b": {"x.png": (0, 0, 8, 8)}},
                                required="frame x.png\n"), "is also in"),
            ("fixed tile type", dict(tiles=wrong_type), "tile 6 should be hero_start"),
            ("fixed tile missing", dict(tiles=fixed[:15]), "tile 15 should be ground_top_right"),
            ("typed scenery", dict(tiles=fixed + [{"id": 16, "name": "bush", "type": 1}]), "carries a type"),
        ]
        for label, args, expected in cases:
            with self.subTest(label):
                found = self.problems(**args)
                self.assertTrue(any(expected in p for p in found), found)

    def test_bad_required_lines_are_refused(self):
        for line in ("frames run1.png", "frame run1.png 16by20", "frame"):
            with self.subTest(line), self.assertRaises(ValueError):
                check_frames.parse_required(line)


class RepositoryArtTest(unittest.TestCase):
    def test_committed_art_satisfies_the_game(self):
        self.assertEqual(check_frames.check(ROOT), [])


if __name__ == "__main__":
    unittest.main()
