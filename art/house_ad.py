"""The desktop's house ad: the picture the collection's advertisement block shows when no ad network
serves one (assets/ad/house_ad.json names it). The block stretches any ad picture to 300 x 180, so this one
is drawn at that size: a small board on the counter, the player's sushi sliding to the goal plate along a
dotted route, and the two stars of a perfect clear above it.
"""

from board import hero
from qpsvg import LINE_UI, P, Svg, drop_shadow, ellipse, fmt, rrect, sparkle_path, star_path

HOUSE_AD = "image/ad/house_ad.png"
W, H = 300, 180
CELL = 46  # a board cell at this picture's scale


def board(s, x0, y0, cols, rows):
    """The board's floor: light and dark squares in the wooden frame of the puzzle's field."""
    s.add(f'<rect x="{x0 - 8}" y="{y0 - 8}" width="{cols * CELL + 16}" height="{rows * CELL + 16}" rx="12" '
          f'fill="{P["wood"]}" stroke="{P["outline"]}" stroke-width="4"/>')
    for r in range(rows):
        for c in range(cols):
            fill = P["cream"] if (r + c) % 2 == 0 else P["cream_shade"]
            s.add(f'<rect x="{x0 + c * CELL}" y="{y0 + r * CELL}" width="{CELL}" height="{CELL}" fill="{fill}"/>')
    s.add(f'<rect x="{x0}" y="{y0}" width="{cols * CELL}" height="{rows * CELL}" fill="none" '
          f'stroke="{P["wood_shade"]}" stroke-width="2"/>')


def goal_plate(s, cx, cy):
    """The goal square's sushi-shop plate with its star, at this picture's scale."""
    s.add(drop_shadow(cx, cy + 4, 20, 15, 0.16))
    s.shaded(ellipse(cx, cy, 20, 17), P["plate"], P["plate_shade"], drop=0.1, line=3,
             light_box=(cx - 20, cy - 17, 40, 34))
    s.add(f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="16.5" ry="13.8" fill="none" stroke="{P["indigo"]}" '
          f'stroke-width="3" stroke-dasharray="3.5 2.3" stroke-linecap="round"/>')
    s.add(f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="12" ry="9.5" fill="{P["plate"]}"/>')
    s.add(f'<path d="{star_path(cx, cy - 0.5, 7, 3.2)}" fill="{P["gold"]}" stroke="{P["gold_shade"]}" '
          f'stroke-width="1.5" stroke-linejoin="round"/>')


def house_ad():
    s = Svg(W, H)
    # The sky over the counter, framed like the game's panels.
    s.add(f'<rect x="2" y="2" width="{W - 4}" height="{H - 4}" rx="18" '
          f'fill="{s.linear([(0, P["sky"]), (0.7, P["sky_light"]), (1, P["cream"])])}"/>')
    clip = s.clip(rrect(2, 2, W - 4, H - 4, 18)(""))
    s.add(f'<g clip-path="{clip}"><rect x="0" y="{H - 34}" width="{W}" height="34" '
          f'fill="{s.linear([(0, P["counter"]), (1, P["counter_dark"])])}"/>'
          f'<rect x="0" y="{H - 34}" width="{W}" height="6" fill="#000" opacity="0.12"/></g>')
    for cx, cy, k in ((40, 34, 0.8), (262, 26, 0.6)):
        blobs = "".join(f'<circle cx="{fmt(cx + dx * k)}" cy="{fmt(cy + dy * k)}" r="{fmt(r * k)}"/>'
                        for dx, dy, r in ((-20, 4, 15), (0, -3, 21), (21, 3, 16)))
        s.add(f'<g fill="#fff" opacity="0.85">{blobs}</g>')

    # A board of 4 x 2 cells; the sushi stands on the left, the goal plate waits on the right.
    cols, rows = 4, 2
    x0, y0 = (W - cols * CELL) // 2, 62
    board(s, x0, y0, cols, rows)
    row_y = y0 + CELL * 1.5
    start_x, goal_x = x0 + CELL * 0.5, x0 + CELL * 3.5
    goal_plate(s, goal_x, row_y)
    s.add(f'<path d="M{fmt(start_x + 26)} {fmt(row_y)} L{fmt(goal_x - 26)} {fmt(row_y)}" fill="none" '
          f'stroke="{P["orange"]}" stroke-width="5" stroke-linecap="round" stroke-dasharray="2 11"/>')
    s.add(f'<path d="M{fmt(goal_x - 30)} {fmt(row_y - 8)} L{fmt(goal_x - 20)} {fmt(row_y)} '
          f'L{fmt(goal_x - 30)} {fmt(row_y + 8)}" fill="none" stroke="{P["orange"]}" stroke-width="5" '
          f'stroke-linecap="round" stroke-linejoin="round"/>')
    hero(s, start_x, row_y - 6, 21, view="right", look=(0.6, 0))

    # The two stars of a perfect clear.
    for cx, r in ((W / 2 - 26, 19), (W / 2 + 26, 19)):
        s.add(f'<path d="{star_path(cx, 34, r, r * 0.48, round_k=0.2)}" fill="{P["gold"]}" '
              f'stroke="{P["outline"]}" stroke-width="4" stroke-linejoin="round"/>')
    s.add(f'<path d="{sparkle_path(W / 2 + 56, 18, 9)}" fill="#fff" stroke="{P["outline"]}" stroke-width="2"/>')
    s.add(f'<path d="{sparkle_path(W / 2 - 58, 50, 7)}" fill="#fff" stroke="{P["outline"]}" stroke-width="2"/>')

    s.add(f'<rect x="2.5" y="2.5" width="{W - 5}" height="{H - 5}" rx="18" fill="none" stroke="{P["outline"]}" '
          f'stroke-width="{LINE_UI}"/>')
    return s


def pictures():
    return {HOUSE_AD: house_ad()}
