"""The title scene: the background, the sushi friends behind the hero, the hero, the credit line and the
logo. Placement (design units, y up, centre x 375): friends at y 640, hero at 400, credit at 150, logo at
1110; the blinking "tap to start" text sits at y 900, so nothing busy is drawn there.
"""

import math

from board import hero, pudding_body
from qpsvg import (LINE_ART, P, Svg, drop_shadow, ellipse, face, fmt, label, path, rrect, sparkle_path)

TITLE = "image/title/"
W, H = 750, 1334


def rays(s, cx, cy, n, colour, opacity, r=1400):
    out = []
    for i in range(n):
        a0 = 2 * math.pi * i / n
        a1 = a0 + math.pi / n
        out.append(f"M{fmt(cx)} {fmt(cy)} L{fmt(cx + r * math.cos(a0))} {fmt(cy + r * math.sin(a0))} "
                   f"L{fmt(cx + r * math.cos(a1))} {fmt(cy + r * math.sin(a1))} Z")
    s.add(f'<path d="{" ".join(out)}" fill="{colour}" opacity="{fmt(opacity)}"/>')


def background():
    s = Svg(W, H)
    s.add(f'<rect width="{W}" height="{H}" fill="{s.linear([(0, P["sky"]), (0.55, P["sky_light"]), (1, P["cream"])])}"/>')
    rays(s, 375, 694, 24, "#fff", 0.22)
    s.add(f'<circle cx="375" cy="694" r="300" fill="{s.radial([(0, "#fff", 0.7), (1, "#fff", 0)])}"/>')
    # Clouds.
    for cx, cy, k in ((110, 150, 1.0), (640, 260, 0.8), (560, 80, 0.6), (90, 520, 0.7), (680, 560, 0.9)):
        blobs = "".join(f'<circle cx="{fmt(cx + dx * k)}" cy="{fmt(cy + dy * k)}" r="{fmt(r * k)}"/>'
                        for dx, dy, r in ((-40, 8, 30), (0, -6, 42), (42, 6, 32), (10, 16, 30)))
        s.add(f'<g fill="#fff" opacity="0.85">{blobs}</g>')
    # The counter at the bottom with its conveyor.
    s.add(f'<rect x="0" y="{H - 300}" width="{W}" height="300" fill="{s.linear([(0, P["counter"]), (1, P["counter_dark"])])}"/>')
    s.add(f'<rect x="0" y="{H - 300}" width="{W}" height="56" fill="{P["grey_light"]}" stroke="{P["outline"]}" stroke-width="5"/>')
    s.add("".join(f'<rect x="{x}" y="{H - 292}" width="4" height="40" fill="{P["grey"]}"/>' for x in range(10, W, 46)))
    s.add(f'<rect x="0" y="{H - 244}" width="{W}" height="10" fill="#000" opacity="0.12"/>')
    return s


def nigiri(s, cx, cy, topping, topping_shade, stripes=None, k=1.0, mood="smile"):
    s.add(drop_shadow(cx, cy + 30 * k, 50 * k, 10 * k, 0.2))
    s.shaded(rrect(cx - 46 * k, cy - 8 * k, 92 * k, 40 * k, 20 * k), P["rice"], P["rice_shade"], line=LINE_ART - 1,
             light_box=(cx - 46 * k, cy - 8 * k, 92 * k, 40 * k))
    top = path(f"M{fmt(cx - 56 * k)} {fmt(cy + 4 * k)} Q{fmt(cx - 60 * k)} {fmt(cy - 30 * k)} {fmt(cx - 20 * k)} "
               f"{fmt(cy - 32 * k)} L{fmt(cx + 24 * k)} {fmt(cy - 32 * k)} Q{fmt(cx + 62 * k)} {fmt(cy - 30 * k)} "
               f"{fmt(cx + 56 * k)} {fmt(cy + 4 * k)} Q{fmt(cx)} {fmt(cy - 6 * k)} {fmt(cx - 56 * k)} {fmt(cy + 4 * k)} Z")
    s.shaded(top, topping, topping_shade, line=LINE_ART - 1, drop=0.2, light_box=(cx - 56 * k, cy - 32 * k, 112 * k, 36 * k))
    if stripes:
        for i in (-2, -1, 0, 1, 2):
            s.add(f'<path d="M{fmt(cx + i * 20 * k - 6 * k)} {fmt(cy - 28 * k)} q{fmt(8 * k)} {fmt(12 * k)} {fmt(2 * k)} '
                  f'{fmt(26 * k)}" fill="none" stroke="{stripes}" stroke-width="{fmt(5 * k)}" stroke-linecap="round"/>')
    s.add(face(cx, cy + 14 * k, 1.1 * k, mood))


