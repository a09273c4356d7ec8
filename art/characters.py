"""The characters' pictures as the area map, the tutorial area, the dialogs and the map's explanation show
them. Character 1 is the player's own (the same sushi hero as the puzzle piece): picture 01 at rest,
picture 02 waving; dialogs scale it 1.8. Every character follows the same construction: a round body,
the house face, a 150 x 150 canvas with the feet on the bottom edge less 8 pixels.

The 18 residents of the sushi town, six per area, on ids the area maps have homes for; each has picture
01 at rest and picture 02 happy (an open smile, an arm waving, a small hop). The map's explanation pages
show five of them: 002 a tamago nigiri, 004 an ebi nigiri cheering (an action picture), 007 a maguro
nigiri jumping, 009 an ikura gunkan and 014 an inari pouch laughing. Area 1 (the sushi counter): 002
tamago, 003 a teapot, 004 ebi, 006 a cucumber roll, 007 maguro, 009 ikura. Area 2 (the tuna harbour):
005 salmon, 011 sea urchin, 012 scallop, 014 inari, 023 octopus, 025 pickled ginger. Area 3 (the lake at
dusk): 010 eel, 016 a thick roll, 017 negitoro, 024 a miso-soup bowl, 026 a steamed-egg cup, 029 a soy
dish. The data version 1.0.3 brings 027, a crab-stick nigiri at the harbour, and 032, a sweetfish nigiri at
the lake. Their map animations' pictures are art/character_moves.py's.
"""

from board import hero
from qpsvg import LINE_UI, P, Svg, drop_shadow, ellipse, face, fmt, path, rrect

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


# The residents' pictures 01 (at rest) and 02 (happy). Each body is drawn by one of a few builders
# (nigiri, gunkan, roll, vessel) in the same construction as the pictures above.

def mood_of(pose):
    return "smile" if pose == 1 else "open"


def nigiri(pose, fill, shade, deco=None, band=False):
    """A nigiri: the rice body and a draped slice; `deco` (s, cx, top, d) adds the slice's markings and
    `band` a nori band. Pose 2 waves its right arm and jumps a little."""
    s = Svg(150, 150)
    cx, lift = 75, (0 if pose == 1 else 6)
    s.add(drop_shadow(cx, FEET_Y, 46 if pose == 1 else 40, 7, 0.2))
    feet(s, cx, lift=lift)
    rice_body(s, cx, 104 - lift, arms=(False, pose == 2))
    top = 62 - lift
    d = topping(s, cx, top, 108, 34, fill, shade, 0.45)
    if deco:
        deco(s, cx, top, d)
    if band:
        s.add(f'<rect x="{fmt(cx - 12)}" y="{fmt(top - 8)}" width="24" height="36" rx="5" fill="{P["nori"]}" '
              f'stroke="{P["outline"]}" stroke-width="{fmt(LINE_UI * 0.7)}"/>')
    s.add(face(cx, 108 - lift, 1.25, mood_of(pose)))
    return s


def stripes(colour, width=6, opacity=0.8):
    def draw(s, cx, top, d):
        clip = s.clip(path(d)(""))
        lines = "".join(
            f'<path d="M{fmt(cx + i * 22)} {fmt(top - 12)} q6 18 0 40" fill="none" stroke="{colour}" '
            f'stroke-width="{width}" stroke-linecap="round" opacity="{opacity}"/>' for i in (-2, -1, 0, 1, 2))
        s.add(f'<g clip-path="{clip}">{lines}</g>')
    return draw


def dots(colour, r=4):
    def draw(s, cx, top, d):
        for dx, dy in ((-30, 12), (-12, 8), (8, 10), (28, 14), (-20, 22), (18, 24)):
            s.add(f'<circle cx="{fmt(cx + dx)}" cy="{fmt(top + dy)}" r="{r}" fill="{colour}" '
                  f'stroke="{P["outline"]}" stroke-width="1.5"/>')
    return draw


def glaze(s, cx, top, d):
    """An eel's grill marks and a sesame scatter."""
    clip = s.clip(path(d)(""))
    marks = "".join(f'<path d="M{fmt(cx + i * 24 - 6)} {fmt(top)} l12 24" stroke="{P["soy_dark"]}" stroke-width="4" '
                    f'stroke-linecap="round" opacity="0.6"/>' for i in (-2, -1, 0, 1, 2))
    s.add(f'<g clip-path="{clip}">{marks}</g>')


