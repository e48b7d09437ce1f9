"""The level tool: source parsing, shaped tiles, pictures, the rules it enforces and the
TMX it writes."""

import base64
import os
import struct
import sys
import unittest
import xml.etree.ElementTree as ET
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tools", "levels"))

from builder import build_level, tmx_text  # noqa: E402
from enemy_kinds import EnemyKindError, Kind, read_kinds  # noqa: E402
from fixed_tiles import enemy_markers  # noqa: E402
from game_numbers import GameNumberError, read_numbers  # noqa: E402
from level import LevelError, parse_source  # noqa: E402
from tile_codes import TileCodeError, read_codes  # noqa: E402
from tileset import FIXED, Group, Manifest, TilesetError, load_manifest, tsx_text  # noqa: E402

NAMES = [name for name, _ in FIXED.values()] + [
    "ground_fill_left", "ground_fill_right", "stone_fill", "platform_left", "platform_right",
    "crate", "sand_top_left", "sand_top", "sand_top_right", "sand_fill_left", "sand_fill",
    "sand_fill_right", "sand_platform", "tree_r0c0", "tree_r0c1", "tree_r1c0", "tree_r1c1",
    "tree_r2c0", "tree_r2c1", "bush_small"]


def manifest():
    names = {name: i for i, name in enumerate(NAMES)}
    types = {tid: code for tid, (_, code) in FIXED.items() if code is not None}
    tree = Group("tree", 2, 3, [names["tree_r%dc%d" % (r, c)] for r in range(3) for c in range(2)])
    return Manifest(128, 128, 8, 32, names, types, {"tree": tree})


def source(rows, header="", name="t.txt"):
    return parse_source(header + "segment: one\n" + "\n".join(rows) + "\n", name)


def names_of(level, layer, m):
    ids = {tid: name for name, tid in m.names.items()}
    return [[ids.get(t, ".") for t in row] for row in level.layers[layer]]


class ShapesAndPictures(unittest.TestCase):
    def test_ground_picks_top_fill_and_edges(self):
        m = manifest()
        level = build_level(source(["@.....", ".###..", ".###..", "######"]), m)
        land = names_of(level, "land", m)
        self.assertEqual(land[1][1:4], ["ground_top_left", "ground_top", "ground_top_right"])
        self.assertEqual(land[2][1:4], ["ground_fill_left", "ground_fill", "ground_fill_right"])
        # Under the ledge's edges the dirt sides run down beside the lower grass; the map's
        # side edges continue the ground: no edge tiles at columns 0 and 5.
        self.assertEqual(land[3], ["ground_top", "ground_fill_left", "ground_fill",
                                   "ground_fill_right", "ground_top", "ground_top"])

    def test_theme_platforms_stone_and_water(self):
        m = manifest()
        rows = ["@......", ".===.=.", "S..~~..", "S..~~..", "#######"]
        ground = names_of(build_level(source(rows), m), "land", m)
        self.assertEqual(ground[1][1:6], ["platform_left", "platform", "platform_right", ".",
                                          "platform"])
        self.assertEqual([ground[2][0], ground[3][0]], ["stone_top", "stone_fill"])
        sand = build_level(source(rows, "theme: sand\n"), m)
        self.assertEqual(names_of(sand, "land", m)[1][1:4], ["sand_platform"] * 3)
        self.assertEqual(names_of(sand, "land", m)[4][1], "sand_top")
        water = names_of(sand, "water", m)
        self.assertEqual([water[2][3], water[3][4]], ["water_surface", "water_body"])

    def test_pictures_grow_up_and_right_from_their_cell(self):
        m = manifest()
        level = build_level(source(["......", "......", "@.t.v.", "######"]), m)
        deco = names_of(level, "decoration", m)
        self.assertEqual([row[2:4] for row in deco[:3]],
                         [["tree_r0c0", "tree_r0c1"], ["tree_r1c0", "tree_r1c1"],
                          ["tree_r2c0", "tree_r2c1"]])
        self.assertEqual(deco[2][4], "bush_small")
        self.assertEqual(names_of(level, "land", m)[2][2], ".")

    def test_segments_join_left_to_right_and_counts(self):
        m = manifest()
        text = ("title: T\nsegment: a\n@o.\n###\nsegment: b\nse?h\n####\n"
                "segment: c\nBo\n##\n")
        level = build_level(parse_source(text, "t.txt"), m)
        self.assertEqual((level.width, level.height), (9, 2))
        self.assertEqual(names_of(level, "land", m)[0][3:6],
                         ["snail_marker", "hedgehog_marker", "gold_block_marker"])
        self.assertEqual({k: level.counts[k] for k in ("coins", "snails", "hornets", "hedgehogs",
                                                        "bricks", "gold blocks")},
                         {"coins": 2, "snails": 1, "hornets": 1, "hedgehogs": 1, "bricks": 1,
                          "gold blocks": 1})


