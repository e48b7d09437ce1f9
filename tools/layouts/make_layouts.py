#!/usr/bin/env python3
"""Writes the screen layouts (assets/res/*.csb) in the engine's JSON layout format.

Every screen is drawn for the 960 x 540 design area. "Panel_Menu" is anchored at its centre
in the middle of the design area, so when the game gives it the visible size it covers
exactly what shows on any screen shape (the view crops symmetrically); its children carry
placement rules that keep them on its edges or at a share of its size. What matters must
fit the 720 x 405 middle: that is what still shows at 4:3 and at 21:9.

Run from anywhere: python3 tools/layouts/make_layouts.py
"""

import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "res")
FONT = "res/Avengeance Mightiest Avenger.ttf"
ALL_SHEETS = ["sheets/ui.json", "sheets/hero.json", "sheets/enemies.json",
              "sheets/items.json", "sheets/backgrounds.json"]
UI_SHEETS = ["sheets/ui.json"]


def node(kind, name, **props):
    entry = {"type": kind, "name": name}
    entry.update({k: v for k, v in props.items() if v is not None})
    return entry


def image(name, frame, pos, anchor=(0.5, 0.5), **props):
    return node("ImageView", name, position=list(pos), anchor=list(anchor),
                images={"source": "frame", "image": frame}, **props)


def button(name, frame, pos, anchor=(0.5, 0.5), pressed=True, **props):
    images = {"source": "frame", "normal": frame + ".png"}
    if pressed:
        images["pressed"] = frame + "_pressed.png"
    return node("Button", name, position=list(pos), anchor=list(anchor), images=images,
                **props)


def text(name, string, pos, size, color=(255, 255, 255), anchor=(0.5, 0.5), **props):
    return node("Text", name, position=list(pos), anchor=list(anchor),
                text={"string": string, "font": FONT, "size": size, "color": list(color)},
                **props)


def panel(name, size, pos, anchor=(0.5, 0.5), children=None, background=None, **props):
    entry = node("Panel", name, size=list(size), position=list(pos), anchor=list(anchor),
                 **props)
    if background:
        entry["images"] = {"source": "frame", "background": background}
    if children:
        entry["children"] = children
    return entry


def menu_panel(children, dim=False):
    """The screen-filling panel the game fits to the visible area."""
    extra = {}
    if dim:
        # An overlay: darken the level and keep its touches from the screen below.
        extra = {"backgroundColor": [0, 0, 0, 150], "touchEnabled": True}
    return panel("Panel_Menu", (960, 540), (480, 270), children=children, **extra)


def centred(x=0.5, y=0.5):
    return {"percentX": x, "percentY": y}


def layout(sheets, children):
    return {"sheets": sheets,
            "root": {"type": "Node", "name": "Root", "size": [960, 540], "children": children}}


def background(frame):
    return image("Image_Background", frame, (480, 270), z=-1)


# --- main menu and level select ------------------------------------------------------

def level_tile(level):
    column, row = (level - 1) % 5, (level - 1) // 5
    stars = [image("Image_Star%d" % i, "star_off.png", (30 * i, 24), scale=0.6)
             for i in (1, 2, 3)]
    return panel("Panel_Level%d" % level, (120, 120), (110 + 150 * column, 250 - 150 * row),
                 background="level_tile.png", touchEnabled=True, children=[
                     image("Image_Lock", "lock.png", (60, 66), visible=False),
                     text("Text_Level", str(level), (60, 70), 52),
                 ] + stars)


BROWN = (120, 70, 30)


def pill(name, label, pos, anchor=(0.5, 0.5), **props):
    """A text button on the HUD's plate, for a host's own entries (hidden until it has them)."""
    return panel(name, (200, 56), pos, anchor=anchor, background="hud_plate.png",
                 touchEnabled=True, visible=False, children=[
                     text("Text_Label", label, (100, 30), 28)], **props)


def main_scene():
    select = panel("Panel_SelectLevel", (820, 400), (480, 260), background="panel_levels.png",
                   scale=0.8, visible=False, layout=centred(0.5, 0.48), children=[
                       image("Image_Title", "title_levels.png", (410, 400)),
                   ] + [level_tile(level) for level in range(1, 11)])
    # The menu drops the title 200 pixels into place, so the file holds it 200 higher.
    title = image("Sprite_Title", "title_logo.png", (480, 632), scale=0.8,
                  layout={"percentX": 0.5, "top": -180})
    return layout(ALL_SHEETS, [background("bg_menu.png"), menu_panel([
        title,
        button("Button_Play", "btn_play", (480, 162), layout=centred(0.5, 0.3)),
        button("Button_Rate", "btn_rate", (20, 20), anchor=(0, 0),
               layout={"left": 20, "bottom": 20}),
        node("Button", "Button_Sound", position=[940, 520], anchor=[1, 1],
             images={"source": "frame", "normal": "sound_on.png"},
             layout={"right": 20, "top": 20}),
        button("Button_Back", "btn_back", (20, 520), anchor=(0, 1), visible=False,
               layout={"left": 20, "top": 20}),
        # Under the sound button, clear of the logo at every screen shape.
        pill("Button_Options", "Options", (940, 428), anchor=(1, 1), scale=0.8,
             layout={"right": 20, "top": 112}),
        select,
    ])])


