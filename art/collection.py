"""The collection screen and the badges and talk buttons of the character detail panel.

Placement (design units, y up, centre x 375): the repeated wallpaper (a 128 x 128 tile) under everything;
the plate at (375, 640), 740 wide, stretched only between rows 130 and 140 to 1165 high; the tabs at y
1185 (the selected one raised to 1205) at x 135, 295, 455, 615, so 150 wide, with their badge 65 above the
tab's centre; the 700 x 835 list below them; the back button at (375, 190). The advertisement plate is 700
wide, stretched between rows 80 and 90 to 260 high, with a black title in its upper half and white text
in its lower half. On the detail panel the new badge sits at (170, 1100) and the area badges in a row 60
apart at y 693, the six talk buttons (open, and capped while their talk is still closed) 102 apart at
y 400 from x 118.
"""

from game_ui import icon_house
from qpsvg import LINE_UI, P, Svg, button_body, button_label, fmt, label, panel, round_button, sparkle_path

COLLECTION = "image/collection/"
DETAIL = "image/common/character_detail/"

# The colour each area wears on its tab, badge and capsule machine (meadow, beach, dusk).
AREA_COLOURS = {1: "green_button", 2: "blue_button", 3: "purple"}


def wallpaper():
    """A cream wall with a seigaiha wave pattern, seamless on a 128 x 128 tile."""
    n = 128
    s = Svg(n, n)
    s.add(f'<rect width="{n}" height="{n}" fill="{P["wall"]}"/>')
    waves = []
    for row in range(-1, 5):
        y = row * 32
        offset = 32 if row % 2 else 0
        for col in range(-1, 3):
            x = col * 64 + offset
            for r, op in ((30, 1), (21, 1), (12, 1)):
                waves.append(f'<path d="M{fmt(x - r)} {fmt(y)} A{r} {r} 0 0 1 {fmt(x + r)} {fmt(y)}" fill="none" '
                             f'stroke="{P["wall_pattern"]}" stroke-width="4"/>')
    s.add(f'<g transform="translate(0 32)">{"".join(waves)}</g>')
    return s


def plate():
    w, h = 740, 260
    s = Svg(w, h)
    panel(s, 0, 0, w, h, r=40)
    # The tab strip: a wooden shelf the tabs stand on, fixed in the top 130 rows.
    s.add(f'<rect x="22" y="86" width="{w - 48}" height="14" rx="7" fill="{P["wood_shade"]}" stroke="{P["outline"]}" '
          f'stroke-width="3"/>')
    return s


def tab(text, colour, size=30):
    w, h = 150, 96
    s = Svg(w, h)
    mid = button_body(s, 4, 4, w - 8, h - 8, colour, r=26, lip=7)
    s.add(button_label(w / 2, mid, text, size, stroke=6))
    return s


def back_button():
    w, h = 260, 100
    s = Svg(w, h)
    mid = button_body(s, 4, 4, w - 8, h - 8, "blue_button", r=34)
    s.add(icon_house(62, mid))
    s.add(button_label(w / 2 + 22, mid, "もどる", 40, stroke=7))
    return s


def ad_plate():
    w, h = 700, 180
    s = Svg(w, h)
    s.add(f'<rect x="2.5" y="2.5" width="{w - 5}" height="{h - 5}" rx="24" fill="{P["counter"]}" '
          f'stroke="{P["outline"]}" stroke-width="{LINE_UI}"/>')
    s.add(f'<rect x="12" y="12" width="{w - 24}" height="{h - 24}" rx="16" fill="none" stroke="{P["wood_light"]}" '
          f'stroke-width="3" opacity="0.7"/>')
    return s


def complete_badge():
    s = Svg(150, 62)
    ribbon = "M8 14 L142 14 L134 31 L142 48 L8 48 L16 31 Z"
    s.add(f'<path d="{ribbon}" transform="translate(2 4)" fill="#000" opacity="0.18"/>')
    s.add(f'<path d="{ribbon}" fill="{s.linear([(0, P["red_button_light"]), (0.6, P["red_button"])])}" '
          f'stroke="{P["outline"]}" stroke-width="4" stroke-linejoin="round"/>')
    s.add(button_label(75, 31, "コンプリート", 20, colour=P["gold_light"], stroke=5))
    s.add(f'<path d="{sparkle_path(138, 10, 9)}" fill="#fff" stroke="{P["outline"]}" stroke-width="2"/>')
    return s


