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
            c.rectangle(0, 0, img.get_width(), img.get_height())
            c.clip()
            c.set_source_surface(img, 0, 0)
            c.get_source().set_extend(cairo.EXTEND_PAD)  # scaled tiles meet without a seam, as in the game
        c.paint_with_alpha(alpha)
        c.restore()

    def put_sliced(self, picture, x, y, top, middle, height):
        """A picture stretched only between rows top and top + middle to `height`, centred at (x, y)."""
        img = self.image(picture)
        w, h = img.get_width(), img.get_height()
        bottom = h - top - middle
        c = self.ctx
        y0 = H - y - height / 2
        for src, dst, sh, dh in ((0, 0, top, top), (top, top, middle, height - top - bottom),
                                 (top + middle, height - bottom, bottom, bottom)):
            c.save()
            c.translate(x - w / 2, y0 + dst)
            c.rectangle(0, 0, w, dh)
            c.clip()
            c.scale(1, dh / sh)
            c.set_source_surface(img, 0, -src)
            c.paint()
            c.restore()

    def tile(self, picture):
        pattern = cairo.SurfacePattern(self.image(picture))
        pattern.set_extend(cairo.EXTEND_REPEAT)
        self.ctx.set_source(pattern)
        self.ctx.paint()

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


def menu_dialog(assets, out):
    """The pause menu over a board: short frame, title and buttons, the close button and character 1."""
    s = Screen(assets)
    s.image_path = os.path.join(out, "mock_puzzle.png")
    s.ctx.set_source_surface(cairo.ImageSurface.create_from_png(s.image_path), 0, 0)
    s.ctx.paint()
    s.dim(100 / 255)
    s.put("image/common/stamina/staminabase01.png", 175, 1250)
    for i in range(3):
        s.put("image/common/stamina/stamina01.png", 30 + 50 * i, 1265)
    s.put("image/common/stamina/staminabutton01.png", 295, 1250)
    s.put("image/common/dialog/dialog_base02.png", 375, 880)
    cx, cy = 385, 860
    for x, b in ((-145, "button_backarea_dialog"), (0, "button_tryagain_dialog"), (145, "button_commentary_dialog")):
        s.put(f"image/game_main/menu/{b}.png", cx + x, cy - 75)
    s.put("image/common/dialog/btn_dialog_close.png", 495, 383)
    s.put("image/character/chara_001/chara_001_01.png", 225, 333, 1.8)
    s.save(os.path.join(out, "mock_menu.png"))


def page_dialog(assets, out):
    s = Screen(assets)
    s.put("image/tutorial_area/area_00_bg_01.png", 375, 667)
    s.dim(100 / 255)
    s.put("image/common/dialog/dialog_base01.png", 375, 880)
    ox, oy = 385 - 275, 860 - 225  # a 550 x 450 page
    s.put("image/common/tutorial/area_bg_short.png", ox + 275, oy + 275, 0.35)
    s.put("image/common/tutorial/hand.png", ox + 330, oy + 230)
    s.put("image/common/tutorial/parts_dottedline.png", ox + 275, oy + 150)
    s.put("image/common/tutorial/button_detailed_dialog.png", ox + 550 - 90, oy + 100)
    s.put("image/common/util/button_pagedown_dialog.png", 495 - 360, 333 + 180)
    s.put("image/common/util/button_pageup_dialog.png", 495 + 115, 333 + 180)
    s.put("image/common/dialog/btn_dialog_yes.png", 495, 403)
    s.put("image/common/dialog/btn_dialog_no.png", 495, 263)
    s.put("image/character/chara_001/chara_001_02.png", 225, 333, 1.8)
    s.put("image/common/util/exclamation_mark.png", 275, 383)
    s.save(os.path.join(out, "mock_pages.png"))


def title(assets, out):
    s = Screen(assets)
    t = "image/title/"
    s.put(t + "title_bg01.png", 375, 667)
    s.put(t + "title_quimbelparts01.png", 375, 640)
    s.put(t + "title_quimbel01.png", 375, 400)
    s.put(t + "title_credit.png", 375, 150)
    s.put(t + "title_logo.png", 375, 1110)
    s.save(os.path.join(out, "mock_title.png"))


def tutorial_area(assets, out):
    s = Screen(assets)
    s.sheet("image/area/stage/area_square.plist")
    s.put("image/tutorial_area/area_00_bg_01.png", 375, 667)
    s.put("area_square_01.png", 375, 400)
    s.put("image/character/chara_001/chara_001_01.png", 375, 450)
    s.put("area_square_03.png", 200, 400)
    s.put("image/character/chara_001/chara_001_02.png", 700, 450)
    s.put("image/tutorial_area/area_00_gate_01.png", 375 + 290, 466)
    s.save(os.path.join(out, "mock_tutorial_area.png"))