def ebi_tail(s, cx, top):
    for side in (-1, 1):
        fan = (f"M{fmt(cx + side * 6)} {fmt(top - 8)} Q{fmt(cx + side * 26)} {fmt(top - 38)} "
               f"{fmt(cx + side * 34)} {fmt(top - 30)} Q{fmt(cx + side * 30)} {fmt(top - 14)} "
               f"{fmt(cx + side * 12)} {fmt(top - 2)} Z")
        s.shaded(path(fan), P["tuna"], P["tuna_shade"], drop=0.2, light=0.3, line=LINE_UI * 0.8,
                 light_box=(cx - 34, top - 38, 68, 36))


def ebi(pose):
    """004: a shrimp nigiri, its red tail fanned over its head."""
    s = Svg(150, 150)
    cx, lift = 75, (0 if pose == 1 else 6)
    s.add(drop_shadow(cx, FEET_Y, 44, 7, 0.2))
    feet(s, cx, lift=lift)
    rice_body(s, cx, 104 - lift, arms=(False, pose == 2))
    top = 62 - lift
    ebi_tail(s, cx, top)
    d = topping(s, cx, top, 104, 32, P["salmon_light"], P["salmon"], 0.5)
    stripes(P["salmon_shade"])(s, cx, top, d)
    s.add(face(cx, 108 - lift, 1.25, mood_of(pose)))
    return s


def tamago_happy():
    """002, picture 02: the rolled-egg nigiri waving."""
    return nigiri(2, P["egg"], P["egg_shade"], band=True)


def gunkan(pose, heap, rim=P["rice"]):
    """A battleship roll: the nori wall facing us with `heap` (s, cx, top) piled on its rice."""
    s = Svg(150, 150)
    cx, lift = 75, (0 if pose == 1 else 6)
    s.add(drop_shadow(cx, FEET_Y, 44, 7, 0.2))
    feet(s, cx, lift=lift)
    arm(s, cx - 46, 106 - lift, 25, P["rice"])
    if pose == 1:
        arm(s, cx + 46, 106 - lift, -25, P["rice"])
    else:
        arm(s, cx + 48, 70 - lift, 40, P["rice"])
    heap(s, cx, 50 - lift)
    s.shaded(rrect(cx - 44, 56 - lift, 88, 80, 24), P["nori_light"], P["nori"], drop=0.14, light=0.25, line=LINE_UI,
             light_box=(cx - 44, 56 - lift, 88, 80))
    s.add(f'<ellipse cx="{fmt(cx)}" cy="{fmt(60 - lift)}" rx="42" ry="8" fill="{rim}" stroke="{P["outline"]}" '
          f'stroke-width="3"/>')
    nori_face(s, cx, 100 - lift, mood_of(pose))
    return s


def nori_face(s, cx, fy, mood):
    s.add(face(cx, fy, 1.2, mood))
    # Eyes on the dark sheet get a light rim, as on the walking roll.
    if mood != "closed":
        for side in (-1, 1):
            s.add(f'<ellipse cx="{fmt(cx + side * 14.4)}" cy="{fmt(fy)}" rx="6.4" ry="8" fill="none" '
                  f'stroke="{P["rice"]}" stroke-width="1.8"/>')


def beads(colour, r=10):
    def draw(s, cx, top):
        for bx, by in [(-30, 8), (-14, 2), (2, 0), (18, 2), (32, 8), (-22, -6), (-4, -10), (12, -8), (26, -2)]:
            s.add(f'<circle cx="{fmt(cx + bx)}" cy="{fmt(top + by + 4)}" r="{r}" fill="{colour}" '
                  f'stroke="{P["outline"]}" stroke-width="2.5"/>')
            s.add(f'<circle cx="{fmt(cx + bx - 3)}" cy="{fmt(top + by + 1)}" r="3" fill="#fff" opacity="0.8"/>')
    return draw


def uni_heap(s, cx, top):
    """Sea-urchin lobes: soft orange tongues side by side."""
    for dx in (-26, -9, 9, 26):
        s.shaded(ellipse(cx + dx, top + 2, 11, 16), P["gold"], P["orange"], drop=0.25, light=0.4,
                 line=LINE_UI * 0.8, light_box=(cx + dx - 11, top - 14, 22, 32))


def negitoro_heap(s, cx, top):
    """Minced tuna heaped high, with green onion rings."""
    d = (f"M{fmt(cx - 40)} {fmt(top + 10)} Q{fmt(cx - 30)} {fmt(top - 24)} {fmt(cx)} {fmt(top - 22)} "
         f"Q{fmt(cx + 30)} {fmt(top - 24)} {fmt(cx + 40)} {fmt(top + 10)} Z")
    s.shaded(path(d), P["heart_light"], P["tuna"], drop=0.25, light=0.35, line=LINE_UI,
             light_box=(cx - 40, top - 24, 80, 34))
    for dx, dy in ((-18, -8), (4, -14), (20, -4), (-4, -2)):
        s.add(f'<circle cx="{fmt(cx + dx)}" cy="{fmt(top + dy)}" r="5" fill="none" stroke="{P["leaf"]}" '
              f'stroke-width="3.5"/>')


