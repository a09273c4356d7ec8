"""The characters' pictures as the area map, the tutorial area, the dialogs and the map's explanation show
them. Character 1 is the player's own (the same sushi hero as the puzzle piece): picture 01 at rest,
picture 02 waving; dialogs scale it 1.8. Every character follows the same construction: a round body,
the house face, a 150 x 150 canvas with the feet on the bottom edge less 8 pixels.

The other residents drawn here are the ones the map's explanation pages show: 002 a tamago nigiri,
004 an ebi nigiri cheering (an action picture), 007 a maguro nigiri jumping, 009 an ikura gunkan and
014 an inari pouch laughing.
"""

from board import hero
from qpsvg import LINE_UI, P, Svg, drop_shadow, face, fmt, path, rrect

CHARA = "image/character/chara_{0:03d}/chara_{0:03d}_{1:02d}.png"
ACTION = "image/character/chara_{0:03d}/action/chara_{0:03d}_action_{1:02d}.png"

FEET_Y = 142  # the bottom edge less 8 pixels


def chara_001(frame):
    s = Svg(150, 150)
    if frame == 1:
        return hero(s, 75, 82, 56, arms=(False, False), line=LINE_UI)
    return hero(s, 75, 80, 56, mood="open", arms=(False, True), look=(0.4, -0.3), line=LINE_UI)


def feet(s, cx, spread=20, lift=0):
    for side in (-1, 1):
        s.add(f'<ellipse cx="{fmt(cx + side * spread)}" cy="{fmt(FEET_Y - 6 - lift)}" rx="12" ry="7.5" '
              f'fill="{P["rice_shade"]}" stroke="{P["outline"]}" stroke-width="{fmt(LINE_UI * 0.8)}"/>')


def arm(s, x, y, angle, colour=None):
    s.add(f'<ellipse cx="{fmt(x)}" cy="{fmt(y)}" rx="10" ry="13" fill="{colour or P["rice"]}" '
          f'stroke="{P["outline"]}" stroke-width="{fmt(LINE_UI * 0.8)}" transform="rotate({fmt(angle)} {fmt(x)} {fmt(y)})"/>')


def rice_body(s, cx, cy, w=96, h=66, arms=None):
    """A nigiri's rice: a soft rounded block centred at (cx, cy); `arms` (left up, right up) or None."""
    if arms:
        for side, up in zip((-1, 1), arms):
            arm(s, cx + side * w * 0.5, cy + (-h * 0.45 if up else h * 0.12), side * (-40 if up else 25))
    s.shaded(rrect(cx - w / 2, cy - h / 2, w, h, 30), P["rice"], P["rice_shade"], drop=0.14, line=LINE_UI,
             light_box=(cx - w / 2, cy - h / 2, w, h))


def topping(s, cx, top, w, h, fill, shade, light):
    """A slice draped over the rice from `top`, `w` wide and `h` deep, with a glossy band."""
    d = (f"M{fmt(cx - w / 2)} {fmt(top + h)} Q{fmt(cx - w / 2 - 6)} {fmt(top)} {fmt(cx - w / 4)} {fmt(top - 4)} "
         f"Q{fmt(cx)} {fmt(top - 8)} {fmt(cx + w / 4)} {fmt(top - 4)} Q{fmt(cx + w / 2 + 6)} {fmt(top)} "
         f"{fmt(cx + w / 2)} {fmt(top + h)} Q{fmt(cx)} {fmt(top + h * 0.72)} {fmt(cx - w / 2)} {fmt(top + h)} Z")
    s.shaded(path(d), fill, shade, drop=0.16, light=0.45, line=LINE_UI, light_box=(cx - w / 2, top - 8, w, h + 8))
    return d


def tamago():
    """002: a rolled-egg nigiri tied with a nori band; standing at rest."""
    s = Svg(150, 150)
    cx = 75
    s.add(drop_shadow(cx, FEET_Y, 46, 7, 0.2))
    feet(s, cx)
    rice_body(s, cx, 104, arms=(False, False))
    topping(s, cx, 62, 108, 34, P["egg"], P["egg_shade"], 0.45)
    # The band holding the egg on the rice.
    s.add(f'<rect x="{fmt(cx - 12)}" y="54" width="24" height="36" rx="5" fill="{P["nori"]}" stroke="{P["outline"]}" '
          f'stroke-width="{fmt(LINE_UI * 0.7)}"/>')
    s.add(f'<rect x="{fmt(cx - 8)}" y="57" width="5" height="30" rx="2" fill="{P["nori_light"]}" opacity="0.8"/>')
    s.add(face(cx, 108, 1.25, "smile"))
    return s


def ebi_action():
    """004, action 01: a shrimp nigiri cheering with both arms up, tail fanned over its head."""
    s = Svg(150, 150)
    cx = 75
    s.add(drop_shadow(cx, FEET_Y, 44, 7, 0.2))
    feet(s, cx, lift=2)
    rice_body(s, cx, 102, arms=(True, True))
    # The tail: two red fans behind the slice.
    for side in (-1, 1):
        fan = (f"M{fmt(cx + side * 6)} 52 Q{fmt(cx + side * 26)} 22 {fmt(cx + side * 34)} 30 "
               f"Q{fmt(cx + side * 30)} 46 {fmt(cx + side * 12)} 58 Z")
        s.shaded(path(fan), P["tuna"], P["tuna_shade"], drop=0.2, light=0.3, line=LINE_UI * 0.8,
                 light_box=(cx - 34, 22, 68, 36))
    d = topping(s, cx, 60, 104, 32, P["salmon_light"], P["salmon"], 0.5)
    clip = s.clip(path(d)(""))
    stripes = "".join(
        f'<path d="M{fmt(cx + i * 22)} 50 q6 18 0 40" fill="none" stroke="{P["salmon_shade"]}" stroke-width="6" '
        f'stroke-linecap="round" opacity="0.8"/>' for i in (-2, -1, 0, 1, 2))
    s.add(f'<g clip-path="{clip}">{stripes}</g>')
    s.add(face(cx, 106, 1.25, "open"))
    return s


