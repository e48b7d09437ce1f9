"""A level's text source and the three tile layers built from it.

Source format (tools/levels/src/levelN.txt):

    // comment lines start with two slashes (a '#' is ground)
    title: Meadow run
    theme: ground                      ground | sand | snow | cave
    legend: X = land:crate             optional extra or changed legend entries
    segment: warm-up                   a block of rows; segments are joined left to right
    ....................
    ...

Every segment has the same number of rows; the lines of one segment have the same width.
One character is one 64 x 64 cell of the game (a 128 x 128 tile of the file). The legend
(LEGEND below) maps a character to what it puts into the layers "land", "water" and
"decoration". Entries starting with '@' are shaped by their neighbours: ground picks its
top, fill and edge tiles, platforms their ends, water its surface. A decoration picture
larger than one cell is written at the character's cell as its lower-left corner and
reaches up and to the right over cells the source leaves empty.
"""

from dataclasses import dataclass, field

LAYERS = ("decoration", "water", "land")  # file order: the first is drawn furthest back
THEMES = ("ground", "sand", "snow", "cave")

# char -> (description, [(layer, tile, group or @shape), ...])
LEGEND = {
    ".": ("open space", []),
    "#": ("ground of the level's theme", [("land", "@ground")]),
    "=": ("floating platform", [("land", "@platform")]),
    "S": ("stone", [("land", "@stone")]),
    "x": ("crate (solid)", [("land", "crate")]),
    "I": ("ice block (solid)", [("land", "ice_block")]),
    "-": ("bridge (solid)", [("land", "bridge")]),
    "B": ("brick", [("land", "brick")]),
    "?": ("gold block", [("land", "gold_block_marker")]),
    "o": ("strawberry coin", [("land", "strawberry_marker")]),
    "@": ("hero start", [("land", "hero_start")]),
    "s": ("snail", [("land", "snail_marker")]),
    "z": ("snail (alternative marker)", [("land", "snail_marker_alt")]),
    "h": ("hornet (flies in the row above)", [("land", "hornet_marker")]),
    "e": ("hedgehog", [("land", "hedgehog_marker")]),
    "~": ("water", [("water", "@water")]),
    "t": ("tree", [("decoration", "tree")]),
    "p": ("pine", [("decoration", "pine")]),
    "P": ("palm", [("decoration", "palm")]),
    "C": ("cactus", [("decoration", "cactus")]),
    "n": ("snowman", [("decoration", "snowman")]),
    "m": ("mountain", [("decoration", "mountain")]),
    "M": ("snowy mountain", [("decoration", "mountain_snow")]),
    "l": ("hill", [("decoration", "hill")]),
    "c": ("big cloud", [("decoration", "cloud_big")]),
    "k": ("small cloud", [("decoration", "cloud_small")]),
    "u": ("sun", [("decoration", "sun")]),
    "b": ("bush", [("decoration", "bush")]),
    "v": ("small bush", [("decoration", "bush_small")]),
    "w": ("berry bush", [("decoration", "berry_bush")]),
    "f": ("fence", [("decoration", "fence")]),
    "*": ("red flower", [("decoration", "flower_red")]),
    "y": ("yellow flower", [("decoration", "flower_yellow")]),
    "j": ("blue flower", [("decoration", "flower_blue")]),
    "g": ("grass tuft", [("decoration", "grass_tuft")]),
    "G": ("tall grass", [("decoration", "grass_tuft_tall")]),
    "r": ("small rock", [("decoration", "rock_small")]),
    "R": ("big rock", [("decoration", "rock_big")]),
    "q": ("red mushroom", [("decoration", "mushroom_red")]),
    "Q": ("brown mushroom", [("decoration", "mushroom_brown")]),
    "|": ("signpost", [("decoration", "signpost")]),
    "F": ("finish flag", [("decoration", "finish_flag")]),
    "i": ("seashell", [("decoration", "seashell")]),
    "K": ("crystal", [("decoration", "crystal")]),
    "T": ("stalactite", [("decoration", "stalactite")]),
}

class LevelError(Exception):
    pass


@dataclass
class Source:
    name: str
    title: str = ""
    theme: str = "ground"
    legend: dict = field(default_factory=lambda: dict(LEGEND))
    rows: list = field(default_factory=list)   # full-width rows, row 0 at the top
    segments: list = field(default_factory=list)  # (label, first column, width)

    @property
    def width(self):
        return len(self.rows[0]) if self.rows else 0

    @property
    def height(self):
        return len(self.rows)


def _legend_entry(text, where):
    char, sep, items_text = text.partition("=")
    char = char.strip()
    if len(char) != 1 or not sep:
        raise LevelError("%s: a legend line reads 'legend: C = layer:name ...'" % where)
    items = []
    for item in items_text.split():
        layer, colon, what = item.partition(":")
        if layer not in LAYERS or not colon or not what:
            raise LevelError("%s: legend item %r is not layer:name" % (where, item))
        items.append((layer, what))
    return char, ("custom", items)


def parse_source(text, name):
    source = Source(name)
    segment = None  # (label, rows, first line number)
    finished = []

    def close():
        if segment is not None:
            finished.append(segment)

    for number, raw in enumerate(text.splitlines(), start=1):
        line = raw.rstrip()
        where = "%s:%d" % (name, number)
        if not line.strip() or line.lstrip().startswith("//"):
            continue
        key, colon, value = line.partition(":")
        if segment is None or key in ("title", "theme", "legend", "segment"):
            if not colon or key not in ("title", "theme", "legend", "segment"):
                raise LevelError("%s: expected 'title:', 'theme:', 'legend:' or 'segment:'" % where)
            value = value.strip()
            if key == "title":
                source.title = value
            elif key == "theme":
                if value not in THEMES:
                    raise LevelError("%s: theme %r is not one of %s" % (where, value, THEMES))
                source.theme = value
            elif key == "legend":
                char, entry = _legend_entry(value, where)
                source.legend[char] = entry
            else:
                close()
                segment = (value, [], number)
            continue
        segment[1].append((number, line))
    close()
    if not finished:
        raise LevelError("%s: no segment" % name)
    _join_segments(source, finished)
    return source


def _join_segments(source, segments):
    height = len(segments[0][1])
    source.rows = [""] * height
    for label, rows, first in segments:
        if len(rows) != height:
            raise LevelError("%s:%d: segment %r has %d rows, the first segment has %d"
                             % (source.name, first, label, len(rows), height))
        width = len(rows[0][1])
        for number, row in rows:
            if len(row) != width:
                raise LevelError("%s:%d: row is %d cells wide, the segment's first row %d"
                                 % (source.name, number, len(row), width))
        source.segments.append((label, len(source.rows[0]), width))
        for i, (number, row) in enumerate(rows):
            for col, char in enumerate(row):
                if char not in source.legend:
                    raise LevelError("%s:%d:%d: %r is not in the legend"
                                     % (source.name, number, col + 1, char))
            source.rows[i] += row
    if height >= 100:
        raise LevelError("%s: %d rows; a map has fewer than 100" % (source.name, height))