def roll(pose, filling, ring=None, big=False):
    """A maki roll standing on end: the nori wall facing us, the rice ring and the filling on top."""
    s = Svg(150, 150)
    cx, lift = 75, (0 if pose == 1 else 6)
    w = 100 if big else 84
    s.add(drop_shadow(cx, FEET_Y, w / 2, 7, 0.2))
    feet(s, cx, spread=24 if big else 20, lift=lift)
    arm(s, cx - w / 2 - 2, 104 - lift, 25, P["rice"])
    if pose == 1:
        arm(s, cx + w / 2 + 2, 104 - lift, -25, P["rice"])
    else:
        arm(s, cx + w / 2 + 4, 66 - lift, 40, P["rice"])
    top = 48 - lift
    s.shaded(rrect(cx - w / 2, top, w, 136 - top - lift, 22), P["nori_light"], P["nori"], drop=0.14, light=0.25,
             line=LINE_UI, light_box=(cx - w / 2, top, w, 136 - top))
    s.add(f'<ellipse cx="{fmt(cx)}" cy="{fmt(top + 4)}" rx="{fmt(w / 2 - 2)}" ry="12" fill="{P["rice"]}" '
          f'stroke="{P["outline"]}" stroke-width="3"/>')
    for i, colour in enumerate(filling):
        # Fillings side by side in the ring's middle.
        n = len(filling)
        dx = (i - (n - 1) / 2) * 14
        s.add(f'<ellipse cx="{fmt(cx + dx)}" cy="{fmt(top + 4)}" rx="{7 if n > 1 else 14}" ry="{5 if n > 1 else 6}" '
              f'fill="{colour}" stroke="{P["outline"]}" stroke-width="1.8"/>')
    nori_face(s, cx, 96 - lift, mood_of(pose))
    return s


def inari_rest():
    """014, picture 01: the inari pouch at rest."""
    s = Svg(150, 150)
    cx = 75
    s.add(drop_shadow(cx, FEET_Y, 46, 7, 0.2))
    feet(s, cx)
    arm(s, cx - 50, 110, 25, P["soy_light"])
    arm(s, cx + 50, 110, -25, P["soy_light"])
    pouch = (f"M{fmt(cx - 48)} 130 Q{fmt(cx - 56)} 74 {fmt(cx - 34)} 52 Q{fmt(cx)} 38 {fmt(cx + 34)} 52 "
             f"Q{fmt(cx + 56)} 74 {fmt(cx + 48)} 130 Q{fmt(cx)} 142 {fmt(cx - 48)} 130 Z")
    s.shaded(path(pouch), P["soy_light"], P["soy"], drop=0.14, light=0.35, line=LINE_UI,
             light_box=(cx - 56, 38, 112, 104))
    s.add(f'<ellipse cx="{fmt(cx)}" cy="54" rx="30" ry="9" fill="{P["rice"]}" stroke="{P["outline"]}" stroke-width="3"/>')
    for dx in (-16, 0, 16):
        s.add(f'<ellipse cx="{fmt(cx + dx)}" cy="53" rx="2.6" ry="1.6" fill="{P["wood_dark"]}"/>')
    s.add(face(cx, 96, 1.25, "smile"))
    return s


def vessel(pose, body, lid=None, extra=None):
    """Tableware with a face: `body` (s, cx, lift) draws the vessel, `lid` what sits on it, `extra`
    handles or a spout."""
    s = Svg(150, 150)
    cx, lift = 75, (0 if pose == 1 else 6)
    s.add(drop_shadow(cx, FEET_Y, 46, 7, 0.2))
    feet(s, cx, lift=lift)
    if extra:
        extra(s, cx, lift)
    fy = body(s, cx, lift)
    if lid:
        lid(s, cx, lift)
    s.add(face(cx, fy, 1.2, mood_of(pose)))
    if pose == 2:
        arm(s, cx + 50, 80 - lift, 40, P["rice"])
    return s


def teapot_body(s, cx, lift):
    s.shaded(ellipse(cx, 100 - lift, 46, 38), P["wasabi_light"], P["wasabi_shade"], drop=0.16, light=0.4,
             line=LINE_UI, light_box=(cx - 46, 62 - lift, 92, 76))
    return 104 - lift


