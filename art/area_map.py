"""The three area maps seen from above, the clouds over their closed parts and the padlock.

Each map is 3840 x 2048 points, cut into 3 columns of 4 tiles of 1280 x 512 (the area rows in
content/ say bg_column_count 3, bg_row_count 4); tile 01 is the top of the first column, 02 to 04 below
it, 05 the top of the second column, and so on. The road winds through the stage squares of the layout table in
src/area/AreaLocationTable.cpp (read here, so road and squares always agree); field coordinates run from
the map's bottom-left corner, y up. Moods after the area names: area 1 the sushi counter (a warm wooden
counter top with plates, tea cups, soy dishes and ginger; the road is its conveyor belt), area 2 the tuna
harbour (a sunny beach with the sea, a jetty, boats, crates and palms), area 3 a quiet lakeside at dusk
with lanterns and fireflies.

Clouds (sheet image/area/lock/area_cloud.plist, frames area_cloud_01..06) are 220 to 320 points wide and
lie 150 to 250 apart, shown at 60 to 90 % opacity, so they overlap into one bank. The padlock is drawn
centred on its node; its star counter sits 75 below the centre and the "!" mark at (60, 50).
"""

import math
import os
import random
import re

from qpsvg import LINE_UI, P, Svg, drop_shadow, fmt, smooth_blob, star_path

MAP_W, MAP_H = 3840, 2048
TILE_W, TILE_H = 1280, 512
COLS, ROWS = MAP_W // TILE_W, MAP_H // TILE_H

LAYOUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "area", "AreaLocationTable.cpp")


def stage_positions():
    """{area id: [(x, y) of stages 1..30]} from the layout table."""
    text = open(LAYOUT, encoding="utf-8").read()
    out = {}
    for m in re.finditer(r"// ---- area (\d+)(.*?)// stages 1 to 30\s*\{(.*?)\}\s*\}", text, re.S):
        pts = [(int(x), int(y)) for x, y in re.findall(r"\{(-?\d+),\s*(-?\d+)\}", m.group(3))]
        out[int(m.group(1))] = pts
    if sorted(out) != [1, 2, 3] or any(len(v) != 30 for v in out.values()):
        raise SystemExit(f"area_map: could not read 30 stage positions for areas 1 to 3 from {LAYOUT}")
    return out


def character_homes():
    """{area id: [(x, y) of each character's home]}: scenery keeps off them as it keeps off the road."""
    text = open(LAYOUT, encoding="utf-8").read()
    out = {}
    for m in re.finditer(r"// ---- area (\d+)\s*\{\d+,\s*// character homes(.*?)// locks", text, re.S):
        out[int(m.group(1))] = [(int(x), int(y)) for x, y in re.findall(r"\{\d+, \{(-?\d+), (-?\d+)\}\}", m.group(2))]
    if sorted(out) != [1, 2, 3]:
        raise SystemExit(f"area_map: could not read the character homes of areas 1 to 3 from {LAYOUT}")
    return out


def svg_pt(p):
    return p[0], MAP_H - p[1]


def road_path(points):
    """A smooth curve through the squares (Catmull-Rom as cubic Beziers), starting off the left edge."""
    pts = [svg_pt(p) for p in points]
    first = pts[0]
    pts = [(first[0] - 400, first[1] + 60)] + pts
    d = f"M{fmt(pts[0][0])} {fmt(pts[0][1])}"
    for i in range(len(pts) - 1):
        p0, p1, p2 = pts[max(i - 1, 0)], pts[i], pts[i + 1]
        p3 = pts[min(i + 2, len(pts) - 1)]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += f" C{fmt(c1[0])} {fmt(c1[1])} {fmt(c2[0])} {fmt(c2[1])} {fmt(p2[0])} {fmt(p2[1])}"
    return d


def road_samples(points, step=40):
    pts = [svg_pt(p) for p in points]
    out = []
    for a, b in zip(pts, pts[1:]):
        n = max(1, int(math.dist(a, b) / step))
        out += [(a[0] + (b[0] - a[0]) * t / n, a[1] + (b[1] - a[1]) * t / n) for t in range(n)]
    return out + pts[-1:]


def scatter(rng, count, keep_off, gap, margin=40, box=(0, 0, MAP_W, MAP_H)):
    """Deterministic places at least `gap` from every point of `keep_off` and from each other."""
    out = []
    tries = 0
    while len(out) < count and tries < count * 60:
        tries += 1
        x = rng.uniform(box[0] + margin, box[2] - margin)
        y = rng.uniform(box[1] + margin, box[3] - margin)
        if any((x - px) ** 2 + (y - py) ** 2 < gap * gap for px, py in keep_off):
            continue
        if any((x - px) ** 2 + (y - py) ** 2 < (gap * 0.7) ** 2 for px, py, _ in out):
            continue
        out.append((x, y, rng.random()))
    return out


