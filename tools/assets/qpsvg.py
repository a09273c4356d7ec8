"""Drawing helpers shared by every picture in art/: the palette, the house outline and shading, faces and
labels, all written as SVG text that rsvg-convert turns into PNG.

Pictures are drawn in pixels (one design unit is one pixel). Coordinates are SVG's: y grows downwards.
"""

import json
import math
import os

ART_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "art")

with open(os.path.join(ART_DIR, "palette.json"), encoding="utf-8") as _f:
    P = {k: v for k, v in json.load(_f).items() if not k.startswith("_")}

# Outline widths by picture size (docs/art.md): objects on the board, interface pieces, big artwork.
LINE_BOARD = 4
LINE_UI = 5
LINE_ART = 6

FONT = "MotoyaLMaru"  # the family name fontconfig gives the game's font (fonts-motoya-l-maruberi)


def fmt(v):
    """A number as short SVG text (two decimals at most, no trailing zeros)."""
    if isinstance(v, int):
        return str(v)
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def esc(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


class Svg:
    """One picture: a canvas of w x h pixels collecting SVG elements and their shared definitions."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.parts = []
        self.defs = []
        self._ids = 0

    def uid(self, stem="d"):
        self._ids += 1
        return f"{stem}{self._ids}"

    def add(self, *elements):
        self.parts.extend(elements)
        return self

    def text(self):
        defs = f"<defs>{''.join(self.defs)}</defs>" if self.defs else ""
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}">{defs}{"".join(self.parts)}</svg>\n')

    # Paint servers -------------------------------------------------------------------------------------
    def linear(self, stops, x1=0, y1=0, x2=0, y2=1):
        gid = self.uid("g")
        s = "".join(f'<stop offset="{fmt(o)}" stop-color="{c}"{_op(a)}/>' for o, c, a in _stops(stops))
        self.defs.append(f'<linearGradient id="{gid}" x1="{fmt(x1)}" y1="{fmt(y1)}" x2="{fmt(x2)}" '
                         f'y2="{fmt(y2)}">{s}</linearGradient>')
        return f"url(#{gid})"

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
        gid = self.uid("g")
        s = "".join(f'<stop offset="{fmt(o)}" stop-color="{c}"{_op(a)}/>' for o, c, a in _stops(stops))
        focus = f' fx="{fmt(fx)}" fy="{fmt(fy)}"' if fx is not None else ""
        self.defs.append(f'<radialGradient id="{gid}" cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}"{focus}>'
                         f"{s}</radialGradient>")
        return f"url(#{gid})"

    def clip(self, shape_elements):
        cid = self.uid("c")
        self.defs.append(f'<clipPath id="{cid}">{shape_elements}</clipPath>')
        return f"url(#{cid})"

    # The house style: flat colour, a darker band below, a soft highlight above, one outline -----------
    def shaded(self, shape, fill, shade, line=LINE_BOARD, drop=0.18, light=0.55, outline=None,
               highlight=True, light_box=None):
        """Draws `shape` (a function giving an SVG element for a fill/stroke attribute text) in the house
        style. `drop` is the shade band's depth as a share of the shape's height (from `light_box`
        (x, y, w, h), which also places the highlight)."""
        outline = outline or P["outline"]
        bx, by, bw, bh = light_box
        c = self.clip(shape(""))
        out = [shape(f'fill="{shade}"')]
        out.append(f'<g clip-path="{c}"><g transform="translate(0 {fmt(-bh * drop)})">{shape(f"fill={q(fill)}")}'
                   f"</g></g>")
        if highlight:
            out.append(f'<g clip-path="{c}"><ellipse cx="{fmt(bx + bw * 0.32)}" cy="{fmt(by + bh * 0.22)}" '
                       f'rx="{fmt(bw * 0.2)}" ry="{fmt(bh * 0.11)}" fill="#fff" opacity="{fmt(light)}" '
                       f'transform="rotate(-20 {fmt(bx + bw * 0.32)} {fmt(by + bh * 0.22)})"/></g>')
        if line:
            out.append(shape(f'fill="none" stroke="{outline}" stroke-width="{fmt(line)}" '
                             f'stroke-linejoin="round" stroke-linecap="round"'))
        self.add(*out)
        return self


def q(v):
    return f'"{v}"'


def _op(a):
    return "" if a is None else f' stop-opacity="{fmt(a)}"'


def _stops(stops):
    for s in stops:
        if len(s) == 2:
            yield s[0], s[1], None
        else:
            yield s


# Shapes as functions of an attribute text, for Svg.shaded -------------------------------------------------
def ellipse(cx, cy, rx, ry):
    return lambda a: f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx)}" ry="{fmt(ry)}" {a}/>'


def rrect(x, y, w, h, r):
    return lambda a: (f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}" rx="{fmt(r)}" '
                      f'ry="{fmt(r)}" {a}/>')


def path(d):
    return lambda a: f'<path d="{d}" {a}/>'


def polygon_path(points, close=True):
    d = "M" + " L".join(f"{fmt(x)} {fmt(y)}" for x, y in points)
    return d + (" Z" if close else "")


def smooth_blob(cx, cy, radii, rot=0.0):
    """A closed smooth path through points at the given radii around (cx, cy), evenly spaced in angle:
    soft irregular shapes (puddles, wasabi mounds, clouds)."""
    n = len(radii)
    pts = []
    for i, r in enumerate(radii):
        a = rot + 2 * math.pi * i / n
        rx, ry = (r, r) if not isinstance(r, tuple) else r
        pts.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    # Catmull-Rom through the points as cubic Beziers.
    d = f"M{fmt(pts[0][0])} {fmt(pts[0][1])}"
    for i in range(n):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += f" C{fmt(c1[0])} {fmt(c1[1])} {fmt(c2[0])} {fmt(c2[1])} {fmt(p2[0])} {fmt(p2[1])}"
    return d + " Z"


def star_path(cx, cy, r_out, r_in, points=5, rot=-90.0, round_k=0.0):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + 180.0 * i / points)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon_path(pts)


def heart_path(cx, cy, s):
    """A heart about 2s wide and 1.8s high centred at (cx, cy)."""
    top = cy - s * 0.45
    return (f"M{fmt(cx)} {fmt(cy + s * 0.85)} C{fmt(cx - s * 0.3)} {fmt(cy + s * 0.55)} {fmt(cx - s)} "
            f"{fmt(cy + s * 0.15)} {fmt(cx - s)} {fmt(top + s * 0.1)} C{fmt(cx - s)} {fmt(top - s * 0.45)} "
            f"{fmt(cx - s * 0.2)} {fmt(top - s * 0.5)} {fmt(cx)} {fmt(top + s * 0.05)} C{fmt(cx + s * 0.2)} "
            f"{fmt(top - s * 0.5)} {fmt(cx + s)} {fmt(top - s * 0.45)} {fmt(cx + s)} {fmt(top + s * 0.1)} "
            f"C{fmt(cx + s)} {fmt(cy + s * 0.15)} {fmt(cx + s * 0.3)} {fmt(cy + s * 0.55)} {fmt(cx)} "
            f"{fmt(cy + s * 0.85)} Z")


# Small pieces ----------------------------------------------------------------------------------------------
def drop_shadow(cx, cy, rx, ry, opacity=0.18):
    return f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx)}" ry="{fmt(ry)}" fill="#000" opacity="{fmt(opacity)}"/>'


def face(cx, cy, s=1.0, mood="smile", look=(0.0, 0.0), blush=True):
    """Two oval eyes with a glint, pink cheeks and a small mouth, `s` = 1 for a face on a board object.
    mood: smile, open (open happy mouth), closed (happy closed eyes), sleepy, worried, none (eyes only)."""
    ex, ey = 12 * s, 0
    lx, ly = look[0] * 3 * s, look[1] * 3 * s
    o = []
    if blush:
        for side in (-1, 1):
            o.append(f'<ellipse cx="{fmt(cx + side * 19 * s + lx)}" cy="{fmt(cy + 8 * s + ly)}" rx="{fmt(6 * s)}" '
                     f'ry="{fmt(3.6 * s)}" fill="{P["blush"]}" opacity="0.75"/>')
    for side in (-1, 1):
        x, y = cx + side * ex + lx, cy + ey + ly
        if mood in ("closed",):
            o.append(f'<path d="M{fmt(x - 5 * s)} {fmt(y + 1 * s)} Q{fmt(x)} {fmt(y - 5 * s)} {fmt(x + 5 * s)} '
                     f'{fmt(y + 1 * s)}" fill="none" stroke="{P["ink"]}" stroke-width="{fmt(2.6 * s)}" '
                     f'stroke-linecap="round"/>')
        elif mood == "sleepy":
            o.append(f'<path d="M{fmt(x - 5 * s)} {fmt(y)} Q{fmt(x)} {fmt(y + 4 * s)} {fmt(x + 5 * s)} {fmt(y)}" '
                     f'fill="none" stroke="{P["ink"]}" stroke-width="{fmt(2.6 * s)}" stroke-linecap="round"/>')
        else:
            o.append(f'<ellipse cx="{fmt(x)}" cy="{fmt(y)}" rx="{fmt(4.2 * s)}" ry="{fmt(5.6 * s)}" fill="{P["ink"]}"/>')
            o.append(f'<circle cx="{fmt(x - 1.4 * s)}" cy="{fmt(y - 2.2 * s)}" r="{fmt(1.7 * s)}" fill="#fff"/>')
    mx, my = cx + lx, cy + 7 * s + ly
    if mood in ("smile", "closed", "sleepy"):
        o.append(f'<path d="M{fmt(mx - 4 * s)} {fmt(my)} Q{fmt(mx)} {fmt(my + 4 * s)} {fmt(mx + 4 * s)} {fmt(my)}" '
                 f'fill="none" stroke="{P["ink"]}" stroke-width="{fmt(2.4 * s)}" stroke-linecap="round"/>')
    elif mood == "open":
        o.append(f'<path d="M{fmt(mx - 5 * s)} {fmt(my - 1 * s)} Q{fmt(mx)} {fmt(my + 8 * s)} {fmt(mx + 5 * s)} '
                 f'{fmt(my - 1 * s)} Z" fill="{P["tuna_shade"]}" stroke="{P["ink"]}" stroke-width="{fmt(2 * s)}" '
                 f'stroke-linejoin="round"/>')
    elif mood == "worried":
        o.append(f'<path d="M{fmt(mx - 4 * s)} {fmt(my + 2 * s)} Q{fmt(mx)} {fmt(my - 2 * s)} {fmt(mx + 4 * s)} '
                 f'{fmt(my + 2 * s)}" fill="none" stroke="{P["ink"]}" stroke-width="{fmt(2.4 * s)}" '
                 f'stroke-linecap="round"/>')
    return "".join(o)


def label(x, y, text, size, fill, stroke=None, stroke_w=0, anchor="middle", weight="normal", opacity=None,
          letter=0.0):
    """A line of text in the game's font with its visual centre at (x, y); an optional outline drawn
    behind the letters."""
    base = y + size * 0.36
    st = (f' stroke="{stroke}" stroke-width="{fmt(stroke_w)}" stroke-linejoin="round" paint-order="stroke"'
          if stroke else "")
    op = f' opacity="{fmt(opacity)}"' if opacity is not None else ""
    ls = f' letter-spacing="{fmt(letter)}"' if letter else ""
    return (f'<text x="{fmt(x)}" y="{fmt(base)}" font-family="{FONT}" font-size="{fmt(size)}" '
            f'font-weight="{weight}" text-anchor="{anchor}" fill="{fill}"{st}{op}{ls}>{esc(text)}</text>')


def sparkle_path(cx, cy, r, k=0.28):
    """A four-pointed twinkle."""
    pts = []
    for i in range(8):
        a = math.radians(-90 + 45 * i)
        rr = r if i % 2 == 0 else r * k
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    d = f"M{fmt(pts[0][0])} {fmt(pts[0][1])}"
    for i in range(1, 9):
        p = pts[i % 8]
        d += f" Q{fmt(cx)} {fmt(cy)} {fmt(p[0])} {fmt(p[1])}" if i % 2 == 1 else f" L{fmt(p[0])} {fmt(p[1])}"
    return d + " Z"


# Interface pieces -----------------------------------------------------------------------------------------
def button_body(s, x, y, w, h, colour, r=None, lip=8, line=LINE_UI):
    """A rounded push button in `colour` (a palette stem with _light and _shade variants): the face sits on
    a darker lip so it reads as pressable. (x, y, w, h) is the whole button including the lip."""
    r = min(h / 2, 24) if r is None else r
    base, light, shade = P[colour], P[colour + "_light"], P[colour + "_shade"]
    s.add(f'<rect x="{fmt(x)}" y="{fmt(y + lip)}" width="{fmt(w)}" height="{fmt(h - lip)}" rx="{fmt(r)}" '
          f'fill="{shade}" stroke="{P["outline"]}" stroke-width="{fmt(line)}"/>')
    face_h = h - lip
    s.add(f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(face_h)}" rx="{fmt(r)}" '
          f'fill="{s.linear([(0, light), (0.55, base)])}" stroke="{P["outline"]}" stroke-width="{fmt(line)}"/>')
    s.add(f'<rect x="{fmt(x + r * 0.6)}" y="{fmt(y + 6)}" width="{fmt(w - r * 1.2)}" height="{fmt(face_h * 0.22)}" '
          f'rx="{fmt(face_h * 0.11)}" fill="#fff" opacity="0.35"/>')
    return y + face_h / 2  # the face's centre line, for its label


def round_button(s, cx, cy, r, colour, lip=7, line=LINE_UI):
    """A round push button; returns the centre of its face."""
    base, light, shade = P[colour], P[colour + "_light"], P[colour + "_shade"]
    s.add(f'<circle cx="{fmt(cx)}" cy="{fmt(cy + lip)}" r="{fmt(r)}" fill="{shade}" stroke="{P["outline"]}" '
          f'stroke-width="{fmt(line)}"/>')
    s.add(f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" fill="{s.radial([(0, light), (1, base)], 0.4, 0.3, 0.8)}" '
          f'stroke="{P["outline"]}" stroke-width="{fmt(line)}"/>')
    s.add(f'<ellipse cx="{fmt(cx - r * 0.25)}" cy="{fmt(cy - r * 0.55)}" rx="{fmt(r * 0.45)}" ry="{fmt(r * 0.2)}" '
          f'fill="#fff" opacity="0.4"/>')
    return cx, cy


def button_label(x, y, text, size, colour="white", outline=None, stroke=None):
    """White text with a dark outline in the button's own shade: the one way labels sit on buttons."""
    return label(x, y, text, size, P[colour] if colour in P else colour, stroke=outline or P["outline"],
                 stroke_w=stroke or max(4, size * 0.22))


def panel(s, x, y, w, h, r=28, fill=None, rim=None, line=LINE_UI):
    """A dialog panel: a cream board in a wooden rim with a soft drop shadow."""
    fill = fill or P["cream"]
    rim = rim or P["wood"]
    s.add(f'<rect x="{fmt(x + 4)}" y="{fmt(y + 8)}" width="{fmt(w - 4)}" height="{fmt(h - 8)}" rx="{fmt(r)}" '
          f'fill="#000" opacity="0.18"/>')
    s.add(f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w - 4)}" height="{fmt(h - 8)}" rx="{fmt(r)}" fill="{rim}" '
          f'stroke="{P["outline"]}" stroke-width="{fmt(line)}"/>')
    inset = 12
    s.add(f'<rect x="{fmt(x + inset)}" y="{fmt(y + inset)}" width="{fmt(w - 4 - 2 * inset)}" '
          f'height="{fmt(h - 8 - 2 * inset)}" rx="{fmt(r - 8)}" fill="{fill}" stroke="{P["wood_shade"]}" '
          f'stroke-width="3"/>')