def maki(s, cx, cy, k=1.0):
    s.add(drop_shadow(cx, cy + 42 * k, 44 * k, 9 * k, 0.2))
    s.shaded(rrect(cx - 40 * k, cy - 36 * k, 80 * k, 78 * k, 22 * k), P["nori_light"], P["nori"], line=LINE_ART - 1,
             light=0.25, light_box=(cx - 40 * k, cy - 36 * k, 80 * k, 78 * k))
    s.add(f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy - 22 * k)}" rx="{fmt(36 * k)}" ry="{fmt(14 * k)}" fill="{P["rice"]}" '
          f'stroke="{P["outline"]}" stroke-width="4"/><ellipse cx="{fmt(cx)}" cy="{fmt(cy - 22 * k)}" rx="{fmt(16 * k)}" '
          f'ry="{fmt(7 * k)}" fill="{P["tuna"]}"/>')
    s.add(face(cx, cy + 6 * k, 1.1 * k, "closed"))


def friends():
    """Sushi friends riding the conveyor arc behind the hero; 720 x 400, centre at design (375, 640)."""
    s = Svg(720, 400)
    arc = "M20 330 Q360 150 700 330"
    s.add(f'<path d="{arc}" fill="none" stroke="{P["outline"]}" stroke-width="46" stroke-linecap="round"/>'
          f'<path d="{arc}" fill="none" stroke="{P["grey_light"]}" stroke-width="34" stroke-linecap="round"/>'
          f'<path d="{arc}" fill="none" stroke="{P["grey"]}" stroke-width="4" stroke-dasharray="4 26"/>')
    nigiri(s, 110, 236, P["tuna"], P["tuna_shade"], k=0.9)
    maki(s, 235, 180, 0.85)
    nigiri(s, 485, 180, P["egg"], P["egg_shade"], k=0.9, mood="closed")
    s.add(f'<rect x="{fmt(485 - 44)}" y="{fmt(180 - 16)}" width="88" height="14" fill="{P["nori"]}" opacity="0.9"/>')
    pudding_body(s, 610, 268, 1.35, 1.35)
    for x, y, r in ((360, 60, 26), (60, 110, 16), (670, 120, 20), (300, 120, 12)):
        s.add(f'<path d="{sparkle_path(x, y, r, 0.3)}" fill="{P["gold_light"]}" stroke="{P["gold_shade"]}" stroke-width="3"/>')
    return s


def hero_art():
    s = Svg(340, 340)
    return hero(s, 170, 176, 128, mood="open", arms=(False, True), line=LINE_ART + 2)


def credit():
    s = Svg(520, 44)
    s.add(label(260, 22, "© 2026 Quimbel Puzzle Project", 26, P["text_brown"], stroke="#fff", stroke_w=6))
    return s


def logo():
    s = Svg(680, 300)
    # A wooden shop sign behind the name.
    s.add(f'<rect x="40" y="40" width="600" height="200" rx="60" fill="#000" opacity="0.15" transform="translate(6 10)"/>')
    s.add(f'<rect x="40" y="40" width="600" height="200" rx="60" fill="{P["wood"]}" stroke="{P["outline"]}" stroke-width="{LINE_ART}"/>')
    s.add(f'<rect x="56" y="56" width="568" height="168" rx="46" fill="{P["cream"]}" stroke="{P["wood_shade"]}" stroke-width="4"/>')
    title = "くいんべる"
    s.add(label(340, 122, title, 112, P["outline"], stroke=P["outline"], stroke_w=26))
    s.add(label(340, 122, title, 112, "#fff", stroke="#fff", stroke_w=14))
    s.add(f'<g>{label(340, 122, title, 112, s.linear([(0, P["salmon_light"]), (0.6, P["salmon"]), (1, P["salmon_shade"])]))}</g>')
    # The "puzzle" ribbon.
    s.add(f'<path d="M170 200 L510 200 L530 232 L510 264 L170 264 L150 232 Z" fill="{P["blue_button"]}" '
          f'stroke="{P["outline"]}" stroke-width="5" stroke-linejoin="round"/>')
    s.add(label(340, 230, "パズル", 46, "#fff", stroke=P["blue_button_shade"], stroke_w=8, letter=12))
    s.add(label(340, 284, "Quimbel Puzzle", 26, P["outline"], stroke="#fff", stroke_w=6))
    for x, y, r in ((60, 50, 26), (628, 70, 20), (600, 250, 16)):
        s.add(f'<path d="{sparkle_path(x, y, r, 0.3)}" fill="{P["gold"]}" stroke="{P["outline"]}" stroke-width="3"/>')
    return s


def pictures():
    return {
        TITLE + "title_bg01.png": background(),
        TITLE + "title_quimbelparts01.png": friends(),
        TITLE + "title_quimbel01.png": hero_art(),
        TITLE + "title_credit.png": credit(),
        TITLE + "title_logo.png": logo(),
    }