def area_map(assets, out, area=1):
    """The map around the first lock at scale 0.8: tiles, stage squares along the road, clouds, padlock."""
    s = Screen(assets)
    s.sheet("image/area/stage/area_square.plist")
    s.sheet("image/area/lock/area_cloud.plist")
    table = open(os.path.join(os.path.dirname(__file__), "..", "..", "src", "area", "AreaLocationTable.cpp")).read()
    block = table.split("// ---- area ")[area]
    stages = [tuple(map(int, p)) for p in re.findall(r"\{(-?\d+),\s*(-?\d+)\}", block.split("// stages 1 to 30")[1])]
    lock = re.search(r"\{1, \{(\d+), (\d+)\},\s*\{(.*?)\},\s*\{([\d, ]+)\}\}", block, re.S)
    k, view_x, view_y = 0.8, 1024 - 375 / 0.8, 1300 - 667 / 0.8
    s.ctx.scale(k, k)
    s.ctx.translate(0, H / k - H)  # keep design y up: draw in map units, then shift
    def at(x, y):
        return x - view_x, y - view_y
    for col in range(3):
        for row in range(4):
            n = col * 4 + row + 1
            s.put(f"image/area/bg/area_{area:02d}/area_{area:02d}_bg_{n:02d}.png", *at(col * 1280 + 640, (3 - row) * 512 + 256))
    for i, (x, y) in enumerate(stages):
        s.put("area_square_%02d.png" % (1 + (i < 5) * 2), *at(x, y))
    clouds = [tuple(map(int, p)) for p in re.findall(r"\{(-?\d+),\s*(-?\d+)\}", lock.group(3))]
    for (x, y), n in zip(clouds, map(int, lock.group(4).split(","))):
        s.put(f"area_cloud_{n:02d}.png", *at(x, y), alpha=153 / 255)
    lx, ly = at(int(lock.group(1)), int(lock.group(2)))
    s.put("image/area/lock/lock.png", lx, ly)
    s.put("image/common/util/exclamation_mark.png", lx + 60, ly + 50, 1.5)
    s.put("image/character/chara_001/chara_001_01.png", *at(*stages[4]))
    s.save(os.path.join(out, f"mock_area_{area}.png"))


def gacha(assets, out, area=1):
    s = Screen(assets)
    g = "image/gacha/"
    k = 0.98
    s.put(g + "gacha_bg.png", 375, 667, k)
    s.put(g + f"gacha_aria{area:02d}.png", 375, 752, k)
    s.put(g + "gacha_handle.png", 375, 820, k)
    if area == 3:
        s.put(g + "icon_gachacomp.png", 375, 1070, k)
    s.put(g + "gacha_conveyor02.png", 375, 495, k)
    s.put(g + "gacha_conveyor03.png", 375, 295, k)
    s.put(g + "gacha_conveyor04.png", 375, 101, k)
    s.put(g + "collection_dialogbase01.png", 375, 470)
    c = s.ctx  # the title label the scene writes over the plate
    c.select_font_face("MotoyaLMaru")
    c.set_font_size(50)
    title = {1: "すしカウンター  12 / 14", 2: "まぐろの港  3 / 15"}.get(area, "エリア3  15 / 15")
    c.set_source_rgb(3 / 255, 120 / 255, 180 / 255)
    c.move_to(375 - c.text_extents(title).x_advance / 2, H - 470 + 18)
    c.show_text(title)
    play = g + ("button_gachaplay_service.png" if area == 1 else "button_gachaplay.png" if area == 2
                else "button_gachaplay_service_disable.png")
    s.put(play, 375, 345)
    if area == 1:
        b = s.image(play)
        s.put(g + "icon_serviceplay.png", 375 + b.get_width() / 2, 345 - b.get_height() / 2 - 40)
    s.put(g + "button_backarea.png", 375, 190)
    s.put(g + "button_pagedown_dialog.png", 45, 472)
    s.put(g + "button_pageup_dialog.png", 705, 472)
    s.save(os.path.join(out, f"mock_gacha_{area}.png"))


def collection(assets, out):
    s = Screen(assets)
    c = "image/collection/"
    s.tile(c + "collection_bgparts01.png")
    s.put_sliced(c + "collection_base01.png", 375, 640, 130, 10, 1165)
    tabs = [c + "button_areaall.png"] + [c + f"button_area{a:02d}.png" for a in (1, 2, 3)]
    for i, tab in enumerate(tabs):
        y = 1205 if i == 0 else 1185
        s.put(tab, 135 + 160 * i, y)
        if i == 2:
            s.put(c + "icon_complete.png", 135 + 160 * i, y + 65)
    for i in range(10):
        x, y = 100 + 183 * (i % 4), 1060 - 138 * (i // 4)
        s.put("image/character/chara_001/chara_001_01.png", x, y, 0.6, 1 if i < 3 else 150 / 255)
        if i == 0:
            s.put("image/common/character_detail/icon_new.png", x, y + 57, 0.75)
    s.put_sliced(c + "collection_cmbase01.png", 375, 440, 80, 10, 260)
    s.put(c + "button_backarea.png", 375, 190)
    s.put("image/common/talk/button_skip.png", 650, 300)
    for a in (1, 2, 3):
        s.put(f"image/common/character_detail/icon_appear_area{a:02d}.png", 655 - 60 * (3 - a), 693)
    s.save(os.path.join(out, "mock_collection.png"))


def main():
    assets, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    puzzle(assets, out)
    menu_dialog(assets, out)
    page_dialog(assets, out)
    title(assets, out)
    tutorial_area(assets, out)
    for area in (1, 2, 3):
        area_map(assets, out, area)
        gacha(assets, out, area)
    collection(assets, out)
    print(f"mock screens written to {out}")


if __name__ == "__main__":
    main()