# Scenery pieces (SVG coordinates, y down) ------------------------------------------------------------------
def tree(x, y, r, leaf, leaf_shade, trunk):
    """A round tree: a trunk under a canopy of three overlapping balls with one outline round them all."""
    balls = ((x - r * 0.45, y - r * 0.2, r * 0.62), (x + r * 0.45, y - r * 0.2, r * 0.62), (x, y - r * 0.62, r * 0.7))
    circles = "".join(f'<circle cx="{fmt(bx)}" cy="{fmt(by)}" r="{fmt(br)}"/>' for bx, by, br in balls)
    return (drop_shadow(x + r * 0.2, y + r * 0.95, r * 0.8, r * 0.28)
            + f'<rect x="{fmt(x - r * 0.16)}" y="{fmt(y)}" width="{fmt(r * 0.32)}" height="{fmt(r * 0.9)}" rx="{fmt(r * 0.1)}" '
              f'fill="{trunk}" stroke="{P["outline"]}" stroke-width="4"/>'
            + f'<g fill="none" stroke="{P["outline"]}" stroke-width="8">{circles}</g>'
            + f'<g fill="{leaf}">{circles}</g>'
            + f'<path d="M{fmt(x - r * 0.9)} {fmt(y - r * 0.05)} Q{fmt(x)} {fmt(y + r * 0.5)} {fmt(x + r * 0.9)} '
              f'{fmt(y - r * 0.05)}" fill="none" stroke="{leaf_shade}" stroke-width="{fmt(r * 0.16)}" '
              f'stroke-linecap="round" opacity="0.55"/>'
            + f'<ellipse cx="{fmt(x - r * 0.25)}" cy="{fmt(y - r * 0.85)}" rx="{fmt(r * 0.3)}" ry="{fmt(r * 0.16)}" '
              f'fill="#fff" opacity="0.35"/>')


def bush(x, y, r, fill, shade):
    return (drop_shadow(x, y + r * 0.55, r * 1.2, r * 0.3, 0.15)
            + f'<path d="M{fmt(x - r * 1.2)} {fmt(y + r * 0.5)} Q{fmt(x - r * 1.3)} {fmt(y - r * 0.3)} {fmt(x - r * 0.5)} '
              f'{fmt(y - r * 0.4)} Q{fmt(x)} {fmt(y - r * 1.1)} {fmt(x + r * 0.6)} {fmt(y - r * 0.4)} Q{fmt(x + r * 1.3)} '
              f'{fmt(y - r * 0.3)} {fmt(x + r * 1.2)} {fmt(y + r * 0.5)} Z" fill="{fill}" stroke="{P["outline"]}" '
              f'stroke-width="4" stroke-linejoin="round"/>'
            + f'<path d="M{fmt(x - r * 0.9)} {fmt(y + r * 0.35)} L{fmt(x + r * 0.9)} {fmt(y + r * 0.35)}" '
              f'stroke="{shade}" stroke-width="{fmt(r * 0.2)}" stroke-linecap="round" opacity="0.7"/>')


def pond(x, y, rx, ry, water, water_light, rim):
    radii = [(rx * k, ry * k) for k in (1, 0.94, 1.04, 0.97, 1.02, 0.92, 1.0, 0.96)]
    inner = [(a * 0.86, b * 0.8) for a, b in radii]
    return (f'<path d="{smooth_blob(x, y, radii)}" fill="{rim}" stroke="{P["outline"]}" stroke-width="5"/>'
            f'<path d="{smooth_blob(x, y + ry * 0.04, inner)}" fill="{water}"/>'
            f'<ellipse cx="{fmt(x - rx * 0.3)}" cy="{fmt(y - ry * 0.3)}" rx="{fmt(rx * 0.3)}" ry="{fmt(ry * 0.1)}" '
            f'fill="{water_light}" opacity="0.8"/>'
            f'<ellipse cx="{fmt(x + rx * 0.25)}" cy="{fmt(y + ry * 0.2)}" rx="{fmt(rx * 0.2)}" ry="{fmt(ry * 0.07)}" '
            f'fill="{water_light}" opacity="0.6"/>')


