"""The puzzle board: the field-object sheet (goal plate, nori, wasabi, soy-sauce puddles, pudding with its
jump, chicken, norimaki roll), the player's piece and the board backgrounds for every board size.

A cell is 93 x 92 pixels; every field-object frame is drawn on a canvas centred on the cell centre, so
the packer's offsets keep the picture where it belongs when the sprite is centred on its cell.
"""

import math

from qpsvg import (LINE_BOARD, P, Svg, drop_shadow, ellipse, face, fmt, path, rrect, smooth_blob,
                   sparkle_path, star_path)

CELL_W, CELL_H = 93, 92
BOARD_SHEET = "image/game_main/field_object/field_object.plist"
PIECE_SHEET = "image/game_main/character/chara_game_front.plist"

# Board widths and the start of cell 0 (its lower-left corner, y up) as the puzzle lays them out, and the
# tallest board that still fits below the move counters and inside the hint page's window for each width
# (the stage tools' limit, tools/stagelib/Layout.h).
FIELD_START = {4: (189.0, 440.0), 5: (189.0, 440.0), 6: (96.5, 348.5), 7: (96.5, 348.5)}
MAX_HEIGHT = {4: 7, 5: 7, 6: 8, 7: 8, 8: 10}
MIN_HEIGHT = 3
SCREEN_W, SCREEN_H = 750, 1334


def field_start(w, h):
    if w == 8:
        return (3.5, 165.5 if h > 8 else 257.0)
    return FIELD_START[w]


def board_sizes():
    return [(w, h) for w in range(4, 9) for h in range(MIN_HEIGHT, MAX_HEIGHT[w] + 1)]


def cell_canvas(extra_up=0):
    """A canvas the size of a cell, grown by `extra_up` pixels above and below so the centre stays the
    cell centre. Returns the canvas and the centre."""
    s = Svg(CELL_W, CELL_H + 2 * extra_up)
    return s, CELL_W / 2, CELL_H / 2 + extra_up


