"""The first-run tutorial area: the meadow in front of the sushi shop, the shop's gate (drawn over the
character, who walks out through it), the stage square with its 0, 1 and 2 star pictures, and the small
picture of an area that the area explanation shows. Placement (design units, y up, centre x 375):
square at y 400, the character at 508 (on the square's far rim), the gate at (630, 466).
"""

from qpsvg import (LINE_UI, P, Svg, drop_shadow, fmt, label, smooth_blob, sparkle_path, star_path)

W, H = 750, 1334


def meadow(s, w, h, path_y, scale=1.0):
    s.add(f'<rect width="{w}" height="{h}" fill="{s.linear([(0, P["sky"]), (0.35, P["sky_light"]), (0.36, P["leaf"]), (1, P["leaf_shade"])])}"/>')
    hill = f"M0 {fmt(h * 0.37)} Q{fmt(w * 0.25)} {fmt(h * 0.30)} {fmt(w * 0.5)} {fmt(h * 0.36)} T{w} {fmt(h * 0.34)} L{w} {h} L0 {h} Z"
    s.add(f'<path d="{hill}" fill="{P["wasabi"]}"/>')
    s.add(f'<path d="{hill}" transform="translate(0 {fmt(h * 0.06)})" fill="{P["leaf"]}"/>')
    # The path the character walks along.
    pw = 120 * scale
    d = f"M-20 {fmt(path_y + 30 * scale)} Q{fmt(w * 0.3)} {fmt(path_y - 30 * scale)} {fmt(w * 0.55)} {fmt(path_y)} T{w + 20} {fmt(path_y - 10 * scale)}"
    s.add(f'<path d="{d}" fill="none" stroke="{P["wood_shade"]}" stroke-width="{fmt(pw + 10)}" stroke-linecap="round"/>'
          f'<path d="{d}" fill="none" stroke="{P["wood_light"]}" stroke-width="{fmt(pw)}" stroke-linecap="round"/>')
    for i in range(18):  # flowers
        x = (i * 173) % w
        y = h * 0.45 + ((i * 97) % int(h * 0.5))
        if abs(y - path_y) < pw * 0.9:
            continue
        c = (P["blush"], "#fff", P["gold_light"])[i % 3]
        s.add(f'<path d="{sparkle_path(x, y, 9 * scale, 0.55)}" fill="{c}" stroke="{P["leaf_shade"]}" stroke-width="2"/>')