def palm(x, y, r):
    o = [drop_shadow(x + r * 0.5, y + r * 0.1, r * 0.9, r * 0.25, 0.15)]
    trunk = f"M{fmt(x)} {fmt(y)} Q{fmt(x - r * 0.15)} {fmt(y - r * 0.7)} {fmt(x + r * 0.2)} {fmt(y - r * 1.4)}"
    o.append(f'<path d="{trunk}" fill="none" stroke="{P["outline"]}" stroke-width="{fmt(r * 0.22 + 8)}" stroke-linecap="round"/>')
    o.append(f'<path d="{trunk}" fill="none" stroke="{P["caramel_light"]}" stroke-width="{fmt(r * 0.22)}" stroke-linecap="round"/>')
    tx, ty = x + r * 0.2, y - r * 1.4
    for a in (-160, -120, -60, -20, 30, 150):
        ex, ey = tx + r * 0.95 * math.cos(math.radians(a)), ty + r * 0.95 * math.sin(math.radians(a)) + r * 0.25
        mx, my = tx + r * 0.55 * math.cos(math.radians(a - 12)), ty + r * 0.55 * math.sin(math.radians(a - 12)) - r * 0.2
        o.append(f'<path d="M{fmt(tx)} {fmt(ty)} Q{fmt(mx)} {fmt(my)} {fmt(ex)} {fmt(ey)} Q{fmt((tx + ex) / 2)} '
                 f'{fmt((ty + ey) / 2 + r * 0.08)} {fmt(tx)} {fmt(ty)} Z" fill="{P["leaf"]}" stroke="{P["outline"]}" '
                 f'stroke-width="4" stroke-linejoin="round"/>')
    o.append(f'<circle cx="{fmt(tx)}" cy="{fmt(ty + 6)}" r="{fmt(r * 0.1)}" fill="{P["soy_light"]}" stroke="{P["outline"]}" stroke-width="3"/>')
    return "".join(o)


def shell(x, y, r, fill):
    ribs = "".join(f'<path d="M{fmt(x)} {fmt(y + r * 0.5)} L{fmt(x + r * math.cos(math.radians(a)))} '
                   f'{fmt(y + r * 0.5 + r * 1.1 * math.sin(math.radians(a)))}" stroke="{P["outline"]}" stroke-width="2"/>'
                   for a in (-150, -120, -90, -60, -30))
    return (f'<path d="M{fmt(x - r)} {fmt(y + r * 0.3)} Q{fmt(x - r)} {fmt(y - r * 0.8)} {fmt(x)} {fmt(y - r * 0.8)} '
            f'Q{fmt(x + r)} {fmt(y - r * 0.8)} {fmt(x + r)} {fmt(y + r * 0.3)} L{fmt(x)} {fmt(y + r * 0.6)} Z" '
            f'fill="{fill}" stroke="{P["outline"]}" stroke-width="3" stroke-linejoin="round"/>{ribs}')