class Rules(unittest.TestCase):
    CASES = [
        ("unknown character", ["@.%", "###"], "t.txt:2:3: '%' is not in the legend"),
        ("ragged row", ["@..", "####"], "t.txt:3: row is 4 cells wide"),
        ("no hero", ["...", "###"], "0 hero starts"),
        ("two heroes", ["@.@", "###"], "2 hero starts"),
        ("picture outside", ["t@.", "###"], "reaches outside the map"),
        ("pictures overlap", [".....", ".....", "..t..", "@t...", "#####"], "filled from both"),
        ("too tall", ["@"] + ["."] * 98 + ["#"], "100 rows"),
    ]

    def test_broken_sources_are_refused_with_the_place(self):
        m = manifest()
        for what, rows, message in self.CASES:
            with self.subTest(what):
                with self.assertRaises(LevelError) as caught:
                    build_level(source(rows), m)
                self.assertIn(message, str(caught.exception))

    def test_broken_headers(self):
        for what, text, message in [
            ("theme", "theme: lava\nsegment: a\n@\n#\n", "theme 'lava'"),
            ("stray line", "@@@\n", "t.txt:1: expected"),
            ("segment heights", "segment: a\n@.\n##\nsegment: b\n..\n", "has 1 rows"),
            ("legend item", "legend: X = roof:crate\nsegment: a\n@\n#\n", "not layer:name"),
        ]:
            with self.subTest(what):
                with self.assertRaises(LevelError) as caught:
                    parse_source(text, "t.txt")
                self.assertIn(message, str(caught.exception))

    def test_a_legend_line_adds_a_character(self):
        m = manifest()
        text = "legend: X = land:crate decoration:bush_small\nsegment: a\n@X\n##\n"
        level = build_level(parse_source(text, "t.txt"), m)
        self.assertEqual(names_of(level, "land", m)[0][1], "crate")
        self.assertEqual(names_of(level, "decoration", m)[0][1], "bush_small")

    def test_warnings_for_an_empty_start_and_end(self):
        m = manifest()
        rows = ["@...........", ".........#..", "#........#.."]
        warnings = build_level(source(rows), m).warnings
        self.assertTrue(any("nothing under the hero" in w for w in warnings), warnings)
        self.assertTrue(any("no ground at the end point" in w for w in warnings), warnings)


