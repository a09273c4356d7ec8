"""The puzzle's own interface: the menu and hint buttons, the opened-hint sparkle, the step and perfect
counters with their digits, and the buttons of the pause menu and the result screens.

Placement (design units, y up): counters at y 1207 (steps at x 340 with their flipping badge at 362,
perfect at x 160), menu and hint buttons at y 1263, result buttons at y 300, 125 to 250 apart.
"""

from qpsvg import (LINE_UI, P, Svg, button_body, button_label, fmt, label, round_button, sparkle_path,
                   star_path)

UI = "image/game_main/ui/"
MENU = "image/game_main/menu/"


def icon_menu(cx, cy):
    return "".join(f'<rect x="{fmt(cx - 16)}" y="{fmt(cy - 14 + i * 11)}" width="32" height="6" rx="3" fill="#fff" '
                   f'stroke="{P["outline"]}" stroke-width="2"/>' for i in range(3))


def icon_bulb(cx, cy):
    return (f'<path d="M{fmt(cx - 9)} {fmt(cy + 8)} Q{fmt(cx - 18)} {fmt(cy - 2)} {fmt(cx - 15)} {fmt(cy - 10)} '
            f'Q{fmt(cx - 10)} {fmt(cy - 22)} {fmt(cx)} {fmt(cy - 22)} Q{fmt(cx + 10)} {fmt(cy - 22)} {fmt(cx + 15)} '
            f'{fmt(cy - 10)} Q{fmt(cx + 18)} {fmt(cy - 2)} {fmt(cx + 9)} {fmt(cy + 8)} Z" fill="{P["gold_light"]}" '
            f'stroke="{P["outline"]}" stroke-width="3" stroke-linejoin="round"/>'
            f'<rect x="{fmt(cx - 8)}" y="{fmt(cy + 8)}" width="16" height="9" rx="3" fill="#fff" stroke="{P["outline"]}" '
            f'stroke-width="3"/>'
            f'<path d="M{fmt(cx - 5)} {fmt(cy - 8)} q5 -6 10 0" fill="none" stroke="{P["gold_shade"]}" stroke-width="2.5" '
            f'stroke-linecap="round"/>')


def top_button(colour, icon, text):
    s = Svg(110, 112)
    round_button(s, 55, 50, 46, colour)
    s.add(icon(55, 40))
    s.add(button_label(55, 78, text, 19, stroke=4))
    return s


def kira():
    s = Svg(48, 48)
    s.add(f'<path d="{sparkle_path(24, 24, 21, 0.3)}" fill="{P["gold"]}" stroke="{P["outline"]}" stroke-width="3" '
          f'stroke-linejoin="round"/>')
    s.add(f'<path d="{sparkle_path(24, 24, 10, 0.3)}" fill="{P["gold_light"]}"/>')
    return s


# Counters ------------------------------------------------------------------------------------------------
def footprints(cx, cy):
    out = []
    for dx, dy, rot in ((-7, 8, -12), (7, -8, 12)):
        x, y = cx + dx, cy + dy
        out.append(f'<g transform="rotate({rot} {fmt(x)} {fmt(y)})"><ellipse cx="{fmt(x)}" cy="{fmt(y)}" rx="6" ry="9" '
                   f'fill="{P["wood_dark"]}"/>' + "".join(
                       f'<circle cx="{fmt(x + tx)}" cy="{fmt(y - 12)}" r="2.2" fill="{P["wood_dark"]}"/>'
                       for tx in (-4, 0, 4)) + "</g>")
    return "".join(out)


def step_plate(s, ox=0, oy=0):
    """The steps plate, 230 x 104, with a footprint sign at its left (the badge covers its right)."""
    x, y, w, h = ox + 4, oy + 6, 222, 92
    s.add(f'<rect x="{fmt(x + 3)}" y="{fmt(y + 6)}" width="{w}" height="{h}" rx="26" fill="#000" opacity="0.18"/>')
    s.add(f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{w}" height="{h}" rx="26" fill="{P["wood"]}" stroke="{P["outline"]}" '
          f'stroke-width="{LINE_UI}"/>')
    s.add(f'<rect x="{fmt(x + 8)}" y="{fmt(y + 8)}" width="{w - 16}" height="{h - 16}" rx="19" fill="{P["cream"]}" '
          f'stroke="{P["wood_shade"]}" stroke-width="3"/>')
    s.add(footprints(ox + 44, oy + 44))
    s.add(label(ox + 44, oy + 76, "てすう", 16, P["text_brown"]))


