"""The common interface every scene shares: dialog frames and their buttons, page and close buttons, the
exclamation mark, the stamina gauge, the hint pages' frame and the tutorial's hand, line and button.

Dialog layout (design units, y up, centre x 375 on the 750 x 1334 screen): the frame sits at y 880
(0.66 of the height) with its content 10 right and 20 below its centre; the button area is at
(495, 333) and the character at (225, 333). The tall frame holds pages of up to 550 x 450 with the
page buttons at y 513; the short one holds messages and the 300 x 200 pause menu.
"""

from qpsvg import (LINE_UI, P, Svg, button_body, button_label, fmt, heart_path, label, panel,
                   round_button)

DIALOG = "image/common/dialog/"
UTIL = "image/common/util/"
STAMINA = "image/common/stamina/"
TUTORIAL = "image/common/tutorial/"


def dialog_base(w, h):
    s = Svg(w, h)
    panel(s, 0, 0, w, h, r=40)
    # A noren-blue ribbon along the top edge gives every dialog the shop's sign.
    s.add(f'<rect x="{fmt(w * 0.3)}" y="2" width="{fmt(w * 0.4)}" height="16" rx="8" fill="{P["noren"]}" '
          f'stroke="{P["outline"]}" stroke-width="3"/>')
    for k in (-1, 1):
        cx = w / 2 + k * (w / 2 - 34)
        s.add(f'<circle cx="{fmt(cx)}" cy="30" r="6" fill="{P["wood_shade"]}" stroke="{P["outline"]}" stroke-width="2.5"/>')
    return s


def wide_button(text, colour, w=240, h=100, size=40):
    s = Svg(w, h)
    mid = button_body(s, 4, 4, w - 8, h - 8, colour, r=34)
    s.add(button_label(w / 2, mid, text, size, stroke=7))
    return s


def close_round():
    s = Svg(92, 98)
    cx, cy = round_button(s, 46, 44, 38, "red_button")
    s.add(f'<path d="M{cx - 13} {cy - 13} L{cx + 13} {cy + 13} M{cx + 13} {cy - 13} L{cx - 13} {cy + 13}" '
          f'stroke="{P["outline"]}" stroke-width="13" stroke-linecap="round"/>'
          f'<path d="M{cx - 13} {cy - 13} L{cx + 13} {cy + 13} M{cx + 13} {cy - 13} L{cx - 13} {cy + 13}" '
          f'stroke="#fff" stroke-width="7" stroke-linecap="round"/>')
    return s


def page_button(forward):
    s = Svg(84, 96)
    cx, cy = round_button(s, 42, 42, 36, "orange")
    k = 1 if forward else -1
    tri = f"M{cx - 9 * k} {cy - 16} L{cx + 13 * k} {cy} L{cx - 9 * k} {cy + 16} Z"
    s.add(f'<path d="{tri}" fill="#fff" stroke="{P["outline"]}" stroke-width="4" stroke-linejoin="round"/>')
    return s


def exclamation():
    s = Svg(60, 72)
    bubble = ("M30 4 C47 4 56 14 56 28 C56 42 47 50 36 52 L38 64 L26 52 C13 51 4 42 4 28 C4 14 13 4 30 4 Z")
    s.add(f'<path d="{bubble}" fill="{P["gold"]}" stroke="{P["outline"]}" stroke-width="{LINE_UI}" stroke-linejoin="round"/>')
    s.add(f'<ellipse cx="22" cy="15" rx="9" ry="4" fill="#fff" opacity="0.5"/>')
    s.add(f'<rect x="26" y="12" width="8" height="22" rx="4" fill="{P["outline"]}"/><circle cx="30" cy="41" r="4.5" '
          f'fill="{P["outline"]}"/>')
    return s


# Stamina ---------------------------------------------------------------------------------------------------
def stamina_base():
    """330 x 96 centred at (175, 1250): five heart wells at x 30..230 (y 1265) and the timer at (204, 1228)."""
    s = Svg(334, 100)
    x0, y0 = 167 - 175, 50 + 1250  # picture x of design x 0, picture y of design y 0
    s.add(f'<rect x="4" y="8" width="326" height="88" rx="32" fill="#000" opacity="0.18"/>')
    s.add(f'<rect x="2" y="2" width="326" height="88" rx="32" fill="{P["cream"]}" stroke="{P["outline"]}" '
          f'stroke-width="{LINE_UI}"/>')
    for i in range(5):
        cx, cy = x0 + 30 + 50 * i, y0 - 1265
        s.add(f'<path d="{heart_path(cx, cy, 18)}" fill="{P["rice_shade"]}" stroke="{P["wood_shade"]}" stroke-width="3"/>')
    tx, ty = x0 + 204, y0 - 1228
    s.add(f'<rect x="{fmt(tx - 44)}" y="{fmt(ty - 17)}" width="88" height="32" rx="16" fill="{P["wood_light"]}" '
          f'opacity="0.8"/>')
    s.add(label(tx - 80, ty - 1, "つぎまで", 15, P["text_brown"]))
    return s