class Output(unittest.TestCase):
    def test_tmx_layers_hold_the_built_tiles(self):
        m = manifest()
        level = build_level(source(["@o..", "###~"], "title: A & B\n"), m)
        root = ET.fromstring(tmx_text(level, "tiles.tsx"))
        self.assertEqual((root.get("width"), root.get("height")), ("4", "2"))
        self.assertEqual(root.find("tileset").get("source"), "tiles.tsx")
        self.assertEqual(root.find("properties/property").get("value"), "A & B")
        layers = root.findall("layer")
        self.assertEqual([l.get("name") for l in layers], ["decoration", "water", "land"])
        for layer in layers:
            data = layer.find("data")
            self.assertEqual((data.get("encoding"), data.get("compression")), ("base64", "zlib"))
            raw = zlib.decompress(base64.b64decode(data.text.strip()))
            gids = list(struct.unpack("<%dI" % (len(raw) // 4), raw))
            expected = [t + 1 for row in level.layers[layer.get("name")] for t in row]
            self.assertEqual(gids, expected)
        self.assertEqual(gids[:2], [m.names["hero_start"] + 1, m.names["strawberry_marker"] + 1])

    def test_tileset_types_only_the_tiles_with_a_code(self):
        root = ET.fromstring(tsx_text(manifest()))
        self.assertEqual((root.get("tilecount"), root.get("columns")), ("32", "8"))
        self.assertEqual(root.find("image").attrib,
                         {"source": "tiles.png", "width": "1024", "height": "512"})
        typed = {int(t.get("id")): int(t.find("properties/property").get("value"))
                 for t in root.findall("tile")}
        self.assertEqual(typed, {tid: code for tid, (_, code) in FIXED.items() if code is not None})

    def test_a_manifest_that_moves_a_fixed_tile_is_refused(self):
        import json
        import tempfile
        data = {"tilewidth": 128, "tileheight": 128, "columns": 8, "tilecount": 16,
                "tiles": [{"id": i, "name": name, "type": code}
                          for i, (name, code) in FIXED.items()]}
        data["tiles"][2]["type"] = 3
        with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
            json.dump(data, f)
        try:
            with self.assertRaises(TilesetError) as caught:
                load_manifest(f.name)
            self.assertIn("tile 2 must be 'brick' with type 1", str(caught.exception))
        finally:
            os.unlink(f.name)


class TileCodes(unittest.TestCase):
    """The tools read the codes from the game's header; a header they cannot read stops them."""

    SOLID = "inline bool isSolidTile(int code) {\n    return code == kTileTypeA || code == kTileTypeC;\n}\n"

    def read(self, text):
        import tempfile
        with tempfile.NamedTemporaryFile("w", suffix=".h", delete=False) as f:
            f.write(text)
        try:
            return read_codes(f.name)
        finally:
            os.unlink(f.name)

    def test_codes_and_solid_ones_come_from_the_header(self):
        codes, solid = self.read("enum TileType : int {\n    kTileTypeA = -1, // note\n"
                                 "    kTileTypeB = 0,\n    kTileTypeC = 14,\n};\n" + self.SOLID)
        self.assertEqual(codes, {"A": -1, "B": 0, "C": 14})
        self.assertEqual(solid, {-1, 14})

    def test_an_unreadable_header_is_refused_with_its_name(self):
        cases = [
            ("no enum", "enum Other { kTileTypeA = 1 };\n" + self.SOLID, "no enum TileType"),
            ("no solid rule", "enum TileType : int { kTileTypeA = 1, kTileTypeC = 2 };\n",
             "isSolidTile"),
            ("unknown solid code", "enum TileType : int { kTileTypeA = 1 };\n" + self.SOLID,
             "isSolidTile"),
        ]
        for what, text, message in cases:
            with self.subTest(what), self.assertRaises(TileCodeError) as caught:
                self.read(text)
            self.assertIn(".h: " + message, str(caught.exception))
        with self.assertRaises(TileCodeError) as caught:
            read_codes("/nonexistent/TileType.h")
        self.assertIn("/nonexistent/TileType.h", str(caught.exception))


def _written(text, suffix):
    import tempfile
    with tempfile.NamedTemporaryFile("w", suffix=suffix, delete=False) as f:
        f.write(text)
    return f.name


class GameDefinitions(unittest.TestCase):
    """The enemy table and the headers' numbers are read from the game's files; a file they
    cannot read stops the tools with its name."""

    ROWS = ('const std::vector<EnemyKind>& enemyKinds() {\n    static const std::vector<EnemyKind> k = {\n'
            '        {"snail",\n         {kTileTypeA, kTileTypeB},\n'
            '         [] { return static_cast<EnemyView*>(EnemySnail::create()); },\n'
            '         {0, 0}, 2, {AnimationType::Mouse, "mouse%d.png", 6, 0.1f}},\n'
            '        {"crab", {}, [] { return EnemyCrab::create(); }, {0, 1}, 1, {}},\n    };\n}\n')

    def kinds(self, text):
        path = _written(text, ".cpp")
        try:
            return read_kinds(path, {"A": 10, "B": 11})
        finally:
            os.unlink(path)

    def numbers(self, text):
        path = _written(text, ".h")
        try:
            return read_numbers([path])
        finally:
            os.unlink(path)

    def test_kinds_and_numbers_come_from_the_files(self):
        self.assertEqual(self.kinds(self.ROWS), [Kind("snail", (10, 11), "EnemySnail"),
                                                 Kind("crab", (), "EnemyCrab")])
        self.assertEqual(self.numbers("constexpr float kCell = 64;\nstruct H {\n"
                                      "    static constexpr float kGravity = 0.45f;\n"
                                      "    static constexpr float kStartX = 2 * kCell;\n};\n"),
                         {"kCell": 64, "kGravity": 0.45, "kStartX": 128})

    def test_enemy_markers_follow_the_table(self):
        # The shipped four keep their cells, which the maps store; a kind added after them
        # takes the next cells under the scenery, one per code.
        kinds = [Kind("snail", (10, 11), "S"), Kind("crab", (), "C"), Kind("hornet", (12,), "H"),
                 Kind("hedgehog", (13,), "E"), Kind("frog", (15,), "F"),
                 Kind("newt", (16, 17, 18), "N")]
        self.assertEqual(enemy_markers(kinds), {
            7: ("snail_marker", 10), 8: ("snail_marker_alt", 11), 9: ("hornet_marker", 12),
            10: ("hedgehog_marker", 13), 104: ("frog_marker", 15), 105: ("newt_marker", 16),
            106: ("newt_marker_alt", 17), 107: ("newt_marker_alt2", 18)})

    def test_unreadable_files_are_refused_with_their_names(self):
        cases = [
            ("unknown code", lambda: self.kinds(self.ROWS.replace("kTileTypeB", "kTileTypeZ")),
             EnemyKindError, "kind snail: kTileTypeZ is not a TileType code"),
            ("no factory", lambda: self.kinds('{"frog", {kTileTypeA}, nullptr},'),
             EnemyKindError, "kind frog has no Class::create() factory"),
            ("no rows", lambda: self.kinds("// nothing\n"), EnemyKindError, "no rows"),
            ("missing table", lambda: read_kinds("/nonexistent/EnemyKinds.cpp"), EnemyKindError,
             "/nonexistent/EnemyKinds.cpp"),
            ("unknown term", lambda: self.numbers("constexpr float kX = 2 * kY;\n"),
             GameNumberError, "kX = 2 * kY is not a product"),
            ("missing header", lambda: read_numbers(["/nonexistent/HeroPhysics.h"]),
             GameNumberError, "/nonexistent/HeroPhysics.h"),
        ]
        for what, read, error, message in cases:
            with self.subTest(what), self.assertRaises(error) as caught:
                read()
            self.assertIn(message, str(caught.exception))


if __name__ == "__main__":
    unittest.main()