def teapot_lid(s, cx, lift):
    s.shaded(ellipse(cx, 64 - lift, 26, 8), P["wasabi"], P["wasabi_shade"], drop=0.3, light=0.3, line=LINE_UI * 0.9,
             light_box=(cx - 26, 56 - lift, 52, 16))
    s.add(f'<circle cx="{fmt(cx)}" cy="{fmt(54 - lift)}" r="6" fill="{P["wasabi_shade"]}" stroke="{P["outline"]}" '
          f'stroke-width="2.5"/>')


def teapot_spout(s, cx, lift):
    d = f"M{fmt(cx - 36)} {fmt(96 - lift)} L{fmt(cx - 66)} {fmt(74 - lift)} L{fmt(cx - 58)} {fmt(68 - lift)} L{fmt(cx - 30)} {fmt(84 - lift)} Z"
    s.shaded(path(d), P["wasabi"], P["wasabi_shade"], drop=0.2, light=0.2, line=LINE_UI * 0.9,
             light_box=(cx - 66, 68 - lift, 36, 28))
    # A bamboo handle arching over the lid.
    s.add(f'<path d="M{fmt(cx - 30)} {fmt(72 - lift)} Q{fmt(cx)} {fmt(22 - lift)} {fmt(cx + 30)} {fmt(72 - lift)}" '
          f'fill="none" stroke="{P["wood_dark"]}" stroke-width="6" stroke-linecap="round"/>')


def soy_dish_body(s, cx, lift):
    s.shaded(ellipse(cx, 112 - lift, 56, 24), P["plate"], P["plate_shade"], drop=0.2, light=0.5, line=LINE_UI,
             light_box=(cx - 56, 88 - lift, 112, 48))
    s.add(f'<ellipse cx="{fmt(cx)}" cy="{fmt(106 - lift)}" rx="42" ry="13" fill="{P["soy"]}" '
          f'stroke="{P["outline"]}" stroke-width="2.5"/>')
    s.add(f'<ellipse cx="{fmt(cx - 16)}" cy="{fmt(102 - lift)}" rx="10" ry="3" fill="#fff" opacity="0.45"/>')
    # An indigo fish painted on the rim.
    s.add(f'<path d="M{fmt(cx + 30)} {fmt(124 - lift)} q8 -6 14 0 q-6 6 -14 0 l-6 -4 v8 z" fill="{P["indigo_light"]}"/>')
    return 80 - lift


def soy_dish_head(s, cx, lift):
    # The dish holds a round soy drop that carries the face.
    s.shaded(ellipse(cx, 80 - lift, 30, 28), P["soy_light"], P["soy"], drop=0.16, light=0.45, line=LINE_UI,
             light_box=(cx - 30, 52 - lift, 60, 56))


def soy_dish(pose):
    """029: a little soy dish carrying a round soy drop."""
    def body(s, cx, lift):
        soy_dish_body(s, cx, lift)
        soy_dish_head(s, cx, lift)
        return 80 - lift
    return vessel(pose, body)


def bowl_body(colour, shade, soup, fy=112):
    def body(s, cx, lift):
        s.add(f'<ellipse cx="{fmt(cx)}" cy="{fmt(64 - lift)}" rx="50" ry="12" fill="{soup}" stroke="{P["outline"]}" '
              f'stroke-width="3"/>')
        d = (f"M{fmt(cx - 52)} {fmt(66 - lift)} Q{fmt(cx - 50)} {fmt(136 - lift)} {fmt(cx)} {fmt(136 - lift)} "
             f"Q{fmt(cx + 50)} {fmt(136 - lift)} {fmt(cx + 52)} {fmt(66 - lift)} Q{fmt(cx)} {fmt(80 - lift)} "
             f"{fmt(cx - 52)} {fmt(66 - lift)} Z")
        s.shaded(path(d), colour, shade, drop=0.14, light=0.35, line=LINE_UI, light_box=(cx - 52, 66 - lift, 104, 70))
        return fy - 8 - lift
    return body


def miso_top(s, cx, lift):
    # Tofu cubes and a wakame leaf floating in the soup.
    for dx in (-22, 8):
        s.add(f'<rect x="{fmt(cx + dx)}" y="{fmt(58 - lift)}" width="12" height="8" rx="2" fill="{P["rice"]}" '
              f'stroke="{P["outline"]}" stroke-width="1.5"/>')
    s.add(f'<path d="M{fmt(cx + 24)} {fmt(62 - lift)} q8 -8 14 0 q-6 6 -14 0 z" fill="{P["leaf_shade"]}"/>')


