"""The area map's own interface: the four buttons along the bottom (area, collection, capsule machine,
other), the area selector with one button per area, its star footers, and the option dialog's pieces
(volume lamps, their row titles, the quiet-to-loud scale, share and back-to-title buttons).

Placement (design units, y up): the bottom buttons at y 170, x 70, 195, 320 and 70 from the right edge,
so each is at most 120 wide; the notice mark sits at a button's centre + (37, 37). The selector is placed
at the area button with its base at (+141, +140) (410 x 160), the area buttons at x +10, +142, +274,
y +165 (124 x 100) and their footers at y +100: a star at x - 40 with the label "n/60" at x + 15, or a
complete or closed badge centred at x, y +102. The option dialog's content is centred on (0, 0): lamps
80 apart from x -110 at y 100 (music) and 25 (sounds), the row titles at x -215, the scale at y 152
(small at -107, arrow at 51, big at 209), share at (75, -100) and back to title at (-75, -100).
"""

from collection import AREA_COLOURS
from qpsvg import (LINE_UI, P, Svg, button_body, button_label, fmt, label, panel, round_button,
                   star_path)

UI = "image/area/ui/"
OPTION = UI + "option/"
TO_AREA = UI + "to_area/"


# Bottom buttons ----------------------------------------------------------------------------------------------
def icon_map(cx, cy):
    """A folded map with a pin."""
    pts = [(cx - 24, cy - 14), (cx - 8, cy - 20), (cx + 8, cy - 14), (cx + 24, cy - 20), (cx + 24, cy + 14),
           (cx + 8, cy + 20), (cx - 8, cy + 14), (cx - 24, cy + 20)]
    d = "M" + " L".join(f"{fmt(x)} {fmt(y)}" for x, y in pts) + " Z"
    return (f'<path d="{d}" fill="{P["sand_light"]}" stroke="{P["outline"]}" stroke-width="3" stroke-linejoin="round"/>'
            f'<path d="M{fmt(cx - 8)} {fmt(cy - 20)} L{fmt(cx - 8)} {fmt(cy + 14)} M{fmt(cx + 8)} {fmt(cy - 14)} '
            f'L{fmt(cx + 8)} {fmt(cy + 20)}" stroke="{P["wood_shade"]}" stroke-width="2.5"/>'
            f'<path d="M{fmt(cx - 18)} {fmt(cy + 8)} Q{fmt(cx - 6)} {fmt(cy - 6)} {fmt(cx + 6)} {fmt(cy + 4)}" '
            f'fill="none" stroke="{P["red_button"]}" stroke-width="3" stroke-dasharray="4 4" stroke-linecap="round"/>'
            f'<circle cx="{fmt(cx + 12)}" cy="{fmt(cy - 6)}" r="7" fill="{P["red_button"]}" stroke="{P["outline"]}" '
            f'stroke-width="3"/><circle cx="{fmt(cx + 10)}" cy="{fmt(cy - 8)}" r="2" fill="#fff"/>')


def icon_book(cx, cy):
    """An open picture book."""
    return (f'<path d="M{fmt(cx)} {fmt(cy - 14)} Q{fmt(cx - 12)} {fmt(cy - 22)} {fmt(cx - 26)} {fmt(cy - 18)} '
            f'L{fmt(cx - 26)} {fmt(cy + 16)} Q{fmt(cx - 12)} {fmt(cy + 12)} {fmt(cx)} {fmt(cy + 20)} '
            f'Q{fmt(cx + 12)} {fmt(cy + 12)} {fmt(cx + 26)} {fmt(cy + 16)} L{fmt(cx + 26)} {fmt(cy - 18)} '
            f'Q{fmt(cx + 12)} {fmt(cy - 22)} {fmt(cx)} {fmt(cy - 14)} Z" fill="{P["rice"]}" stroke="{P["outline"]}" '
            f'stroke-width="3" stroke-linejoin="round"/>'
            f'<path d="M{fmt(cx)} {fmt(cy - 14)} L{fmt(cx)} {fmt(cy + 20)}" stroke="{P["outline"]}" stroke-width="3"/>'
            f'<circle cx="{fmt(cx - 13)}" cy="{fmt(cy - 2)}" r="7" fill="{P["salmon"]}" stroke="{P["outline"]}" '
            f'stroke-width="2.5"/>'
            f'<path d="{star_path(cx + 13, cy - 1, 9, 4)}" fill="{P["gold"]}" stroke="{P["outline"]}" stroke-width="2.5" '
            f'stroke-linejoin="round"/>')