def new_badge():
    s = Svg(100, 56)
    s.add(f'<rect x="6" y="8" width="90" height="44" rx="22" fill="#000" opacity="0.15"/>')
    s.add(f'<rect x="4" y="4" width="90" height="44" rx="22" fill="{s.linear([(0, P["red_button_light"]), (0.6, P["red_button"])])}" '
          f'stroke="{P["outline"]}" stroke-width="4"/>')
    s.add(button_label(49, 26, "NEW", 26, stroke=5))
    return s


def area_badge(area):
    s = Svg(56, 58)
    c = AREA_COLOURS[area]
    s.add(f'<circle cx="28" cy="31" r="24" fill="{P[c + "_shade"]}" stroke="{P["outline"]}" stroke-width="4"/>')
    s.add(f'<circle cx="28" cy="28" r="24" fill="{s.radial([(0, P[c + "_light"]), (1, P[c])], 0.4, 0.3, 0.8)}" '
          f'stroke="{P["outline"]}" stroke-width="4"/>')
    s.add(button_label(28, 28, str(area), 30, stroke=5))
    return s


def talk_button(n, opened):
    """A round button with a speech bubble and the talk's number; capped with a padlock while closed."""
    s = Svg(96, 104)
    cx, cy = round_button(s, 48, 46, 40, "orange" if opened else "grey")
    bubble = (f"M{cx - 24} {cy - 18} Q{cx - 24} {cy - 26} {cx - 16} {cy - 26} L{cx + 16} {cy - 26} "
              f"Q{cx + 24} {cy - 26} {cx + 24} {cy - 18} L{cx + 24} {cy + 6} Q{cx + 24} {cy + 14} {cx + 16} {cy + 14} "
              f"L{cx - 4} {cy + 14} L{cx - 14} {cy + 24} L{cx - 12} {cy + 14} L{cx - 16} {cy + 14} "
              f"Q{cx - 24} {cy + 14} {cx - 24} {cy + 6} Z")
    s.add(f'<path d="{bubble}" fill="#fff" stroke="{P["outline"]}" stroke-width="4" stroke-linejoin="round"/>')
    if opened:
        s.add(label(cx, cy - 6, str(n), 30, P["orange_shade"]))
    else:
        s.add(f'<path d="M{cx - 8} {cy - 6} L{cx - 8} {cy - 12} A8 8 0 0 1 {cx + 8} {cy - 12} L{cx + 8} {cy - 6}" '
              f'fill="none" stroke="{P["grey_shade"]}" stroke-width="5" stroke-linecap="round"/>'
              f'<rect x="{cx - 13}" y="{cy - 7}" width="26" height="18" rx="5" fill="{P["grey_shade"]}"/>')
    return s


def pictures():
    out = {
        COLLECTION + "collection_bgparts01.png": wallpaper(),
        COLLECTION + "collection_base01.png": plate(),
        COLLECTION + "collection_cmbase01.png": ad_plate(),
        COLLECTION + "button_areaall.png": tab("ぜんぶ", "orange"),
        COLLECTION + "button_backarea.png": back_button(),
        COLLECTION + "icon_complete.png": complete_badge(),
        DETAIL + "icon_new.png": new_badge(),
    }
    for area, colour in AREA_COLOURS.items():
        out[COLLECTION + f"button_area{area:02d}.png"] = tab(f"エリア{area}", colour, 28)
        out[DETAIL + f"icon_appear_area{area:02d}.png"] = area_badge(area)
    for n in range(1, 7):
        out[DETAIL + f"button_demo{n:02d}.png"] = talk_button(n, True)
        out[DETAIL + f"button_demo{n:02d}_cap.png"] = talk_button(n, False)
    return out