def step_badge(s, ox=0, oy=0):
    """The badge behind the remaining-steps number (the number sits 23 above its centre)."""
    x, y, w, h = ox + 4, oy + 4, 118, 112
    s.add(f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{w}" height="{h}" rx="30" fill="{P["blue_button"]}" '
          f'stroke="{P["outline"]}" stroke-width="{LINE_UI}"/>')
    s.add(f'<rect x="{fmt(x + 7)}" y="{fmt(y + 7)}" width="{w - 14}" height="{h - 40}" rx="22" '
          f'fill="{s.linear([(0, P["blue_button_light"]), (1, P["blue_button"])])}"/>')
    s.add(label(ox + 63, oy + 98, "のこり", 20, "#fff", stroke=P["blue_button_shade"], stroke_w=4))


def stepcount_base():
    s = Svg(230, 104)
    step_plate(s)
    return s


def stepcount_badge():
    s = Svg(126, 120)
    step_badge(s)
    return s


def stepcount_whole():
    """Plate and badge as one picture, for the tutorial's explanation of the step counter."""
    s = Svg(230, 130)
    step_plate(s, 0, 13)
    # In the game the badge's centre sits 22 right of and 3 above the plate's centre.
    step_badge(s, 115 + 22 - 63, 65 - 3 - 60)
    return s


def perfect_base(lost):
    s = Svg(140, 112)
    colour = "grey" if lost else "gold"
    x, y, w, h = 4, 6, 132, 100
    s.add(f'<rect x="{x + 3}" y="{y + 6}" width="{w}" height="{h - 4}" rx="28" fill="#000" opacity="0.18"/>')
    s.add(f'<rect x="{x}" y="{y}" width="{w}" height="{h - 4}" rx="28" fill="{P[colour]}" stroke="{P["outline"]}" '
          f'stroke-width="{LINE_UI}"/>')
    s.add(f'<rect x="{x + 8}" y="{y + 8}" width="{w - 16}" height="{h - 42}" rx="20" '
          f'fill="{P["cream"] if not lost else P["grey_light"]}" stroke="{P[colour + "_shade"]}" stroke-width="3"/>')
    # A crown at the left of the number window.
    cx, cy = 30, 40
    crown = (f"M{cx - 14} {cy + 9} L{cx - 16} {cy - 9} L{cx - 7} {cy - 1} L{cx} {cy - 13} L{cx + 7} {cy - 1} "
             f"L{cx + 16} {cy - 9} L{cx + 14} {cy + 9} Z")
    s.add(f'<path d="{crown}" fill="{P[colour + "_light"] if lost else P["gold"]}" stroke="{P["outline"]}" '
          f'stroke-width="3" stroke-linejoin="round"/>')
    s.add(label(70, 88, "パーフェクト", 17, "#fff", stroke=P[colour + "_shade"], stroke_w=4))
    if lost:
        s.add(f'<path d="M62 30 L112 58 M112 30 L62 58" stroke="{P["red_button"]}" stroke-width="8" '
              f'stroke-linecap="round"/>')
    return s


def digit(d, perfect):
    s = Svg(52, 78)
    if perfect:
        s.add(label(26, 40, str(d), 68, P["orange"], stroke=P["outline"], stroke_w=10))
    else:
        s.add(label(26, 40, str(d), 68, "#fff", stroke=P["blue_button_shade"], stroke_w=11))
    return s