def icon_capsule(cx, cy):
    """A capsule, half salmon, half rice."""
    return (f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="20" fill="{P["rice"]}" stroke="{P["outline"]}" stroke-width="3"/>'
            f'<path d="M{fmt(cx - 20)} {fmt(cy)} A20 20 0 0 1 {fmt(cx + 20)} {fmt(cy)} Z" fill="{P["salmon"]}" '
            f'stroke="{P["outline"]}" stroke-width="3" stroke-linejoin="round"/>'
            f'<ellipse cx="{fmt(cx - 7)}" cy="{fmt(cy - 11)}" rx="6" ry="3" fill="#fff" opacity="0.6"/>'
            f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="5" fill="{P["gold"]}" stroke="{P["outline"]}" stroke-width="2.5"/>')


def icon_gear(cx, cy):
    """A round gear for the settings."""
    teeth = "".join(f'<rect x="{fmt(cx - 5)}" y="{fmt(cy - 24)}" width="10" height="12" rx="3" '
                    f'transform="rotate({a} {fmt(cx)} {fmt(cy)})" fill="{P["grey_light"]}" stroke="{P["outline"]}" '
                    f'stroke-width="3"/>' for a in range(0, 360, 45))
    return (teeth + f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="16" fill="{P["grey_light"]}" stroke="{P["outline"]}" '
            f'stroke-width="3"/><circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="6" fill="{P["wood_shade"]}" '
            f'stroke="{P["outline"]}" stroke-width="2.5"/>')


def bottom_button(colour, icon, text):
    s = Svg(116, 118)
    round_button(s, 58, 52, 50, colour)
    s.add(icon(58, 40))
    s.add(button_label(58, 82, text, 20, stroke=4))
    return s


# Area selector ------------------------------------------------------------------------------------------------
def select_base():
    # Just tall enough for the buttons and footers, so it stays clear of the bottom buttons.
    s = Svg(410, 160)
    panel(s, 0, 0, 410, 160, r=30)
    return s


def area_button(area, enabled):
    s = Svg(124, 100)
    colour = AREA_COLOURS[area] if enabled else "grey"
    mid = button_body(s, 3, 3, 118, 94, colour, r=24, lip=7)
    s.add(button_label(62, mid - 12, "エリア", 22, stroke=4))
    s.add(button_label(62, mid + 16, str(area), 30, stroke=5))
    if not enabled:
        # A small padlock at the lower corner: the area waits for stars elsewhere.
        x, y = 100, 58
        s.add(f'<path d="M{x - 8} {y} L{x - 8} {y - 6} A8 8 0 0 1 {x + 8} {y - 6} L{x + 8} {y}" fill="none" '
              f'stroke="{P["outline"]}" stroke-width="4"/>'
              f'<rect x="{x - 12}" y="{y - 2}" width="24" height="20" rx="5" fill="{P["gold"]}" stroke="{P["outline"]}" '
              f'stroke-width="3"/><circle cx="{x}" cy="{y + 7}" r="3" fill="{P["outline"]}"/>')
    return s


def footer_star():
    s = Svg(40, 40)
    s.add(f'<path d="{star_path(20, 21, 18, 8, round_k=0.2)}" fill="{P["gold"]}" stroke="{P["outline"]}" '
          f'stroke-width="3.5" stroke-linejoin="round"/>')
    s.add(f'<ellipse cx="14" cy="15" rx="4" ry="2.5" fill="#fff" opacity="0.6"/>')
    return s


def footer_badge(text, colour, with_star, size=18):
    s = Svg(124, 40)
    s.add(f'<rect x="2" y="3" width="120" height="34" rx="17" fill="{P[colour]}" stroke="{P["outline"]}" '
          f'stroke-width="3.5"/>')
    x = 62
    if with_star:
        s.add(f'<path d="{star_path(20, 20, 13, 6)}" fill="{P["gold_light"]}" stroke="{P["outline"]}" '
              f'stroke-width="2.5" stroke-linejoin="round"/>')
        x = 73
    s.add(button_label(x, 20, text, size, stroke=4))
    return s


# Option dialog --------------------------------------------------------------------------------------------------
def lamp(lit):
    s = Svg(64, 68)
    colour = "orange" if lit else "grey"
    cx, cy = round_button(s, 32, 30, 26, colour, lip=6)
    # A note on every lamp; lit ones glow white, unlit ones are faint.
    note = P["white"] if lit else P["grey_shade"]
    s.add(f'<ellipse cx="{fmt(cx - 5)}" cy="{fmt(cy + 8)}" rx="7" ry="5.5" fill="{note}" stroke="{P["outline"]}" '
          f'stroke-width="2.5" transform="rotate(-20 {fmt(cx - 5)} {fmt(cy + 8)})"/>'
          f'<path d="M{fmt(cx + 1)} {fmt(cy + 7)} L{fmt(cx + 1)} {fmt(cy - 13)} Q{fmt(cx + 8)} {fmt(cy - 9)} '
          f'{fmt(cx + 11)} {fmt(cy - 3)}" fill="none" stroke="{P["outline"]}" stroke-width="3" stroke-linecap="round"/>')
    return s


def row_title(text):
    s = Svg(128, 48)
    s.add(f'<rect x="2" y="4" width="124" height="40" rx="20" fill="{P["wood_light"]}" stroke="{P["wood_shade"]}" '
          f'stroke-width="3"/>')
    s.add(label(64, 24, text, 21, P["text_brown"]))
    return s


def scale_word(text):
    s = Svg(96, 36)
    s.add(label(48, 18, text, 22, P["text_brown"]))
    return s


def scale_arrow():
    """A wedge that widens from quiet to loud."""
    s = Svg(200, 36)
    s.add(f'<path d="M6 20 L176 8 L176 2 L196 18 L176 34 L176 28 Z" fill="{P["orange_light"]}" '
          f'stroke="{P["outline"]}" stroke-width="3" stroke-linejoin="round"/>')
    return s


def dialog_button(text, colour, size=26):
    s = Svg(140, 76)
    mid = button_body(s, 3, 3, 134, 70, colour, r=26, lip=7)
    s.add(button_label(70, mid, text, size, stroke=5))
    return s


def pictures():
    out = {
        UI + "button_area.png": bottom_button("green_button", icon_map, "エリア"),
        UI + "button_collection.png": bottom_button("blue_button", icon_book, "ずかん"),
        UI + "button_gacha.png": bottom_button("red_button", icon_capsule, "ガチャ"),
        UI + "button_other.png": bottom_button("orange", icon_gear, "せってい"),
        TO_AREA + "button_select_base.png": select_base(),
        TO_AREA + "footer_star.png": footer_star(),
        TO_AREA + "footer_star_complete.png": footer_badge("コンプリート", "gold_shade", True, size=15),
        TO_AREA + "footer_star_close.png": footer_badge("まだ", "grey", False),
        OPTION + "button_bgmse_on.png": lamp(True),
        OPTION + "button_bgmse_off.png": lamp(False),
        OPTION + "parts_bgm.png": row_title("おんがく"),
        OPTION + "parts_se.png": row_title("こうかおん"),
        OPTION + "parts_bgmse_small.png": scale_word("ちいさい"),
        OPTION + "parts_bgmse_big.png": scale_word("おおきい"),
        OPTION + "parts_bgmse_arrow.png": scale_arrow(),
        OPTION + "button_share_dialog.png": dialog_button("シェア", "blue_button"),
        OPTION + "button_backtitle_dialog.png": dialog_button("タイトルへ", "green_button", size=22),
    }
    for area in AREA_COLOURS:
        out[TO_AREA + f"button_select_area{area:02d}.png"] = area_button(area, True)
        out[TO_AREA + f"button_select_disable_area{area:02d}.png"] = area_button(area, False)
    return out