def chawan_lid(s, cx, lift):
    s.shaded(ellipse(cx, 62 - lift, 50, 16), P["indigo_light"], P["indigo"], drop=0.25, light=0.4, line=LINE_UI,
             light_box=(cx - 50, 46 - lift, 100, 32))
    s.add(f'<circle cx="{fmt(cx)}" cy="{fmt(46 - lift)}" r="8" fill="{P["indigo"]}" stroke="{P["outline"]}" '
          f'stroke-width="2.5"/>')


def gari(pose):
    """025: pickled ginger, pink slices fanned like petals around a round face."""
    s = Svg(150, 150)
    cx, lift = 75, (0 if pose == 1 else 6)
    s.add(drop_shadow(cx, FEET_Y, 44, 7, 0.2))
    feet(s, cx, lift=lift)
    for angle in (-60, -30, 0, 30, 60):
        s.add(f'<ellipse cx="{fmt(cx)}" cy="{fmt(56 - lift)}" rx="14" ry="26" fill="{P["heart_light"]}" '
              f'stroke="{P["outline"]}" stroke-width="2.5" transform="rotate({angle} {fmt(cx)} {fmt(96 - lift)})"/>')
    s.shaded(ellipse(cx, 100 - lift, 44, 36), P["blush"], P["heart"], drop=0.14, light=0.4, line=LINE_UI,
             light_box=(cx - 44, 64 - lift, 88, 72))
    arm(s, cx - 46, 108 - lift, 25, P["heart_light"])
    if pose == 1:
        arm(s, cx + 46, 108 - lift, -25, P["heart_light"])
    else:
        arm(s, cx + 48, 76 - lift, 40, P["heart_light"])
    s.add(face(cx, 102 - lift, 1.2, mood_of(pose), blush=False))
    return s


def tako_deco(s, cx, top, d):
    dots(P["heart_light"], 4)(s, cx, top, d)


# Each resident's two pictures by pose (1 at rest, 2 happy); the pictures drawn above for the map's
# explanation pages stand for their pose.
RESIDENTS = {
    2: lambda p: tamago() if p == 1 else tamago_happy(),
    3: lambda p: vessel(p, teapot_body, teapot_lid, teapot_spout),
    4: ebi,
    29: soy_dish,
    6: lambda p: roll(p, [P["wasabi"]]),
    7: lambda p: nigiri(p, P["tuna"], P["tuna_shade"],
                        deco=lambda s, cx, top, d: s.add(
                            f'<path d="M{fmt(cx + 20)} {fmt(top - 4)} q12 2 20 10" fill="none" stroke="#fff" '
                            f'stroke-width="4" stroke-linecap="round" opacity="0.7"/>')),
    5: lambda p: nigiri(p, P["salmon"], P["salmon_shade"], deco=stripes("#fff", 4, 0.75)),
    9: lambda p: ikura() if p == 1 else gunkan(2, beads(P["orange"])),
    23: lambda p: nigiri(p, P["purple_light"], P["purple"], deco=tako_deco, band=True),
    11: lambda p: gunkan(p, uni_heap),
    12: lambda p: nigiri(p, P["cream"], P["cream_shade"],
                         deco=stripes(P["wood_light"], 3, 0.6)),
    25: gari,
    14: lambda p: inari_rest() if p == 1 else inari_laugh(),
    10: lambda p: nigiri(p, P["caramel_light"], P["caramel"], deco=glaze, band=True),
    16: lambda p: roll(p, [P["egg"], P["tuna"], P["wasabi"], P["pudding_shade"]], big=True),
    17: lambda p: gunkan(p, negitoro_heap),
    24: lambda p: vessel(p, bowl_body(P["tuna"], P["tuna_shade"], P["caramel_light"]), miso_top),
    26: lambda p: vessel(p, bowl_body(P["plate"], P["plate_shade"], P["egg"]), chawan_lid),
    # The two residents of the data version 1.0.3: a crab-stick nigiri at the harbour and a sweetfish
    # nigiri at the lake.
    27: lambda p: nigiri(p, P["rice"], P["rice_shade"], deco=stripes(P["tuna"], 7, 0.9)),
    32: lambda p: nigiri(p, P["grey_light"], P["grey"], deco=stripes(P["gold_light"], 3, 0.7)),
}


def pictures():
    out = {CHARA.format(1, f): chara_001(f) for f in (1, 2)}
    for chara_id, draw in RESIDENTS.items():
        for pose in (1, 2):
            out[CHARA.format(chara_id, pose)] = draw(pose)
    out[ACTION.format(4, 1)] = ebi_action()
    out[ACTION.format(7, 2)] = maguro_action()
    return out