def background():
    s = Svg(W, H)
    meadow(s, W, H, H - 430)
    # The sushi shop behind the gate.
    s.add(f'<rect x="520" y="{H - 760}" width="260" height="330" fill="{P["wall"]}" stroke="{P["outline"]}" stroke-width="{LINE_UI}"/>')
    roof = f"M480 {H - 740} L650 {H - 860} L800 {H - 740} Z"
    s.add(f'<path d="{roof}" fill="{P["noren_shade"]}" stroke="{P["outline"]}" stroke-width="{LINE_UI}" stroke-linejoin="round"/>')
    s.add(f'<rect x="545" y="{H - 720}" width="70" height="60" rx="6" fill="{P["sky_light"]}" stroke="{P["outline"]}" stroke-width="4"/>')
    # Trees at the left.
    for x, y, r in ((70, H - 800, 70), (190, H - 770, 50)):
        s.add(f'<rect x="{x - 10}" y="{y}" width="20" height="{r + 40}" fill="{P["wood_dark"]}"/>')
        s.add(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{P["leaf"]}" stroke="{P["outline"]}" stroke-width="4"/>')
    for cx, cy in ((140, 140), (520, 230)):
        blobs = "".join(f'<circle cx="{cx + dx}" cy="{cy + dy}" r="{r}"/>' for dx, dy, r in ((-36, 6, 28), (0, -8, 40), (38, 6, 28)))
        s.add(f'<g fill="#fff" opacity="0.9">{blobs}</g>')
    return s


def gate():
    """The shop entrance: posts, a little roof and the noren curtain the character walks through."""
    s = Svg(240, 340)
    s.add(f'<rect x="18" y="40" width="22" height="296" fill="{P["wood_dark"]}" stroke="{P["outline"]}" stroke-width="4"/>')
    s.add(f'<rect x="200" y="40" width="22" height="296" fill="{P["wood_dark"]}" stroke="{P["outline"]}" stroke-width="4"/>')
    s.add(f'<path d="M2 44 L120 4 L238 44 L228 60 L12 60 Z" fill="{P["noren_shade"]}" stroke="{P["outline"]}" '
          f'stroke-width="{LINE_UI}" stroke-linejoin="round"/>')
    s.add(f'<rect x="14" y="60" width="212" height="14" fill="{P["wood"]}" stroke="{P["outline"]}" stroke-width="4"/>')
    for i in range(3):  # three curtain panels
        x = 32 + i * 60
        s.add(f'<path d="M{x} 74 L{x + 56} 74 L{x + 56} 190 Q{x + 28} 198 {x} 190 Z" fill="{P["noren"]}" '
              f'stroke="{P["outline"]}" stroke-width="4" stroke-linejoin="round"/>')
    s.add(label(120, 128, "すし", 44, "#fff", stroke=P["noren_shade"], stroke_w=6, letter=30))
    return s


def area_square(stars):
    s = Svg(140, 110)
    s.add(drop_shadow(70, 84, 60, 16, 0.2))
    s.shaded(lambda a: f'<ellipse cx="70" cy="62" rx="62" ry="36" {a}/>', P["wood"], P["wood_shade"], line=LINE_UI,
             drop=0.25, light_box=(8, 26, 124, 72))
    s.add(f'<ellipse cx="70" cy="56" rx="46" ry="24" fill="{P["wood_light"]}" stroke="{P["wood_shade"]}" stroke-width="3"/>')
    for i, x in enumerate((48, 92)):
        got = i < stars
        s.add(f'<path d="{star_path(x, 44, 19, 9)}" fill="{P["gold"] if got else P["wood_shade"]}" '
              f'stroke="{P["outline"] if got else P["wood_dark"]}" stroke-width="3.5" stroke-linejoin="round"/>')
    # No text of its own: the map writes each square's stage number over it.
    return s


def area_short():
    """A small area map: a meadow with a winding row of stage squares and a cloud lock."""
    s = Svg(1000, 620)
    meadow(s, 1000, 620, 420, 0.8)
    for i, (x, y) in enumerate(((120, 440), (300, 390), (480, 420), (660, 370), (840, 330))):
        stars = (2, 2, 1, 0, 0)[i]
        s.add(drop_shadow(x, y + 24, 54, 14, 0.2))
        s.add(f'<ellipse cx="{x}" cy="{y}" rx="56" ry="32" fill="{P["wood"]}" stroke="{P["outline"]}" stroke-width="5"/>')
        for k in range(2):
            s.add(f'<path d="{star_path(x - 18 + 36 * k, y - 6, 15, 7)}" fill="{P["gold"] if k < stars else P["wood_shade"]}" '
                  f'stroke="{P["outline"]}" stroke-width="3"/>')
    cloud = smooth_blob(860, 200, [90, 70, 95, 75, 100, 80, 92, 70], rot=0.2)
    s.add(f'<path d="{cloud}" fill="#fff" stroke="{P["grey"]}" stroke-width="6"/>')
    return s


def sheets():
    return {"image/area/stage/area_square.plist": [(f"area_square_{i + 1:02d}.png", area_square(i)) for i in range(3)]}


def pictures():
    return {
        "image/tutorial_area/area_00_bg_01.png": background(),
        "image/tutorial_area/area_00_gate_01.png": gate(),
        "image/common/tutorial/area_bg_short.png": area_short(),
    }