# --- level screen ----------------------------------------------------------------------

def game_scene():
    return layout(ALL_SHEETS, [background("bg_level.png"), menu_panel([
        image("Image_LivePlate", "hud_plate.png", (16, 524), anchor=(0, 1),
              layout={"left": 16, "top": 16}),
        image("Image_Heart", "hud_heart.png", (30, 516), anchor=(0, 1),
              layout={"left": 30, "top": 24}),
        # The font's line is 44 high at size 30: top margins centre each text on its plate.
        text("Text_Live", "X 1", (84, 518), 30, anchor=(0, 1),
             layout={"left": 84, "top": 22}),
        image("Image_LevelPlate", "hud_plate.png", (16, 460), anchor=(0, 1),
              layout={"left": 16, "top": 80}),
        text("Text_Level", "Lv: 1", (34, 454), 30, anchor=(0, 1),
             layout={"left": 34, "top": 86}),
        button("Button_Pause", "btn_pause", (944, 524), anchor=(1, 1),
               layout={"right": 16, "top": 16}),
        button("Button_Left", "btn_left", (24, 24), anchor=(0, 0), opacity=220,
               layout={"left": 24, "bottom": 24}),
        button("Button_Right", "btn_right", (168, 24), anchor=(0, 0), opacity=220,
               layout={"left": 168, "bottom": 24}),
        button("Button_Jump", "btn_jump", (936, 24), anchor=(1, 0), opacity=220,
               layout={"right": 24, "bottom": 24}),
    ])])


# --- level-end and pause panel ---------------------------------------------------------

def over_panel(name, title, buttons, extra=()):
    return panel(name, (560, 400), (480, 270), background="panel_over.png", scale=0.85,
                 visible=False, layout=centred(), children=[
                     image("Image_Title", title, (280, 384)),
                 ] + list(extra) + buttons)


def over_scene():
    stars = [image("Image_Star%d" % i, "star_off.png", (280 + 115 * (i - 2), 236 + (i == 2) * 20),
                   scale=1.6) for i in (1, 2, 3)]
    row = [("Button_Menu", "btn_menu"), ("Button_Restart", "btn_restart")]

    def buttons(names, y):
        xs = [280 + 130 * (i - (len(names) - 1) / 2) for i in range(len(names))]
        return [button(n, f, (x, y)) for (n, f), x in zip(names, xs)]

    return layout(UI_SHEETS, [menu_panel(dim=True, children=[
        over_panel("Panel_Failed", "title_failed.png", buttons(row, 150),
                   [text("Text_Message", "Try again!", (280, 270), 44, (120, 70, 30))]),
        over_panel("Panel_Complete", "title_complete.png",
                   buttons(row + [("Button_Next", "btn_next")], 110), stars),
        over_panel("Panel_Pause", "title_paused.png",
                   buttons(row + [("Button_Resume", "btn_resume")], 180),
                   [pill("Button_Options", "Options", (280, 70))]),
    ])])


# --- exit and rate dialogs -------------------------------------------------------------

def dialog(title, message, buttons):
    return layout(UI_SHEETS, [menu_panel(dim=True, children=[
        panel("Panel_Message", (520, 300), (480, 270), background="panel_dialog.png",
              scale=0.9, layout=centred(), children=[
                  image("Image_Title", title, (260, 300)),
                  image("Image_Message", message, (260, 178)),
                  button("Button_Close", "btn_close", (500, 262)),
              ] + buttons),
    ])])


def exit_scene():
    return dialog("title_exit.png", "msg_exit.png", [
        button("Button_Yes", "btn_yes", (170, 74)),
        # The third button leads to a promoted app's store page.
        button("Button_No", "btn_more", (350, 74)),
    ])


def rate_scene():
    return dialog("title_rate.png", "msg_rate.png", [
        button("Button_Rate", "btn_rate_wide", (260, 74)),
    ])


# --- options ---------------------------------------------------------------------------