def maguro_action():
    """007, action 02: a tuna nigiri in mid-jump, waving, with a glint on its slice."""
    s = Svg(150, 150)
    cx, lift = 75, 12
    s.add(drop_shadow(cx, FEET_Y, 36, 6, 0.15))
    feet(s, cx, spread=22, lift=lift)
    rice_body(s, cx, 98 - lift, arms=(True, False))
    topping(s, cx, 58 - lift, 106, 34, P["tuna"], P["tuna_shade"], 0.45)
    s.add(f'<path d="M{fmt(cx + 20)} {fmt(54 - lift)} q12 2 20 10" fill="none" stroke="#fff" stroke-width="4" '
          f'stroke-linecap="round" opacity="0.7"/>')
    s.add(face(cx, 102 - lift, 1.25, "closed"))
    # Motion lines under the jump.
    for side in (-1, 1):
        s.add(f'<path d="M{fmt(cx + side * 18)} {fmt(FEET_Y - 12)} l{fmt(side * 4)} 8" stroke="{P["outline_soft"]}" '
              f'stroke-width="3" stroke-linecap="round" opacity="0.6"/>')
    return s


def ikura():
    """009: a battleship roll of salmon roe, the nori wall facing us, roe heaped on top."""
    s = Svg(150, 150)
    cx = 75
    s.add(drop_shadow(cx, FEET_Y, 44, 7, 0.2))
    feet(s, cx)
    arm(s, cx - 46, 106, 25, P["rice"])
    arm(s, cx + 46, 106, -25, P["rice"])
    # Roe: glossy orange beads above the rice rim.
    beads = [(-30, 50), (-14, 44), (2, 42), (18, 44), (32, 50), (-22, 36), (-4, 32), (12, 34), (26, 40)]
    for bx, by in beads:
        s.add(f'<circle cx="{fmt(cx + bx)}" cy="{fmt(by + 4)}" r="10" fill="{P["orange"]}" stroke="{P["outline"]}" '
              f'stroke-width="2.5"/>')
        s.add(f'<circle cx="{fmt(cx + bx - 3)}" cy="{fmt(by + 1)}" r="3" fill="#fff" opacity="0.8"/>')
    s.shaded(rrect(cx - 44, 56, 88, 80, 24), P["nori_light"], P["nori"], drop=0.14, light=0.25, line=LINE_UI,
             light_box=(cx - 44, 56, 88, 80))
    s.add(f'<ellipse cx="{fmt(cx)}" cy="60" rx="42" ry="8" fill="{P["rice"]}" stroke="{P["outline"]}" '
          f'stroke-width="3"/>')
    fy = 100
    s.add(face(cx, fy, 1.2, "smile"))
    # Eyes on the dark sheet get a light rim, as on the walking roll.
    for side in (-1, 1):
        s.add(f'<ellipse cx="{fmt(cx + side * 14.4)}" cy="{fmt(fy)}" rx="6.4" ry="8" fill="none" stroke="{P["rice"]}" '
              f'stroke-width="1.8"/>')
    return s


def inari_laugh():
    """014, picture 02: a fried-tofu pouch stuffed with rice, laughing with its eyes shut."""
    s = Svg(150, 150)
    cx = 75
    s.add(drop_shadow(cx, FEET_Y, 46, 7, 0.2))
    feet(s, cx)
    arm(s, cx - 48, 96, -40, P["soy_light"])
    arm(s, cx + 48, 96, 40, P["soy_light"])
    pouch = (f"M{fmt(cx - 48)} 130 Q{fmt(cx - 56)} 74 {fmt(cx - 34)} 52 Q{fmt(cx)} 38 {fmt(cx + 34)} 52 "
             f"Q{fmt(cx + 56)} 74 {fmt(cx + 48)} 130 Q{fmt(cx)} 142 {fmt(cx - 48)} 130 Z")
    s.shaded(path(pouch), P["soy_light"], P["soy"], drop=0.14, light=0.35, line=LINE_UI,
             light_box=(cx - 56, 38, 112, 104))
    # The open top shows the rice inside.
    s.add(f'<ellipse cx="{fmt(cx)}" cy="54" rx="30" ry="9" fill="{P["rice"]}" stroke="{P["outline"]}" stroke-width="3"/>')
    for dx in (-16, 0, 16):  # sesame seeds on the rice
        s.add(f'<ellipse cx="{fmt(cx + dx)}" cy="53" rx="2.6" ry="1.6" fill="{P["wood_dark"]}"/>')
    s.add(face(cx, 96, 1.25, "closed"))
    s.add(f'<path d="M{fmt(cx - 7)} 104 Q{fmt(cx)} 116 {fmt(cx + 7)} 104 Z" fill="{P["tuna_shade"]}" '
          f'stroke="{P["ink"]}" stroke-width="2.2" stroke-linejoin="round"/>')
    return s


def pictures():
    out = {CHARA.format(1, f): chara_001(f) for f in (1, 2)}
    out[CHARA.format(2, 1)] = tamago()
    out[ACTION.format(4, 1)] = ebi_action()
    out[ACTION.format(7, 2)] = maguro_action()
    out[CHARA.format(9, 1)] = ikura()
    out[CHARA.format(14, 2)] = inari_laugh()
    return out