# Squares ------------------------------------------------------------------------------------------------
def goal():
    s, cx, cy = cell_canvas()
    s.add(drop_shadow(cx, cy + 6, 40, 30, 0.16))
    s.shaded(ellipse(cx, cy, 40, 34), P["plate"], P["plate_shade"], drop=0.1, light_box=(cx - 40, cy - 34, 80, 68))
    # Indigo rim pattern of a sushi-shop plate, then the well.
    s.add(f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="33" ry="27.5" fill="none" stroke="{P["indigo"]}" '
          f'stroke-width="5" stroke-dasharray="7 4.5" stroke-linecap="round"/>')
    s.add(f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy + 1)}" rx="25" ry="20" fill="{P["plate_shade"]}" opacity="0.7"/>')
    s.add(f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="24" ry="19" fill="{P["plate"]}"/>')
    s.add(f'<path d="{star_path(cx, cy - 1, 13, 6)}" fill="{P["gold"]}" stroke="{P["gold_shade"]}" '
          f'stroke-width="2.5" stroke-linejoin="round"/>')
    s.add(f'<path d="{sparkle_path(cx + 25, cy - 25, 8)}" fill="{P["gold_light"]}" stroke="{P["gold_shade"]}" '
          f'stroke-width="1.5"/>')
    return s


def nori():
    s, cx, cy = cell_canvas()
    x, y, w, h = cx - 40, cy - 39, 80, 78
    s.shaded(rrect(x, y, w, h, 10), P["nori"], P["nori_shade"], drop=0.08, light=0.18,
             light_box=(x, y, w, h))
    for i in range(5):  # the sheet's pressed texture
        yy = y + 12 + i * 14
        s.add(f'<path d="M{fmt(x + 9)} {fmt(yy)} q20 -4 31 0 t31 0" fill="none" stroke="{P["nori_light"]}" '
              f'stroke-width="2" stroke-linecap="round" opacity="0.8"/>')
    s.add(f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{w}" height="{h}" rx="10" fill="none" stroke="{P["outline"]}" '
          f'stroke-width="{LINE_BOARD}"/>')
    return s


def wasabi():
    s, cx, cy = cell_canvas()
    s.add(drop_shadow(cx, cy + 30, 34, 9, 0.2))
    body = smooth_blob(cx, cy + 6, [(36, 27), (33, 27), (30, 30), (28, 28), (34, 27), (36, 27), (31, 24), (34, 24)],
                       rot=0.2)
    s.shaded(path(body), P["wasabi"], P["wasabi_shade"], drop=0.16, light_box=(cx - 36, cy - 21, 72, 57))
    # The piped tip on top.
    tip = f"M{fmt(cx - 14)} {fmt(cy - 12)} Q{fmt(cx - 6)} {fmt(cy - 34)} {fmt(cx + 6)} {fmt(cy - 30)} " \
          f"Q{fmt(cx + 14)} {fmt(cy - 26)} {fmt(cx + 16)} {fmt(cy - 12)} Z"
    s.shaded(path(tip), P["wasabi"], P["wasabi_shade"], drop=0.1, light_box=(cx - 14, cy - 34, 30, 22))
    for dx, dy in ((-22, 14), (20, 18), (-8, 24), (25, 2), (-27, 0), (10, 26)):
        s.add(f'<circle cx="{fmt(cx + dx)}" cy="{fmt(cy + dy)}" r="1.8" fill="{P["wasabi_shade"]}"/>')
    s.add(face(cx, cy + 4, 0.9, "sleepy"))
    return s


def soysauce(large):
    s, cx, cy = cell_canvas()
    if large:
        outer = smooth_blob(cx, cy + 2, [40, 37, 41, 36, 39, 41, 36, 40, 38, 41], rot=0.3)
        s.add(f'<path d="{outer}" fill="{P["soy"]}" stroke="{P["outline"]}" stroke-width="{LINE_BOARD}" '
              f'stroke-linejoin="round"/>')
        inner = smooth_blob(cx + 1, cy + 4, [28, 25, 29, 26, 27, 29, 25, 28], rot=0.6)
        s.add(f'<path d="{inner}" fill="{P["soy_dark"]}"/>')
        s.add(f'<ellipse cx="{fmt(cx - 14)}" cy="{fmt(cy - 18)}" rx="13" ry="5" fill="#fff" opacity="0.35" '
              f'transform="rotate(-18 {fmt(cx - 14)} {fmt(cy - 18)})"/>')
        s.add(f'<circle cx="{fmt(cx + 20)}" cy="{fmt(cy - 20)}" r="3" fill="#fff" opacity="0.35"/>')
    else:
        outer = smooth_blob(cx, cy + 4, [24, 21, 25, 20, 23, 25, 21, 24], rot=0.1)
        s.add(f'<path d="{outer}" fill="{P["soy_light"]}" stroke="{P["outline"]}" stroke-width="{LINE_BOARD}" '
              f'stroke-linejoin="round"/>')
        inner = smooth_blob(cx + 1, cy + 6, [16, 13, 16, 14, 15, 16], rot=0.4)
        s.add(f'<path d="{inner}" fill="{P["soy"]}"/>')
        for dx, dy, r in ((27, -12, 4.5), (-25, 16, 3.5), (20, 22, 3)):  # splashes
            s.add(f'<circle cx="{fmt(cx + dx)}" cy="{fmt(cy + dy)}" r="{r}" fill="{P["soy_light"]}" '
                  f'stroke="{P["outline"]}" stroke-width="2.5"/>')
        s.add(f'<ellipse cx="{fmt(cx - 8)}" cy="{fmt(cy - 8)}" rx="8" ry="3.5" fill="#fff" opacity="0.45" '
              f'transform="rotate(-18 {fmt(cx - 8)} {fmt(cy - 8)})"/>')
    return s


# The pudding and its jump: (scale x, scale y, lift, mood) per frame; the base stays on the cell while
# squashing, then the pudding leaps and settles.
PUDDING_JUMP = [
    (1.10, 0.86, 0, "closed"),
    (1.22, 0.70, 0, "closed"),
    (0.86, 1.22, 4, "open"),
    (0.92, 1.10, 24, "open"),
    (1.00, 1.00, 32, "open"),
    (0.95, 1.06, 14, "smile"),
    (1.16, 0.80, 0, "closed"),
    (1.04, 0.95, 0, "smile"),
]
PUDDING_LIFT_ROOM = 40


def pudding_body(s, cx, base_y, sx=1.0, sy=1.0, mood="smile", shadow=True):
    w_bot, w_top, h = 31 * sx, 22 * sx, 50 * sy
    top = base_y - h
    if shadow:
        s.add(drop_shadow(cx, base_y + 1, 33 * sx, 7, 0.2))
    # Plate under the custard.
    body = (f"M{fmt(cx - w_bot)} {fmt(base_y - 4)} Q{fmt(cx - w_bot - 2)} {fmt(base_y + 3)} {fmt(cx - w_bot + 8)} "
            f"{fmt(base_y + 3)} L{fmt(cx + w_bot - 8)} {fmt(base_y + 3)} Q{fmt(cx + w_bot + 2)} {fmt(base_y + 3)} "
            f"{fmt(cx + w_bot)} {fmt(base_y - 4)} L{fmt(cx + w_top)} {fmt(top + 8)} Q{fmt(cx + w_top)} {fmt(top)} "
            f"{fmt(cx + w_top - 8)} {fmt(top)} L{fmt(cx - w_top + 8)} {fmt(top)} Q{fmt(cx - w_top)} {fmt(top)} "
            f"{fmt(cx - w_top)} {fmt(top + 8)} Z")
    s.shaded(path(body), P["pudding"], P["pudding_shade"], drop=0.12, light_box=(cx - w_bot, top, 2 * w_bot, h))
    # Caramel cap dripping down the sides.
    cap = (f"M{fmt(cx - w_top - 1)} {fmt(top + 8)} Q{fmt(cx - w_top)} {fmt(top - 1)} {fmt(cx - w_top + 8)} "
           f"{fmt(top - 1)} L{fmt(cx + w_top - 8)} {fmt(top - 1)} Q{fmt(cx + w_top)} {fmt(top - 1)} "
           f"{fmt(cx + w_top + 1)} {fmt(top + 8)} Q{fmt(cx + w_top + 1)} {fmt(top + 16 * sy)} "
           f"{fmt(cx + w_top - 5)} {fmt(top + 13 * sy)} Q{fmt(cx + 8 * sx)} {fmt(top + 10 * sy)} {fmt(cx + 4 * sx)} "
           f"{fmt(top + 17 * sy)} Q{fmt(cx - 2 * sx)} {fmt(top + 22 * sy)} {fmt(cx - 6 * sx)} {fmt(top + 13 * sy)} "
           f"Q{fmt(cx - 12 * sx)} {fmt(top + 9 * sy)} {fmt(cx - w_top + 1)} {fmt(top + 15 * sy)} Z")
    s.shaded(path(cap), P["caramel_light"], P["caramel"], drop=0.2, light=0.4,
             light_box=(cx - w_top, top - 1, 2 * w_top, 18 * sy))
    s.add(face(cx, top + h * 0.58, 0.85, mood))
    return s


def pudding():
    s, cx, cy = cell_canvas()
    return pudding_body(s, cx, cy + 30)


def pudding_jump(frame):
    sx, sy, lift, mood = PUDDING_JUMP[frame]
    s, cx, cy = cell_canvas(PUDDING_LIFT_ROOM)
    base = cy + 30
    if lift:
        s.add(drop_shadow(cx, base + 1, 30 * (1 - lift / 80), 6, 0.16))
        pudding_body(s, cx, base - lift, sx, sy, mood, shadow=False)
        for side in (-1, 1):  # motion lines under a leaping pudding
            s.add(f'<path d="M{fmt(cx + side * 14)} {fmt(base - lift + 10)} l{fmt(side * 3)} 12" stroke="{P["outline_soft"]}" '
                  f'stroke-width="3" stroke-linecap="round" opacity="0.6"/>')
    else:
        pudding_body(s, cx, base, sx, sy, mood)
    return s


# Obstacles ---------------------------------------------------------------------------------------------
def chicken(frame):
    s, cx, cy = cell_canvas()
    bob = 2 if frame == 1 else 0
    s.add(drop_shadow(cx, cy + 33, 30, 7, 0.2))
    for side in (-1, 1):  # feet
        s.add(f'<path d="M{fmt(cx + side * 10)} {fmt(cy + 24)} l{fmt(side * -4)} 9 M{fmt(cx + side * 10)} {fmt(cy + 24)} '
              f'l{fmt(side * 4)} 9 M{fmt(cx + side * 10)} {fmt(cy + 24)} l0 10" stroke="{P["beak"]}" '
              f'stroke-width="3.5" stroke-linecap="round"/>')
    b = cy + 2 + bob
    # Comb.
    comb = (f"M{fmt(cx - 12)} {fmt(b - 26)} Q{fmt(cx - 14)} {fmt(b - 38)} {fmt(cx - 5)} {fmt(b - 35)} "
            f"Q{fmt(cx - 1)} {fmt(b - 44)} {fmt(cx + 6)} {fmt(b - 36)} Q{fmt(cx + 15)} {fmt(b - 37)} {fmt(cx + 12)} "
            f"{fmt(b - 26)} Z")
    s.shaded(path(comb), P["comb"], P["tuna_shade"], drop=0.15, light=0.3, light_box=(cx - 14, b - 44, 29, 18))
    s.shaded(ellipse(cx, b, 31, 28 - bob / 2), P["white"], P["rice_shade"], drop=0.14,
             light_box=(cx - 31, b - 28, 62, 56))
    wing_up = -6 if frame == 1 else 0
    for side in (-1, 1):
        wx = cx + side * 27
        wing = (f"M{fmt(wx)} {fmt(b - 4 + wing_up)} Q{fmt(wx + side * 13)} {fmt(b + 2 + wing_up)} {fmt(wx + side * 3)} "
                f"{fmt(b + 14)} Q{fmt(wx - side * 4)} {fmt(b + 8)} {fmt(wx)} {fmt(b - 4 + wing_up)} Z")
        s.add(f'<path d="{wing}" fill="{P["rice_shade"]}" stroke="{P["outline"]}" stroke-width="3" '
              f'stroke-linejoin="round"/>')
    s.add(face(cx, b - 6, 0.9, "closed" if frame == 1 else "none"))
    beak = f"M{fmt(cx - 6)} {fmt(b + 1)} L{fmt(cx + 6)} {fmt(b + 1)} L{fmt(cx)} {fmt(b + 9)} Z"
    s.add(f'<path d="{beak}" fill="{P["beak"]}" stroke="{P["outline"]}" stroke-width="2.5" stroke-linejoin="round"/>')
    s.add(f'<path d="M{fmt(cx - 2)} {fmt(b + 9)} q2 6 4 0" fill="{P["comb"]}" stroke="{P["outline"]}" stroke-width="1.8"/>')
    return s


def norimaki(direction, frame):
    """The walking roll: 0 up (its back), 1 down (facing us), 2 right, 3 left; two walking frames."""
    s, cx, cy = cell_canvas()
    bob = -2 if frame == 1 else 0
    side = {2: 1, 3: -1}.get(direction, 0)
    s.add(drop_shadow(cx, cy + 33, 28, 7, 0.2))
    # Feet step in turn.
    step = 4 if frame == 0 else -4
    for k in (-1, 1):
        fx = cx + k * 12 + side * 3
        fy = cy + 29 + (step * k if direction in (0, 1) else 0)
        fx += (step * k * 1.5) if side else 0
        s.add(f'<ellipse cx="{fmt(fx)}" cy="{fmt(fy)}" rx="8" ry="5.5" fill="{P["rice"]}" stroke="{P["outline"]}" '
              f'stroke-width="3"/>')
    top, bottom = cy - 26 + bob, cy + 26 + bob
    body = rrect(cx - 28, top, 56, bottom - top, 16)
    s.shaded(body, P["nori_light"], P["nori"], drop=0.16, light=0.25, light_box=(cx - 28, top, 56, bottom - top))
    # The cut end: a ring of rice round the tuna and cucumber.
    ex, ey = cx, top + 10
    s.add(f'<ellipse cx="{fmt(ex)}" cy="{fmt(ey)}" rx="25" ry="10" fill="{P["rice"]}" stroke="{P["outline"]}" '
          f'stroke-width="3.5"/>')
    s.add(f'<ellipse cx="{fmt(ex)}" cy="{fmt(ey)}" rx="11" ry="5" fill="{P["tuna"]}"/>')
    s.add(f'<ellipse cx="{fmt(ex - 6)}" cy="{fmt(ey - 1)}" rx="4" ry="2.2" fill="{P["wasabi"]}"/>')
    if direction == 0:
        s.add(f'<path d="M{fmt(cx)} {fmt(top + 24)} L{fmt(cx)} {fmt(bottom - 6)}" stroke="{P["nori_shade"]}" '
              f'stroke-width="3" stroke-linecap="round"/>')
    else:
        look = (side * 1.6, 0.3 if direction == 1 else 0)
        s.add(face(cx + side * 4, cy + 4 + bob, 0.8, "smile", look=look))
        # Eyes on the dark sheet need a light rim to read at phone size.
        for k in (-1, 1):
            ex2 = cx + side * 4 + k * 9.6 + look[0] * 2.4
            s.add(f'<ellipse cx="{fmt(ex2)}" cy="{fmt(cy + 4 + bob + look[1] * 2.4)}" rx="5.4" ry="6.8" fill="none" '
                  f'stroke="{P["rice"]}" stroke-width="1.6"/>')
    return s


# The player's piece --------------------------------------------------------------------------------------
PIECE_SIZE = 100


def hero(s, cx, cy, r, view="front", mood="smile", squash=1.0, look=(0.0, 0.0), arms=None, line=LINE_BOARD):
    """The player's character: a round rice ball with a salmon topping and a nori belt. `view`: front,
    back, right, left. Drawn with its centre at (cx, cy), radius r."""
    sx, sy = 1.0 / math.sqrt(squash), squash
    rx, ry = r * sx, r * sy
    k = r / 36.0
    base = cy + ry
    s.add(drop_shadow(cx, base + 1 * k, rx * 0.85, 6 * k, 0.2))
    side = {"right": 1, "left": -1}.get(view, 0)
    for f in (-1, 1):  # feet
        s.add(f'<ellipse cx="{fmt(cx + f * 13 * k + side * 4 * k)}" cy="{fmt(base - 2 * k)}" rx="{fmt(9 * k)}" '
              f'ry="{fmt(6 * k)}" fill="{P["rice_shade"]}" stroke="{P["outline"]}" stroke-width="{fmt(line * 0.8)}"/>')
    if arms:
        for f, up in zip((-1, 1), arms):
            ax = cx + f * rx * 0.92
            ay = cy + (-ry * 0.55 if up else ry * 0.15)
            s.add(f'<ellipse cx="{fmt(ax)}" cy="{fmt(ay)}" rx="{fmt(8 * k)}" ry="{fmt(10 * k)}" fill="{P["rice"]}" '
                  f'stroke="{P["outline"]}" stroke-width="{fmt(line * 0.8)}" '
                  f'transform="rotate({fmt(f * (-35 if up else 25))} {fmt(ax)} {fmt(ay)})"/>')
    s.shaded(ellipse(cx, cy, rx, ry), P["rice"], P["rice_shade"], drop=0.14, line=line,
             light_box=(cx - rx, cy - ry, 2 * rx, 2 * ry))
    # Nori belt round the middle, with its knot at the back.
    belt_y = cy + ry * 0.42
    clip = s.clip(ellipse(cx, cy, rx - line / 2, ry - line / 2)(""))
    s.add(f'<g clip-path="{clip}"><rect x="{fmt(cx - rx)}" y="{fmt(belt_y - 7 * k)}" width="{fmt(2 * rx)}" '
          f'height="{fmt(14 * k)}" fill="{P["nori"]}"/><rect x="{fmt(cx - rx)}" y="{fmt(belt_y - 7 * k)}" '
          f'width="{fmt(2 * rx)}" height="{fmt(3 * k)}" fill="{P["nori_light"]}"/></g>')
    if view == "back":
        s.add(f'<rect x="{fmt(cx - 6 * k)}" y="{fmt(belt_y - 9 * k)}" width="{fmt(12 * k)}" height="{fmt(18 * k)}" '
              f'rx="{fmt(3 * k)}" fill="{P["nori_light"]}" stroke="{P["outline"]}" stroke-width="{fmt(line * 0.6)}"/>')
    # Salmon topping draped over the head, with its white stripes.
    top = cy - ry
    tw = rx * 0.95
    drape = (f"M{fmt(cx - tw)} {fmt(top + ry * 0.55)} Q{fmt(cx - tw * 1.05)} {fmt(top - ry * 0.08)} {fmt(cx)} "
             f"{fmt(top - ry * 0.12)} Q{fmt(cx + tw * 1.05)} {fmt(top - ry * 0.08)} {fmt(cx + tw)} "
             f"{fmt(top + ry * 0.55)} Q{fmt(cx + tw * 0.5)} {fmt(top + ry * 0.38)} {fmt(cx)} {fmt(top + ry * 0.46)} "
             f"Q{fmt(cx - tw * 0.5)} {fmt(top + ry * 0.38)} {fmt(cx - tw)} {fmt(top + ry * 0.55)} Z")
    s.shaded(path(drape), P["salmon"], P["salmon_shade"], drop=0.12, line=line,
             light_box=(cx - tw, top - ry * 0.12, 2 * tw, ry * 0.6))
    dclip = s.clip(path(drape)(""))
    stripes = "".join(
        f'<path d="M{fmt(cx + i * 13 * k - 10 * k)} {fmt(top - ry * 0.2)} q{fmt(8 * k)} {fmt(12 * k)} {fmt(4 * k)} '
        f'{fmt(30 * k)}" fill="none" stroke="{P["salmon_light"]}" stroke-width="{fmt(4 * k)}" stroke-linecap="round"/>'
        for i in (-2, -1, 0, 1, 2))
    s.add(f'<g clip-path="{dclip}">{stripes}</g>')
    if view != "back":
        look = (look[0] + side * 1.8, look[1])
        s.add(face(cx + side * 6 * k, cy + ry * 0.02, k, mood, look=look))
    return s


def piece_front(frame):
    s = Svg(PIECE_SIZE, PIECE_SIZE)
    if frame == 0:
        return hero(s, 50, 54, 36)
    return hero(s, 50, 56, 36, mood="closed", squash=0.93)


def piece_direction(d):
    s = Svg(PIECE_SIZE, PIECE_SIZE)
    view = {0: "back", 1: "front", 2: "right", 3: "left"}[d]
    return hero(s, 50, 54, 36, view=view, look=(0, 0.7) if d == 1 else (0, 0))


# Board backgrounds ---------------------------------------------------------------------------------------
def wall_pattern(s):
    """The shop wall: a warm gradient with a faint wave (seigaiha) pattern."""
    pid = s.uid("p")
    r = 28
    waves = "".join(
        f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="{fmt(rr)}" fill="none" stroke="{P["wall_pattern"]}" stroke-width="3"/>'
        for x, y in ((0, r), (2 * r, r), (r, 2 * r), (r, 0), (-0.0, 2 * r + 0.0), (2 * r, 2 * r))
        for rr in (r - 4, r - 12, r - 20))
    s.defs.append(f'<pattern id="{pid}" width="{2 * r}" height="{r}" patternUnits="userSpaceOnUse">'
                  f'<rect width="{2 * r}" height="{r}" fill="none"/>{waves}</pattern>')
    s.add(f'<rect width="{s.w}" height="{s.h}" fill="{s.linear([(0, P["cream"]), (1, P["wall"])])}"/>')
    s.add(f'<rect width="{s.w}" height="{s.h}" fill="url(#{pid})" opacity="0.55"/>')


def gamefield(w, h):
    s = Svg(SCREEN_W, SCREEN_H)
    wall_pattern(s)
    # The top shelf behind the move counters and buttons.
    s.add(f'<rect x="0" y="0" width="{SCREEN_W}" height="150" fill="{s.linear([(0, P["wood"]), (1, P["wood_shade"])])}"/>')
    s.add(f'<rect x="0" y="150" width="{SCREEN_W}" height="10" fill="{P["wood_dark"]}"/>')
    s.add(f'<rect x="0" y="160" width="{SCREEN_W}" height="8" fill="#000" opacity="0.08"/>')
    for i in range(0, SCREEN_W, 125):  # plank joints
        s.add(f'<rect x="{i + 60}" y="0" width="3" height="150" fill="{P["wood_dark"]}" opacity="0.35"/>')
    # The counter the board rests on.
    counter_top = SCREEN_H - 150
    s.add(f'<rect x="0" y="{counter_top}" width="{SCREEN_W}" height="150" '
          f'fill="{s.linear([(0, P["counter"]), (1, P["counter_dark"])])}"/>')
    s.add(f'<rect x="0" y="{counter_top}" width="{SCREEN_W}" height="8" fill="{P["wood_light"]}" opacity="0.6"/>')
    sx, sy = field_start(w, h)
    left, right = sx, sx + CELL_W * w
    top, bottom = SCREEN_H - (sy + CELL_H * h), SCREEN_H - sy
    m = min(14.0, sx)  # a width-8 board leaves only a thin rim
    # The wooden tray, its shadow and rim.
    s.add(f'<rect x="{fmt(left - m + 4)}" y="{fmt(top - 14 + 10)}" width="{fmt(right - left + 2 * m)}" '
          f'height="{fmt(bottom - top + 28)}" rx="22" fill="#000" opacity="0.16"/>')
    s.add(f'<rect x="{fmt(left - m)}" y="{fmt(top - 14)}" width="{fmt(right - left + 2 * m)}" '
          f'height="{fmt(bottom - top + 28)}" rx="22" fill="{P["wood_shade"]}" stroke="{P["outline"]}" '
          f'stroke-width="{LINE_BOARD + 1}"/>')
    # Cells: polished hinoki tiles in two tones, each with a glossy streak (they are slippery).
    cells = []
    for row in range(h):
        for col in range(w):
            x = left + col * CELL_W
            y = SCREEN_H - (sy + CELL_H * (row + 1))
            tone = P["wood_light"] if (row + col) % 2 == 0 else P["cream_shade"]
            cells.append(f'<rect x="{fmt(x + 2)}" y="{fmt(y + 2)}" width="{CELL_W - 4}" height="{CELL_H - 4}" rx="10" '
                         f'fill="{tone}"/>')
            cells.append(f'<path d="M{fmt(x + 14)} {fmt(y + 60)} L{fmt(x + 56)} {fmt(y + 14)} L{fmt(x + 70)} {fmt(y + 14)} '
                         f'L{fmt(x + 28)} {fmt(y + 60)} Z" fill="#fff" opacity="0.35"/>')
            cells.append(f'<rect x="{fmt(x + 2)}" y="{fmt(y + CELL_H - 10)}" width="{CELL_W - 4}" height="8" rx="4" '
                         f'fill="{P["wood_shade"]}" opacity="0.35"/>')
    s.add(*cells)
    return s


def sheets():
    frames = [
        ("field_object_goal_01.png", goal()),
        ("field_object_nori_01.png", nori()),
        ("field_object_wasabi_01.png", wasabi()),
        ("field_object_soysauce_small_01.png", soysauce(False)),
        ("field_object_soysauce_large_01.png", soysauce(True)),
        ("field_object_pudding_01.png", pudding()),
    ]
    frames += [(f"field_object_pudding_jump_{i + 1:02d}.png", pudding_jump(i)) for i in range(8)]
    frames += [(f"field_object_chicken_{f + 1:02d}.png", chicken(f)) for f in range(2)]
    frames += [(f"field_object_norimaki_{d}_{f + 1:02d}.png", norimaki(d, f)) for d in range(4) for f in range(2)]
    piece = [(f"chara_001_game_front_{f + 1:02d}.png", piece_front(f)) for f in range(2)]
    return {BOARD_SHEET: frames, PIECE_SHEET: piece}


def pictures():
    out = {f"image/game_main/character/chara_001_game_{d}.png": piece_direction(d) for d in range(4)}
    for w, h in board_sizes():
        out[f"image/game_main/background/gamefield01_{w}x{h}.png"] = gamefield(w, h)
    return out