# name, label, one-line help, kind ("volume" or "toggle"); rows from the top.
OPTION_ROWS = [
    ("Music", "Music volume", "How loud the tune plays; the sound switch mutes all",
     "volume"),
    ("Effects", "Effects volume", "How loud jumps, coins and buttons sound", "volume"),
    ("FullScreen", "Full screen", "Fill the screen instead of a window (F11 does it too)",
     "toggle"),
    ("PauseOnFocusLoss", "Pause when the window loses focus",
     "Leaving the window or minimising it opens the pause panel", "toggle"),
    ("TouchControls", "Always show on-screen controls",
     "Off: they show only while a mouse or finger is used", "toggle"),
]


def option_row(name, label, help_text, kind, y):
    items = [text("Text_" + name, label, (40, y + 12), 28, BROWN, anchor=(0, 0.5)),
             text("Text_%sHelp" % name, help_text, (40, y - 18), 17, (150, 105, 60),
                  anchor=(0, 0.5))]
    if kind == "volume":
        items += [button("Button_%sDown" % name, "btn_left", (560, y), scale=0.42),
                  text("Text_%sValue" % name, "100%", (630, y), 28, BROWN),
                  button("Button_%sUp" % name, "btn_right", (700, y), scale=0.42)]
    else:
        items.append(button("Button_" + name, "btn_yes", (700, y), pressed=False, scale=0.55))
    return items


# The keys' rows: control name as "keys.json" spells it, label; two columns from the top.
KEY_ROWS = [("left", "Left"), ("right", "Right"), ("jump", "Jump"), ("pause", "Pause"),
            ("back", "Back")]


def key_button(name, label, x, y):
    """A key or button shown on the HUD's plate; pressing it waits for the next one."""
    return panel(name, (200, 56), (x, y), background="hud_plate.png", touchEnabled=True,
                 scale=0.6, children=[text("Text_Label", label, (100, 30), 28)])


def key_rows(top):
    """Each control's label, its key's box and its controller button's box, in two columns;
    the last place holds the two resets."""
    items = [text("Text_Keys", "Keys and controller", (40, top + 12), 28, BROWN,
                  anchor=(0, 0.5)),
             text("Text_KeysHelp", "Press a box, then the new key or button; back cancels",
                  (40, top - 18), 17, (150, 105, 60), anchor=(0, 0.5))]
    for i, (control, label) in enumerate(KEY_ROWS + [("reset", "Reset")]):
        x, y = 36 + 356 * (i % 2), top - 58 - 40 * (i // 2)
        if control == "reset":
            items += [text("Text_Reset", label, (x, y), 26, BROWN, anchor=(0, 0.5)),
                      key_button("Button_KeysReset", "Keys", x + 148, y),
                      key_button("Button_PadReset", "Buttons", x + 272, y)]
            continue
        items += [text("Text_Key_" + control, label, (x, y), 26, BROWN, anchor=(0, 0.5)),
                  key_button("Button_Key_" + control, "W", x + 148, y),
                  key_button("Button_Pad_" + control, "A", x + 272, y)]
    return items


def options_scene():
    rows = []
    for i, row in enumerate(OPTION_ROWS):
        rows += option_row(*row, y=532 - 64 * i)
    return layout(UI_SHEETS, [menu_panel(dim=True, children=[
        panel("Panel_Options", (760, 650), (480, 270), background="panel_over.png",
              scale=0.8, layout=centred(), children=[
                  text("Text_Title", "Options", (380, 606), 44, BROWN),
                  button("Button_Back", "btn_back", (56, 600), scale=0.7),
              ] + rows + key_rows(212)),
    ])])


def dump(entry, indent=""):
    """A node per line, its children indented below it: short enough to read and diff."""
    inner = indent + "  "
    flat = {k: v for k, v in entry.items() if k != "children"}
    line = json.dumps(flat, separators=(", ", ": "))
    if "children" not in entry:
        return indent + line
    children = ",\n".join(dump(child, inner + "  ") for child in entry["children"])
    return (indent + line[:-1] + ', "children": [\n' + children + "\n" + inner + "]}")


def write(path, data):
    with open(path, "w") as out:
        out.write('{"sheets": %s,\n "root":\n' % json.dumps(data["sheets"]))
        out.write(dump(data["root"], "  "))
        out.write("\n}\n")
    with open(path) as back:
        assert json.load(back) == data, path


def main():
    screens = {"MainScene": main_scene(), "GameScene": game_scene(), "OverScene": over_scene(),
               "ExitScene": exit_scene(), "RateScene": rate_scene(),
               "OptionsScene": options_scene()}
    for name, data in screens.items():
        write(os.path.join(OUT, name + ".csb"), data)


if __name__ == "__main__":
    main()