def starfish(x, y, r, rot):
    return (f'<path d="{star_path(x, y, r, r * 0.45, rot=rot)}" fill="{P["orange"]}" stroke="{P["outline"]}" '
            f'stroke-width="3" stroke-linejoin="round"/>'
            f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="{fmt(r * 0.15)}" fill="{P["orange_light"]}"/>')


def lantern(x, y, r):
    """A stone lantern with a warm light and a soft glow around it."""
    glow = (f'<circle cx="{fmt(x)}" cy="{fmt(y - r * 1.3)}" r="{fmt(r * 2.4)}" fill="{P["gold_light"]}" opacity="0.16"/>'
            f'<circle cx="{fmt(x)}" cy="{fmt(y - r * 1.3)}" r="{fmt(r * 1.5)}" fill="{P["gold_light"]}" opacity="0.22"/>')
    body = (drop_shadow(x, y + 4, r * 0.9, r * 0.25, 0.25)
            + f'<rect x="{fmt(x - r * 0.25)}" y="{fmt(y - r * 0.9)}" width="{fmt(r * 0.5)}" height="{fmt(r * 0.9)}" '
              f'fill="{P["grey"]}" stroke="{P["outline"]}" stroke-width="3"/>'
            + f'<rect x="{fmt(x - r * 0.5)}" y="{fmt(y - r * 1.7)}" width="{fmt(r)}" height="{fmt(r * 0.8)}" rx="6" '
              f'fill="{P["gold"]}" stroke="{P["outline"]}" stroke-width="3"/>'
            + f'<path d="M{fmt(x - r * 0.8)} {fmt(y - r * 1.7)} L{fmt(x)} {fmt(y - r * 2.3)} L{fmt(x + r * 0.8)} '
              f'{fmt(y - r * 1.7)} Z" fill="{P["grey_shade"]}" stroke="{P["outline"]}" stroke-width="3" stroke-linejoin="round"/>')
    return glow + body


# The maps --------------------------------------------------------------------------------------------------
MOODS = {
    1: dict(ground=("wood_light", "wood_light", "wood"), road=("grey_light", "grey_shade"), seed=11),
    2: dict(ground=("sand_light", "sand", "sand_shade"), road=("rice", "sand_shade"), seed=22),
    3: dict(ground=("dusk_grass_light", "dusk_grass", "dusk_grass_shade"), road=("dusk_road", "dusk_road_shade"), seed=33),
}


def ground(s, area):
    light, base, shade = (P[k] for k in MOODS[area]["ground"])
    rng = random.Random(MOODS[area]["seed"])
    s.add(f'<rect width="{MAP_W}" height="{MAP_H}" fill="{base}"/>')
    if area == 1:
        planks(s)
        return
    out = []
    # Soft patches of lighter and darker ground so the wide map never looks flat.
    for i in range(46):
        x, y = rng.uniform(0, MAP_W), rng.uniform(0, MAP_H)
        rx, ry = rng.uniform(140, 320), rng.uniform(70, 160)
        out.append(f'<ellipse cx="{fmt(x)}" cy="{fmt(y)}" rx="{fmt(rx)}" ry="{fmt(ry)}" '
                   f'fill="{light if i % 2 else shade}" opacity="{fmt(0.35 if i % 2 else 0.22)}"/>')
    s.add(*out)


def planks(s):
    """The counter top: long boards with seams and a little grain."""
    rng = random.Random(5)
    out = []
    for y in range(0, MAP_H, 128):
        out.append(f'<path d="M0 {y} L{MAP_W} {y}" stroke="{P["wood_shade"]}" stroke-width="4" opacity="0.8"/>')
        x = rng.uniform(200, 1200)
        while x < MAP_W:  # board ends
            out.append(f'<path d="M{fmt(x)} {y} L{fmt(x)} {y + 128}" stroke="{P["wood_shade"]}" stroke-width="4" opacity="0.8"/>')
            x += rng.uniform(900, 1600)
        for _ in range(5):  # grain
            gx, gy = rng.uniform(0, MAP_W), y + rng.uniform(25, 100)
            length = rng.uniform(160, 420)
            out.append(f'<path d="M{fmt(gx)} {fmt(gy)} q{fmt(length / 2)} {fmt(rng.uniform(-14, 14))} {fmt(length)} 0" '
                       f'fill="none" stroke="{P["wood"]}" stroke-width="5" stroke-linecap="round" opacity="0.55"/>')
    s.add(*out)


def road(s, area, points):
    light, edge = (P[k] for k in MOODS[area]["road"])
    d = road_path(points)
    s.add(f'<path d="{d}" fill="none" stroke="{P["outline"]}" stroke-width="132" stroke-linecap="round" '
          f'stroke-linejoin="round" opacity="0.55"/>',
          f'<path d="{d}" fill="none" stroke="{edge}" stroke-width="122" stroke-linecap="round" stroke-linejoin="round"/>',
          f'<path d="{d}" fill="none" stroke="{light}" stroke-width="100" stroke-linecap="round" stroke-linejoin="round"/>')
    if area == 1:  # the counter's conveyor: slats across the belt
        s.add(f'<path d="{d}" fill="none" stroke="{P["grey"]}" stroke-width="92" stroke-dasharray="4 32"/>')
    else:
        s.add(f'<path d="{d}" fill="none" stroke="#fff" stroke-width="8" stroke-dasharray="2 46" stroke-linecap="round" '
              f'opacity="0.6"/>')


def sushi(x, y, k, topping):
    """A nigiri on a little plate, `k` times the size of the capsule screen's plates."""
    from gacha import sushi_plate
    return (drop_shadow(x + 6 * k, y + 26 * k, 50 * k, 14 * k, 0.15)
            + f'<g transform="translate({fmt(x)} {fmt(y)}) scale({fmt(k)})">{sushi_plate(0, 0, topping)}</g>')


def tea_cup(x, y, r):
    return (drop_shadow(x + r * 0.2, y + r * 1.05, r * 1.1, r * 0.3, 0.18)
            + f'<path d="M{fmt(x - r)} {fmt(y - r)} L{fmt(x - r * 0.85)} {fmt(y + r * 0.8)} Q{fmt(x)} {fmt(y + r * 1.15)} '
              f'{fmt(x + r * 0.85)} {fmt(y + r * 0.8)} L{fmt(x + r)} {fmt(y - r)} Z" fill="{P["rice"]}" stroke="{P["outline"]}" '
              f'stroke-width="4" stroke-linejoin="round"/>'
            + f'<path d="M{fmt(x - r * 0.95)} {fmt(y - r * 0.1)} Q{fmt(x)} {fmt(y + r * 0.2)} {fmt(x + r * 0.95)} {fmt(y - r * 0.1)}" '
              f'fill="none" stroke="{P["noren"]}" stroke-width="{fmt(r * 0.22)}"/>'
            + f'<ellipse cx="{fmt(x)}" cy="{fmt(y - r)}" rx="{fmt(r)}" ry="{fmt(r * 0.32)}" fill="{P["wasabi_shade"]}" '
              f'stroke="{P["outline"]}" stroke-width="4"/>'
            + f'<path d="M{fmt(x - r * 0.2)} {fmt(y - r * 1.6)} q{fmt(r * 0.2)} {fmt(-r * 0.3)} 0 {fmt(-r * 0.6)} '
              f'M{fmt(x + r * 0.3)} {fmt(y - r * 1.55)} q{fmt(r * 0.2)} {fmt(-r * 0.3)} 0 {fmt(-r * 0.6)}" fill="none" '
              f'stroke="#fff" stroke-width="5" stroke-linecap="round" opacity="0.7"/>')


def soy_dish(x, y, r):
    return (drop_shadow(x + 4, y + r * 0.5, r * 1.05, r * 0.35, 0.15)
            + f'<ellipse cx="{fmt(x)}" cy="{fmt(y)}" rx="{fmt(r)}" ry="{fmt(r * 0.45)}" fill="{P["plate"]}" stroke="{P["outline"]}" stroke-width="4"/>'
            + f'<ellipse cx="{fmt(x)}" cy="{fmt(y + 2)}" rx="{fmt(r * 0.7)}" ry="{fmt(r * 0.28)}" fill="{P["soy"]}"/>'
            + f'<ellipse cx="{fmt(x - r * 0.25)}" cy="{fmt(y - r * 0.05)}" rx="{fmt(r * 0.2)}" ry="{fmt(r * 0.07)}" fill="#fff" opacity="0.5"/>')


def ginger(x, y, r):
    leaf = (f'<path d="M{fmt(x - r * 1.6)} {fmt(y + r * 0.3)} Q{fmt(x)} {fmt(y - r * 1.2)} {fmt(x + r * 1.6)} {fmt(y + r * 0.3)} '
            f'Q{fmt(x)} {fmt(y + r * 0.9)} {fmt(x - r * 1.6)} {fmt(y + r * 0.3)} Z" fill="{P["leaf"]}" stroke="{P["outline"]}" '
            f'stroke-width="4" stroke-linejoin="round"/>')
    slices = "".join(f'<ellipse cx="{fmt(x + dx * r)}" cy="{fmt(y + dy * r)}" rx="{fmt(r * 0.45)}" ry="{fmt(r * 0.3)}" '
                     f'fill="{P["heart_light"]}" stroke="{P["outline"]}" stroke-width="3"/>'
                     for dx, dy in ((-0.5, 0.1), (0.4, 0.15), (0, -0.2), (-0.2, 0.35), (0.45, -0.25)))
    return leaf + slices


def chopsticks(x, y, r, rot):
    sticks = "".join(f'<rect x="{fmt(x - r * 1.6)}" y="{fmt(y + dy)}" width="{fmt(r * 3.2)}" height="{fmt(r * 0.16)}" '
                     f'rx="{fmt(r * 0.08)}" fill="{P["tuna_shade"]}" stroke="{P["outline"]}" stroke-width="3"/>'
                     for dy in (-r * 0.2, r * 0.08))
    rest = (f'<ellipse cx="{fmt(x + r * 0.9)}" cy="{fmt(y + r * 0.05)}" rx="{fmt(r * 0.25)}" ry="{fmt(r * 0.3)}" '
            f'fill="{P["plate_shade"]}" stroke="{P["outline"]}" stroke-width="3"/>')
    return (f'<g transform="rotate({fmt(rot)} {fmt(x)} {fmt(y)})">{drop_shadow(x + 4, y + r * 0.3, r * 1.6, r * 0.12, 0.12)}'
            f'{rest}{sticks}</g>')


def counter_scenery(s, rng, keep):
    o = []
    items = sorted(scatter(rng, 60, keep, 150), key=lambda p: p[1])
    toppings = ("salmon", "tuna", "egg", "salmon", "tuna", "wasabi")
    for i, (x, y, k) in enumerate(items):
        kind = i % 6
        if kind in (0, 3):
            o.append(sushi(x, y, 1.3 + 0.4 * k, toppings[int(k * 60) % len(toppings)]))
        elif kind == 1:
            o.append(tea_cup(x, y, 30 + 8 * k))
        elif kind == 2:
            o.append(soy_dish(x, y, 36 + 10 * k))
        elif kind == 4:
            o.append(ginger(x, y, 24 + 6 * k))
        else:
            o.append(chopsticks(x, y, 44 + 10 * k, -30 + 60 * k))
    for x, y, k in scatter(rng, 40, keep, 90):  # grains of rice dropped on the counter
        o.append(f'<ellipse cx="{fmt(x)}" cy="{fmt(y)}" rx="7" ry="4.5" fill="{P["rice"]}" stroke="{P["outline"]}" '
                 f'stroke-width="2" transform="rotate({fmt(k * 180)} {fmt(x)} {fmt(y)})"/>')
    s.add(*o)


def boat(x, y, r, hull):
    return (f'<path d="M{fmt(x - r)} {fmt(y - r * 0.2)} L{fmt(x + r)} {fmt(y - r * 0.2)} Q{fmt(x + r * 0.8)} {fmt(y + r * 0.35)} '
            f'{fmt(x + r * 0.55)} {fmt(y + r * 0.35)} L{fmt(x - r * 0.6)} {fmt(y + r * 0.35)} Q{fmt(x - r * 0.9)} {fmt(y + r * 0.3)} '
            f'{fmt(x - r)} {fmt(y - r * 0.2)} Z" fill="{hull}" stroke="{P["outline"]}" stroke-width="4" stroke-linejoin="round"/>'
            f'<rect x="{fmt(x - r * 0.3)}" y="{fmt(y - r * 0.7)}" width="{fmt(r * 0.5)}" height="{fmt(r * 0.5)}" rx="6" '
            f'fill="{P["rice"]}" stroke="{P["outline"]}" stroke-width="4"/>'
            f'<path d="M{fmt(x + r * 0.5)} {fmt(y - r * 0.2)} L{fmt(x + r * 0.5)} {fmt(y - r * 1.1)}" stroke="{P["outline"]}" stroke-width="4"/>'
            f'<path d="M{fmt(x + r * 0.5)} {fmt(y - r * 1.1)} L{fmt(x + r * 0.9)} {fmt(y - r * 0.95)} L{fmt(x + r * 0.5)} '
            f'{fmt(y - r * 0.8)} Z" fill="{P["tuna"]}" stroke="{P["outline"]}" stroke-width="3" stroke-linejoin="round"/>')


def jetty(x, length):
    planks = "".join(f'<path d="M{fmt(x - 40)} {fmt(y)} L{fmt(x + 40)} {fmt(y)}" stroke="{P["wood_shade"]}" stroke-width="3"/>'
                     for y in range(20, int(length), 22))
    posts = "".join(f'<rect x="{fmt(x + dx - 7)}" y="{fmt(y)}" width="14" height="30" rx="5" fill="{P["wood_dark"]}" '
                    f'stroke="{P["outline"]}" stroke-width="3"/>' for dx in (-44, 44) for y in range(10, int(length) - 20, 70))
    return (posts + f'<rect x="{fmt(x - 40)}" y="-20" width="80" height="{fmt(length + 20)}" rx="10" fill="{P["wood"]}" '
            f'stroke="{P["outline"]}" stroke-width="4"/>' + planks)


def crate(x, y, r):
    return (drop_shadow(x + 6, y + r * 0.9, r * 1.1, r * 0.25, 0.15)
            + f'<rect x="{fmt(x - r)}" y="{fmt(y - r)}" width="{fmt(2 * r)}" height="{fmt(1.7 * r)}" rx="6" fill="{P["wood"]}" '
              f'stroke="{P["outline"]}" stroke-width="4"/>'
            + f'<path d="M{fmt(x - r)} {fmt(y - r * 0.15)} L{fmt(x + r)} {fmt(y - r * 0.15)}" stroke="{P["wood_shade"]}" stroke-width="4"/>'
            + f'<path d="M{fmt(x - r * 0.5)} {fmt(y - r * 0.6)} q{fmt(r * 0.5)} {fmt(-r * 0.35)} {fmt(r)} 0 q{fmt(-r * 0.5)} '
              f'{fmt(r * 0.35)} {fmt(-r)} 0 Z" fill="{P["indigo_light"]}" stroke="{P["outline"]}" stroke-width="3"/>')


def beach_scenery(s, rng, keep):
    o = []
    # The sea along the top of the map, with a foam line and waves.
    sea = "M0 0 L0 150 " + "".join(
        f"Q{fmt(x + 120)} {fmt(190 + 30 * math.sin(x / 300))} {fmt(x + 240)} {fmt(150 + 20 * math.cos(x / 260))} "
        for x in range(0, MAP_W, 240)) + f"L{MAP_W} 0 Z"
    o.append(f'<path d="{sea}" fill="{P["sea"]}" stroke="{P["outline"]}" stroke-width="5"/>')
    o.append(f'<path d="{sea}" fill="none" stroke="#fff" stroke-width="14" opacity="0.7" transform="translate(0 6)"/>')
    for i in range(24):
        x, y = 80 + i * 160 + (i % 3) * 30, 50 + (i % 4) * 22
        o.append(f'<path d="M{x} {y} q20 -14 40 0 q20 14 40 0" fill="none" stroke="{P["sea_light"]}" '
                 f'stroke-width="6" stroke-linecap="round"/>')
    keep += [(x, 120) for x in range(0, MAP_W, 100)]
    # A jetty into the sea with boats beside it, and one boat further out.
    o.append(jetty(2700, 250))
    o.append(boat(2560, 110, 80, P["tuna"]))
    o.append(boat(2860, 80, 70, P["indigo_light"]))
    o.append(boat(900, 70, 64, P["gold"]))
    keep += [(2700, y) for y in range(200, 320, 40)]
    for x, y, k in sorted(scatter(rng, 18, keep, 150, box=(0, 260, MAP_W, MAP_H)), key=lambda p: p[1]):
        o.append(crate(x, y, 34 + 8 * k))
    for x, y in ((1150, 1850), (3100, 420)):  # tide pools
        if all(math.dist((x, y), k) > 280 for k in keep):
            o.append(pond(x, y, 160, 90, P["sea"], P["sea_light"], P["sand_shade"]))
            keep.append((x, y))
    for x, y, k in sorted(scatter(rng, 16, keep, 170, box=(0, 260, MAP_W, MAP_H)), key=lambda p: p[1]):
        o.append(palm(x, y, 70 + 30 * k))
    for x, y, k in scatter(rng, 40, keep, 100, box=(0, 240, MAP_W, MAP_H)):
        if k < 0.45:
            o.append(shell(x, y, 12 + 8 * k, (P["salmon_light"], P["rice"], P["heart_light"])[int(k * 9) % 3]))
        elif k < 0.7:
            o.append(starfish(x, y, 16 + 6 * k, k * 90))
        else:
            o.append(f'<path d="{smooth_blob(x, y, [22, 18, 24, 20, 17, 23])}" fill="{P["grey_light"]}" '
                     f'stroke="{P["outline"]}" stroke-width="3"/>')
    s.add(*o)


def dusk_scenery(s, rng, keep):
    o = []
    # A lake with the moon mirrored in it.
    o.append(pond(1750, 1880, 300, 130, P["night"], P["indigo_light"], P["dusk_grass_shade"]))
    o.append(f'<ellipse cx="1810" cy="1880" rx="46" ry="14" fill="{P["gold_light"]}" opacity="0.7"/>')
    keep += [(1750 + 220 * math.cos(a / 4), 1880 + 90 * math.sin(a / 4)) for a in range(26)] + [(1750, 1880)]
    for x, y, k in sorted(scatter(rng, 36, keep, 160), key=lambda p: p[1]):
        o.append(tree(x, y, 50 + 28 * k, P["dusk_leaf"], P["dusk_grass_shade"], P["soy_light"]))
    for x, y, k in scatter(rng, 14, keep, 200):
        o.append(lantern(x, y, 26 + 6 * k))
    for x, y, k in scatter(rng, 26, keep, 110):
        o.append(bush(x, y, 24 + 10 * k, P["dusk_leaf"], P["dusk_grass_shade"]))
    for x, y, k in scatter(rng, 120, [], 60):  # fireflies
        o.append(f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="{fmt(9 + 6 * k)}" fill="{P["gold_light"]}" opacity="0.25"/>'
                 f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="{fmt(3 + 2 * k)}" fill="{P["gold_light"]}"/>')
    s.add(*o)


def area_map(area, points, homes=()):
    s = Svg(MAP_W, MAP_H)
    ground(s, area)
    rng = random.Random(MOODS[area]["seed"] * 7 + 1)
    keep = road_samples(points, 40)
    # Scenery keeps off the road (half its width plus a margin).
    keep_off = [(x, y) for x, y in keep] + [svg_pt(h) for h in homes]
    scenery = Svg(MAP_W, MAP_H)
    {1: counter_scenery, 2: beach_scenery, 3: dusk_scenery}[area](scenery, rng, keep_off)
    road(s, area, points)
    s.add(*scenery.parts)
    s.defs += scenery.defs
    if area == 3:  # the evening light over everything
        s.add(f'<rect width="{MAP_W}" height="{MAP_H}" fill="{s.linear([(0, P["night"], 0.25), (1, P["salmon"], 0.12)])}"/>')
    return s


def tile(whole, col, row):
    """One tile of a map: the whole drawing seen through a tile-sized window."""
    t = Svg(TILE_W, TILE_H)
    t.defs = whole.defs
    t.add(f'<g transform="translate({-col * TILE_W} {-row * TILE_H})">{"".join(whole.parts)}</g>')
    return t


# Clouds and padlock -------------------------------------------------------------------------------------
CLOUD_SHAPES = {  # (width, height, bumps as (dx, dy, r) from the centre)
    1: (300, 200, [(-80, 20, 62), (-20, -30, 78), (60, -8, 70), (100, 34, 48), (0, 40, 64)]),
    2: (260, 180, [(-60, 10, 60), (10, -24, 70), (70, 20, 52), (-10, 40, 56)]),
    3: (320, 210, [(-100, 30, 52), (-40, -20, 70), (40, -36, 72), (100, 14, 58), (20, 44, 62), (-60, 46, 50)]),
    4: (230, 170, [(-50, 16, 56), (20, -20, 64), (60, 30, 44), (0, 40, 50)]),
    5: (290, 220, [(-70, 30, 60), (-10, -44, 66), (60, -10, 72), (80, 46, 50), (-10, 50, 58)]),
    6: (240, 190, [(-60, -4, 58), (30, -30, 60), (66, 30, 50), (-20, 44, 56), (10, 0, 60)]),
}


def cloud(n):
    w, h, bumps = CLOUD_SHAPES[n]
    s = Svg(w, h)
    cx, cy = w / 2, h / 2 + 4
    circles = "".join(f'<circle cx="{fmt(cx + dx)}" cy="{fmt(cy + dy)}" r="{fmt(r)}"/>' for dx, dy, r in bumps)
    # A soft blue-grey rim rather than the brown outline: clouds overlap at 60 to 90 % opacity.
    s.add(f'<g fill="none" stroke="{P["cloud_line"]}" stroke-width="8">{circles}</g>')
    s.add(f'<g fill="{P["cloud_shade"]}">{circles}</g>')
    lifted = "".join(f'<circle cx="{fmt(cx + dx - 3)}" cy="{fmt(cy + dy - 9)}" r="{fmt(r * 0.92)}"/>' for dx, dy, r in bumps)
    s.add(f'<g fill="#fff">{lifted}</g>')
    s.add(f'<ellipse cx="{fmt(cx - w * 0.12)}" cy="{fmt(cy - h * 0.22)}" rx="{fmt(w * 0.14)}" ry="{fmt(h * 0.07)}" '
          f'fill="{P["sky_light"]}" opacity="0.6"/>')
    return s


def padlock(enabled):
    """Drawn a little above the centre so the star counter 75 below it stays clear of the body."""
    s = Svg(124, 150)
    s.add('<g transform="translate(0 -8)">')
    body, light, shade = ("gold", "gold_light", "gold_shade") if enabled else ("grey", "grey_light", "grey_shade")
    s.add(drop_shadow(62, 140, 46, 9, 0.2))
    arc = "M32 74 L32 46 C32 6 92 6 92 46 L92 74"
    s.add(f'<path d="{arc}" fill="none" stroke="{P["outline"]}" stroke-width="26" stroke-linecap="round"/>')
    s.add(f'<path d="{arc}" fill="none" stroke="{P["grey_light"] if enabled else P["grey"]}" stroke-width="15" stroke-linecap="round"/>')
    s.add(f'<rect x="10" y="62" width="104" height="76" rx="22" fill="{P[shade]}" stroke="{P["outline"]}" stroke-width="{LINE_UI}"/>')
    s.add(f'<rect x="10" y="60" width="104" height="66" rx="22" fill="{s.linear([(0, P[light]), (0.6, P[body])])}" '
          f'stroke="{P["outline"]}" stroke-width="{LINE_UI}"/>')
    s.add(f'<rect x="24" y="68" width="76" height="12" rx="6" fill="#fff" opacity="0.45"/>')
    s.add(f'<circle cx="62" cy="96" r="11" fill="{P["outline"]}"/><path d="M57 100 L67 100 L64 116 L60 116 Z" fill="{P["outline"]}"/>')
    s.add("</g>")
    return s


def pictures():
    out = {"image/area/lock/lock.png": padlock(True), "image/area/lock/lock_disable.png": padlock(False)}
    homes = character_homes()
    for area, points in stage_positions().items():
        whole = area_map(area, points, homes[area])
        for col in range(COLS):
            for row in range(ROWS):
                out[f"image/area/bg/area_{area:02d}/area_{area:02d}_bg_{col * ROWS + row + 1:02d}.png"] = tile(whole, col, row)
    return out


def sheets():
    return {"image/area/lock/area_cloud.plist": [(f"area_cloud_{n:02d}.png", cloud(n)) for n in CLOUD_SHAPES]}