# Pause-menu and result buttons --------------------------------------------------------------------------
def icon_house(cx, cy):
    return (f'<path d="M{fmt(cx - 17)} {fmt(cy - 1)} L{fmt(cx)} {fmt(cy - 16)} L{fmt(cx + 17)} {fmt(cy - 1)} '
            f'L{fmt(cx + 12)} {fmt(cy - 1)} L{fmt(cx + 12)} {fmt(cy + 14)} L{fmt(cx - 12)} {fmt(cy + 14)} '
            f'L{fmt(cx - 12)} {fmt(cy - 1)} Z" fill="#fff" stroke="{P["outline"]}" stroke-width="3" '
            f'stroke-linejoin="round"/><rect x="{fmt(cx - 4)}" y="{fmt(cy + 3)}" width="8" height="11" rx="2" '
            f'fill="{P["wood"]}" stroke="{P["outline"]}" stroke-width="2"/>')


def icon_retry(cx, cy):
    return (f'<path d="M{fmt(cx + 13)} {fmt(cy - 6)} A15 15 0 1 0 {fmt(cx + 14)} {fmt(cy + 6)}" fill="none" '
            f'stroke="{P["outline"]}" stroke-width="10" stroke-linecap="round"/>'
            f'<path d="M{fmt(cx + 13)} {fmt(cy - 6)} A15 15 0 1 0 {fmt(cx + 14)} {fmt(cy + 6)}" fill="none" '
            f'stroke="#fff" stroke-width="5" stroke-linecap="round"/>'
            f'<path d="M{fmt(cx + 6)} {fmt(cy - 17)} L{fmt(cx + 19)} {fmt(cy - 12)} L{fmt(cx + 13)} {fmt(cy)} Z" '
            f'fill="#fff" stroke="{P["outline"]}" stroke-width="3" stroke-linejoin="round"/>')


def icon_book(cx, cy):
    return (f'<path d="M{fmt(cx)} {fmt(cy - 10)} Q{fmt(cx - 9)} {fmt(cy - 16)} {fmt(cx - 19)} {fmt(cy - 13)} '
            f'L{fmt(cx - 19)} {fmt(cy + 12)} Q{fmt(cx - 9)} {fmt(cy + 9)} {fmt(cx)} {fmt(cy + 15)} '
            f'Q{fmt(cx + 9)} {fmt(cy + 9)} {fmt(cx + 19)} {fmt(cy + 12)} L{fmt(cx + 19)} {fmt(cy - 13)} '
            f'Q{fmt(cx + 9)} {fmt(cy - 16)} {fmt(cx)} {fmt(cy - 10)} Z" fill="#fff" stroke="{P["outline"]}" '
            f'stroke-width="3" stroke-linejoin="round"/><path d="M{fmt(cx)} {fmt(cy - 10)} L{fmt(cx)} {fmt(cy + 14)}" '
            f'stroke="{P["outline"]}" stroke-width="2.5"/>')


def menu_button(colour, icon, text, size=24):
    s = Svg(132, 120)
    mid = button_body(s, 4, 4, 124, 110, colour, r=30)
    s.add(icon(66, mid - 16))
    s.add(button_label(66, mid + 26, text, size, stroke=5))
    return s


def pictures():
    out = {
        UI + "button_menu.png": top_button("orange", icon_menu, "メニュー"),
        UI + "button_hint.png": top_button("green_button", icon_bulb, "ヒント"),
        UI + "ico_kira.png": kira(),
        UI + "game_ui_stepcount_base01_01.png": stepcount_base(),
        UI + "game_ui_stepcount_base01_02.png": stepcount_badge(),
        UI + "game_ui_stepcount_base01.png": stepcount_whole(),
        UI + "game_ui_perfectcount_base01.png": perfect_base(False),
        UI + "game_ui_perfectcount_base02.png": perfect_base(True),
        MENU + "button_backarea_dialog.png": menu_button("blue_button", icon_house, "もどる"),
        MENU + "button_tryagain_dialog.png": menu_button("orange", icon_retry, "もういちど", 21),
        MENU + "button_commentary_dialog.png": menu_button("green_button", icon_book, "せつめい"),
    }
    for d in range(10):
        out[UI + f"num_game_count_{d}.png"] = digit(d, False)
        out[UI + f"num_game_count_perfect_{d}.png"] = digit(d, True)
    return out