def heart():
    s = Svg(48, 46)
    s.add(f'<path d="{heart_path(24, 22, 19)}" fill="{P["heart"]}" stroke="{P["outline"]}" stroke-width="4" '
          f'stroke-linejoin="round"/>')
    s.add(f'<ellipse cx="15" cy="14" rx="6" ry="4" fill="#fff" opacity="0.6" transform="rotate(-30 15 14)"/>')
    return s


def stamina_button():
    s = Svg(66, 72)
    cx, cy = round_button(s, 33, 31, 27, "green_button", lip=6)
    s.add(f'<path d="M{cx - 12} {cy} L{cx + 12} {cy} M{cx} {cy - 12} L{cx} {cy + 12}" stroke="{P["outline"]}" '
          f'stroke-width="11" stroke-linecap="round"/><path d="M{cx - 12} {cy} L{cx + 12} {cy} M{cx} {cy - 12} '
          f'L{cx} {cy + 12}" stroke="#fff" stroke-width="6" stroke-linecap="round"/>')
    return s


# Hint pages and tutorials ---------------------------------------------------------------------------------
def hint_frame():
    """Stretched only between rows 20 and 30 (cap insets 0, 20, width, 10) to 1070 units high."""
    s = Svg(640, 64)
    s.add(f'<rect x="2.5" y="2.5" width="635" height="59" rx="20" fill="{P["wood"]}" stroke="{P["outline"]}" '
          f'stroke-width="{LINE_UI}"/>')
    s.add(f'<rect x="12" y="12" width="616" height="40" rx="12" fill="{P["cream"]}" stroke="{P["wood_shade"]}" '
          f'stroke-width="3"/>')
    return s


def hand():
    s = Svg(100, 120)
    # A pointing hand, fingertip at the top left (12, 8).
    palm = ("M30 54 L20 18 C18 9 31 6 34 14 L44 46 L46 40 C47 32 58 32 59 41 L60 46 C62 39 73 40 73 48 L74 52 "
            "C77 46 87 48 87 56 L88 78 C88 100 74 112 56 112 C40 112 30 104 24 92 L12 68 C8 60 18 54 24 60 Z")
    s.add(f'<path d="{palm}" transform="translate(4 0)" fill="#000" opacity="0.15"/>')
    s.add(f'<path d="{palm}" fill="{P["rice"]}" stroke="{P["outline"]}" stroke-width="{LINE_UI}" stroke-linejoin="round"/>')
    s.add(f'<rect x="32" y="100" width="52" height="18" rx="7" fill="{P["blue_button"]}" stroke="{P["outline"]}" '
          f'stroke-width="4" transform="rotate(-8 58 109)"/>')
    s.add(f'<path d="M20 22 L26 40" stroke="#fff" stroke-width="4" stroke-linecap="round" opacity="0.8"/>')
    return s


def dotted_line():
    s = Svg(480, 8)
    s.add("".join(f'<circle cx="{4 + i * 12}" cy="4" r="3" fill="{P["wood_shade"]}"/>' for i in range(40)))
    return s


def detail_button():
    s = Svg(136, 64)
    mid = button_body(s, 3, 3, 130, 58, "blue_button", r=22, lip=6, line=4)
    s.add(button_label(68, mid, "くわしく", 24, stroke=5))
    return s


def pictures():
    return {
        DIALOG + "dialog_base01.png": dialog_base(680, 820),
        DIALOG + "dialog_base02.png": dialog_base(620, 400),
        DIALOG + "btn_dialog_yes.png": wide_button("はい", "red_button"),
        DIALOG + "btn_dialog_no.png": wide_button("いいえ", "blue_button"),
        DIALOG + "btn_dialog_no_2.png": wide_button("やめておく", "blue_button", size=34),
        DIALOG + "btn_dialog_close.png": wide_button("とじる", "orange"),
        UTIL + "button_close.png": close_round(),
        UTIL + "button_pageup_dialog.png": page_button(True),
        UTIL + "button_pagedown_dialog.png": page_button(False),
        UTIL + "exclamation_mark.png": exclamation(),
        STAMINA + "staminabase01.png": stamina_base(),
        STAMINA + "stamina01.png": heart(),
        STAMINA + "staminabutton01.png": stamina_button(),
        "image/common/character_detail/collection_dialogbase01.png": hint_frame(),
        TUTORIAL + "hand.png": hand(),
        TUTORIAL + "parts_dottedline.png": dotted_line(),
        TUTORIAL + "button_detailed_dialog.png": detail_button(),
    }
