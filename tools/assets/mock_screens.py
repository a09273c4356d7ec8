#!/usr/bin/env python3
"""Lays the built pictures out as the game places them, for review before (or beside) the real scenes:
a puzzle board with every kind of square and obstacle, the move counters and buttons, a dialog over it,
and the title. Positions are the game's design coordinates (750 x 1334, y up).

usage: mock_screens.py BUILD/assets OUT_DIR
"""

import os
import re
import sys

import cairo

W, H = 750, 1334


class Screen:
    def __init__(self, assets):
        self.assets = assets
        self.surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, W, H)
        self.ctx = cairo.Context(self.surface)
        self.frames = {}

    def image(self, path):
        return cairo.ImageSurface.create_from_png(os.path.join(self.assets, path))

    def sheet(self, plist):
        text = open(os.path.join(self.assets, plist), encoding="utf-8").read()
        tex = self.image(os.path.join(os.path.dirname(plist), re.search(
            r"<key>textureFileName</key>\s*<string>([^<]+)</string>", text).group(1)))
        for m in re.finditer(r"<key>([^<]+\.png)</key>\s*<dict>(.*?)</dict>", text, re.S):
            nums = [float(v) for v in re.findall(r"-?\d+(?:\.\d+)?", m.group(2))]
            x, y, w, h, ox, oy, _, _, _, _, sw, sh = nums
            self.frames[m.group(1)] = (tex, x, y, w, h, ox, oy)

    def put(self, picture, x, y, scale=1.0, alpha=1.0):
        """Draws a file path or a frame name centred at design point (x, y)."""
        c = self.ctx
        c.save()
        c.translate(x, H - y)
        c.scale(scale, scale)
        if picture in self.frames:
            tex, fx, fy, w, h, ox, oy = self.frames[picture]
            c.translate(ox - w / 2, -oy - h / 2)
            c.rectangle(0, 0, w, h)
            c.clip()
            c.set_source_surface(tex, -fx, -fy)
        else:
            img = self.image(picture)
            c.translate(-img.get_width() / 2, -img.get_height() / 2)
            c.set_source_surface(img, 0, 0)
        c.paint_with_alpha(alpha)
        c.restore()

    def dim(self, opacity):
        self.ctx.set_source_rgba(0, 0, 0, opacity)
        self.ctx.paint()

    def save(self, path):
        self.surface.write_to_png(path)


def cell(w, h, col, row):
    sx, sy = {4: (189.0, 440.0), 5: (189.0, 440.0), 6: (96.5, 348.5), 7: (96.5, 348.5)}.get(
        w, (3.5, 165.5 if h > 8 else 257.0))
    return int(sx + 93 * col + 46), int(sy + 92 * row + 46)


def puzzle(assets, out, w=6, h=7):
    s = Screen(assets)
    s.sheet("image/game_main/field_object/field_object.plist")
    s.sheet("image/game_main/character/chara_game_front.plist")
    s.put(f"image/game_main/background/gamefield01_{w}x{h}.png", 375, 667)
    layout = {(0, 0): "field_object_goal_01.png", (1, 2): "field_object_nori_01.png",
              (3, 3): "field_object_wasabi_01.png", (4, 1): "field_object_soysauce_small_01.png",
              (5, 5): "field_object_soysauce_large_01.png", (2, 5): "field_object_pudding_01.png",
              (5, 0): "field_object_chicken_01.png", (0, 4): "field_object_norimaki_2_01.png",
              (4, 6): "field_object_pudding_jump_05.png", (1, 6): "field_object_norimaki_1_02.png",
              (3, 0): "field_object_wasabi_01.png"}
    for (col, row), frame in layout.items():
        s.put(frame, *cell(w, h, col, row))
    s.put("chara_001_game_front_01.png", *cell(w, h, 2, 2))
    s.put("image/game_main/character/chara_001_game_2.png", *cell(w, h, 3, 4))
    ui = "image/game_main/ui/"
    if os.path.exists(os.path.join(assets, ui + "button_menu.png")):
        s.put(ui + "game_ui_stepcount_base01_01.png", 340, 1207)
        s.put(ui + "game_ui_stepcount_base01_02.png", 362, 1210)
        for x, d in ((362 - 21, 1), (362 + 21, 2)):
            s.put(ui + f"num_game_count_{d}.png", x, 1233, 0.75)
        s.put(ui + "game_ui_perfectcount_base01.png", 160, 1207)
        s.put(ui + "num_game_count_perfect_8.png", 170, 1232)
        s.put(ui + "button_menu.png", W - 70, 1263)
        s.put(ui + "button_hint.png", W - 190, 1263)
        s.put(ui + "ico_kira.png", W - 190 - 35, 1304)
    s.save(os.path.join(out, "mock_puzzle.png"))


def main():
    assets, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    puzzle(assets, out)
    print(f"mock screens written to {out}")


if __name__ == "__main__":
    main()
