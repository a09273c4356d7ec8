"""The timeline animations (docs/formats/timeline.md) and the pictures beside them: the clear, perfect-clear
and failure celebrations of the puzzle (a 750 x 1334 stage, y up; the result buttons appear at y 300 once
"finish" is raised) and the capsule machine's draw, whose capsule picture "resource_gacha_aria01.png" the
game swaps for the drawn area's "resource_gacha_aria%02d.png".
"""

import math

from qpsvg import LINE_ART, LINE_UI, P, Svg, fmt, label, sparkle_path, star_path, heart_path
from title import rays

CLEAR = "flash/game_main/"
GACHA = "flash/gacha/gacha/"
STAGE_W, STAGE_H = 750, 1334
FPS = 30


# Pictures ------------------------------------------------------------------------------------------------
def burst(colour, opacity):
    s = Svg(720, 720)
    s.add(f'<circle cx="360" cy="360" r="358" fill="{s.radial([(0, colour, opacity), (1, colour, 0)])}"/>')
    rays(s, 360, 360, 16, colour, opacity * 0.8, r=360)
    return s


def banner(text, colour, size, sub=None):
    s = Svg(640, 260)
    ribbon = "M40 70 L600 70 L620 130 L600 190 L40 190 L20 130 Z"
    for k in (-1, 1):  # ribbon tails
        x = 320 + k * 290
        s.add(f'<path d="M{x} 100 L{x + k * 30} 100 L{x + k * 14} 150 L{x + k * 30} 200 L{x} 200 Z" '
              f'fill="{P[colour + "_shade"]}" stroke="{P["outline"]}" stroke-width="{LINE_UI}" stroke-linejoin="round"/>')
    s.add(f'<path d="{ribbon}" fill="{s.linear([(0, P[colour + "_light"]), (0.6, P[colour])])}" '
          f'stroke="{P["outline"]}" stroke-width="{LINE_ART}" stroke-linejoin="round"/>')
    s.add(label(320, 128, text, size, P["outline"], stroke=P["outline"], stroke_w=22))
    s.add(label(320, 128, text, size, "#fff", stroke="#fff", stroke_w=10))
    s.add(label(320, 128, text, size, P[colour + "_shade"]))
    if sub:
        s.add(label(320, 232, sub, 34, "#fff", stroke=P["outline"], stroke_w=8))
    return s


def star(colour="gold"):
    s = Svg(84, 84)
    s.add(f'<path d="{star_path(42, 44, 38, 17)}" fill="{P[colour]}" stroke="{P["outline"]}" stroke-width="5" '
          f'stroke-linejoin="round"/>')
    s.add(f'<path d="{star_path(42, 44, 18, 8)}" fill="{P[colour + "_light"]}"/>')
    return s


def confetti(colour, shape):
    s = Svg(36, 36)
    if shape == "rect":
        s.add(f'<rect x="8" y="4" width="20" height="28" rx="4" fill="{P[colour]}" stroke="{P["outline"]}" stroke-width="3"/>')
    elif shape == "heart":
        s.add(f'<path d="{heart_path(18, 16, 14)}" fill="{P[colour]}" stroke="{P["outline"]}" stroke-width="3"/>')
    else:
        s.add(f'<path d="{sparkle_path(18, 18, 16, 0.3)}" fill="{P[colour]}" stroke="{P["outline"]}" stroke-width="2.5"/>')
    return s


def crown():
    s = Svg(200, 150)
    d = "M24 126 L14 40 L62 82 L100 14 L138 82 L186 40 L176 126 Z"
    s.add(f'<path d="{d}" fill="{s.linear([(0, P["gold_light"]), (1, P["gold"])])}" stroke="{P["outline"]}" '
          f'stroke-width="{LINE_ART}" stroke-linejoin="round"/>')
    for x, c in ((62, "tuna"), (100, "indigo_light"), (138, "wasabi")):
        s.add(f'<circle cx="{x}" cy="106" r="11" fill="{P[c]}" stroke="{P["outline"]}" stroke-width="3"/>')
    return s


def tear():
    s = Svg(40, 56)
    s.add(f'<path d="M20 4 C26 18 36 28 36 38 C36 48 28 54 20 54 C12 54 4 48 4 38 C4 28 14 18 20 4 Z" '
          f'fill="{P["sky"]}" stroke="{P["outline"]}" stroke-width="4"/><ellipse cx="14" cy="38" rx="4" ry="7" '
          f'fill="#fff" opacity="0.7"/>')
    return s


def capsule(colour):
    s = Svg(130, 130)
    s.add(f'<circle cx="65" cy="65" r="58" fill="#fff" stroke="{P["outline"]}" stroke-width="{LINE_UI}"/>')
    top = "M9 62 A56 56 0 0 1 121 62 Z"
    s.add(f'<path d="{top}" fill="{s.linear([(0, P[colour + "_light"]), (1, P[colour])])}"/>')
    s.add(f'<path d="M7 64 L123 64" stroke="{P["outline"]}" stroke-width="5"/>')
    s.add(f'<circle cx="65" cy="65" r="58" fill="none" stroke="{P["outline"]}" stroke-width="{LINE_UI}"/>')
    s.add(f'<ellipse cx="44" cy="34" rx="16" ry="9" fill="#fff" opacity="0.6" transform="rotate(-30 44 34)"/>')
    return s


def machine():
    s = Svg(420, 560)
    # Glass dome full of capsules.
    s.add(f'<circle cx="210" cy="180" r="170" fill="{P["sky_light"]}" stroke="{P["outline"]}" stroke-width="{LINE_ART}"/>')
    colours = ("salmon", "wasabi", "indigo_light", "gold", "heart", "orange")
    for i in range(14):
        a = i * 2.4
        r = 40 + (i * 37) % 110
        x, y = 210 + r * math.cos(a), 220 + min(90, r * 0.6) * math.sin(a) + 10
        c = colours[i % len(colours)]
        s.add(f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="30" fill="{P[c]}" stroke="{P["outline"]}" stroke-width="4"/>')
        s.add(f'<path d="M{fmt(x - 29)} {fmt(y)} A29 29 0 0 0 {fmt(x + 29)} {fmt(y)} Z" fill="#fff" opacity="0.85"/>')
    s.add(f'<ellipse cx="140" cy="90" rx="50" ry="26" fill="#fff" opacity="0.55" transform="rotate(-35 140 90)"/>')
    # Body, coin plate and chute.
    s.add(f'<rect x="40" y="300" width="340" height="250" rx="40" fill="{s.linear([(0, P["red_button_light"]), (0.5, P["red_button"])])}" '
          f'stroke="{P["outline"]}" stroke-width="{LINE_ART}"/>')
    s.add(f'<rect x="60" y="320" width="300" height="24" rx="12" fill="#fff" opacity="0.35"/>')
    s.add(f'<rect x="150" y="450" width="120" height="80" rx="24" fill="{P["soy_dark"]}" stroke="{P["outline"]}" stroke-width="5"/>')
    s.add(label(210, 395, "ガチャ", 44, "#fff", stroke=P["red_button_shade"], stroke_w=8))
    return s


def handle():
    s = Svg(120, 120)
    s.add(f'<circle cx="60" cy="60" r="52" fill="{P["gold"]}" stroke="{P["outline"]}" stroke-width="{LINE_UI}"/>')
    s.add(f'<rect x="14" y="48" width="92" height="24" rx="12" fill="{P["gold_light"]}" stroke="{P["outline"]}" stroke-width="4"/>')
    s.add(f'<circle cx="60" cy="60" r="10" fill="{P["gold_shade"]}" stroke="{P["outline"]}" stroke-width="3"/>')
    return s


def backdrop():
    s = Svg(STAGE_W, STAGE_H)
    s.add(f'<rect width="{STAGE_W}" height="{STAGE_H}" fill="{s.linear([(0, P["wall"]), (1, P["wood_light"])])}"/>')
    rays(s, 375, 600, 20, "#fff", 0.3)
    return s


# Timelines -----------------------------------------------------------------------------------------------
class Timeline:
    def __init__(self, comment, frames):
        self.lines = [f"# {comment}", "timeline 1", f"stage {STAGE_W} {STAGE_H}", f"fps {FPS}",
                      f"movie _root {frames} stop", ""]
        self.keys, self.events = [], []

    def sprite(self, name, image, anchor=None):
        self.lines.append(f"sprite {name} {image}" + (f" {anchor[0]} {anchor[1]}" if anchor else ""))

    def key(self, name, frame, **props):
        text = " ".join(f"{k}={fmt(v) if not isinstance(v, str) else v}" for k, v in props.items())
        self.keys.append((name, frame, f"key {name} {frame} {text}"))

    def event(self, frame, name):
        self.events.append(f"event {frame} {name}")

    def text(self):
        order = {}
        for name, frame, line in self.keys:
            order.setdefault(name, []).append((frame, line))
        body = [line for name in order for _, line in sorted(order[name])]
        return "\n".join(self.lines + [""] + body + [""] + self.events) + "\n"


def burst_of_stars(t, n, start, cx, cy, reach, prefix="star", image="star.png", seed=0):
    for i in range(n):
        name = f"{prefix}{i}"
        t.sprite(name, image)
        a = 2 * math.pi * (i + 0.5 * (seed % 2)) / n + seed * 0.3
        r = reach * (0.75 + 0.25 * ((i * 7) % 3) / 2)
        t.key(name, start, x=cx, y=cy, scale=0.2, alpha=0, rotation=0, ease="out")
        t.key(name, start + 4, alpha=1)
        t.key(name, start + 18, x=cx + r * math.cos(a), y=cy + r * math.sin(a), scale=0.9, rotation=160, ease="in")
        t.key(name, start + 30, scale=0.5, alpha=0, rotation=220)


def confetti_rain(t, start, end, count, images):
    for i in range(count):
        name = f"confetti{i}"
        t.sprite(name, images[i % len(images)])
        x = 40 + (i * 131) % 680
        delay = (i * 5) % 18
        t.key(name, start + delay, x=x, y=1400, rotation=(i * 47) % 360, alpha=1)
        t.key(name, end, x=x + (-40 if i % 2 else 40), y=1400 - 700 - (i * 53) % 500, rotation=(i * 47) % 360 + 540, alpha=0)


def clear_timeline(perfect):
    frames = 90 if perfect else 75
    word = "パーフェクト！" if perfect else "クリア！"
    t = Timeline(("Perfect clear: a gold banner, a crown and a shower of stars; about 3 s."
                  if perfect else "Clear: the banner drops in, stars burst and confetti falls; 2.5 s."), frames)
    cx, cy = 375, 780
    t.sprite("burst", "clear_burst.png")
    t.key("burst", 0, x=cx, y=cy, scale=0.2, alpha=0, ease="out")
    t.key("burst", 12, scale=1.1 if perfect else 1.0, alpha=1, rotation=30)
    t.key("burst", frames - 1, rotation=30 + frames * 1.5)
    confetti_rain(t, 6, frames - 1, 16 if perfect else 10, ["confetti_a.png", "confetti_b.png", "confetti_c.png"])
    burst_of_stars(t, 10 if perfect else 6, 10, cx, cy, 300)
    if perfect:
        burst_of_stars(t, 8, 34, cx, cy + 120, 240, prefix="late", seed=1)
        t.sprite("crown", "clear_crown.png")
        t.key("crown", 22, x=cx, y=cy + 200, scale=0, rotation=-30, ease="out")
        t.key("crown", 32, scale=1.15, rotation=8)
        t.key("crown", 38, scale=1.0, rotation=0)
    t.sprite("banner", "clear_banner.png")
    t.key("banner", 0, x=cx, y=1560, scale=0.9, ease="in")
    t.key("banner", 12, y=cy - 20, scalex=1.15, scaley=0.85, ease="out")
    t.key("banner", 17, y=cy + 14, scalex=0.95, scaley=1.06, ease="inout")
    t.key("banner", 22, y=cy, scale=1.0)
    t.event(36 if perfect else 30, "advertise")
    t.event(frames - 1, "finish")
    return t


def fail_timeline():
    frames = 60
    t = Timeline("Failure: a soft blue banner sinks in and a tear falls; 2 s, gentle rather than loud.", frames)
    cx, cy = 375, 780
    t.sprite("banner", "failed_banner.png")
    t.key("banner", 0, x=cx, y=cy + 120, alpha=0, scale=1.1, ease="out")
    t.key("banner", 18, y=cy, alpha=1, scale=1.0, ease="inout")
    t.key("banner", 40, y=cy - 8, rotation=-2, ease="inout")
    t.key("banner", 59, y=cy, rotation=0)
    for i, dx in enumerate((-150, 150)):
        name = f"tear{i}"
        t.sprite(name, "failed_tear.png")
        t.key(name, 14 + 6 * i, x=cx + dx, y=cy + 70, alpha=0, scale=0.6, ease="in")
        t.key(name, 20 + 6 * i, alpha=1, scale=1.0, ease="in")
        t.key(name, 46 + 6 * i if i == 0 else 59, y=cy - 160, alpha=0)
    t.event(24, "advertise")
    t.event(frames - 1, "finish")
    return t


def gacha_timeline():
    frames = 96
    t = Timeline("Capsule draw: the handle turns twice, the machine shakes, a capsule drops out, bounces and "
                 "bursts into light; about 3 s. The game swaps resource_gacha_aria01.png for the area's capsule.",
                 frames)
    cx = 375
    t.sprite("back", "resource_gacha_back.png")
    t.key("back", 0, x=cx, y=667, alpha=0)
    t.key("back", 6, alpha=1)
    t.sprite("capsule", "resource_gacha_aria01.png")
    t.sprite("machine", "resource_gacha_machine.png")
    t.sprite("handle", "resource_gacha_handle.png")
    t.sprite("light", "resource_gacha_light.png")
    my = 760
    t.key("machine", 0, x=cx, y=my, ease="step")
    for k, f in enumerate(range(30, 44, 2)):  # the shake before the drop
        t.key("machine", f, x=cx + (8 if k % 2 == 0 else -8), ease="inout")
    t.key("machine", 44, x=cx)
    t.key("handle", 0, x=cx, y=my - 100, rotation=0, ease="inout")
    t.key("handle", 28, rotation=720)
    # The capsule appears in the chute, drops to the floor and bounces.
    t.key("capsule", 44, x=cx, y=my - 230, scale=0.5, alpha=0, ease="out")
    t.key("capsule", 48, alpha=1, scale=0.9, ease="in")
    t.key("capsule", 58, y=360, scalex=1.15, scaley=0.85, ease="out")
    t.key("capsule", 64, y=430, scale=1.0, ease="in")
    t.key("capsule", 70, y=360, scalex=1.08, scaley=0.92, ease="out")
    t.key("capsule", 74, y=375, scale=1.0, rotation=0)
    t.key("capsule", 78, rotation=-12)
    t.key("capsule", 82, rotation=12)
    t.key("capsule", 86, rotation=0, scale=1.2)
    t.key("capsule", 90, scale=1.6, alpha=0)
    t.key("light", 84, x=cx, y=375, scale=0.1, alpha=0, ease="out")
    t.key("light", 90, scale=1.4, alpha=1)
    t.key("light", 95, scale=2.0, alpha=0.9)
    t.event(frames - 1, "finish")
    return t


def pictures():
    out = {}
    for kind in ("clear_success", "clear_perfect"):
        folder = CLEAR + kind + "/"
        perfect = kind == "clear_perfect"
        out[folder + "clear_burst.png"] = burst(P["gold_light"] if perfect else "#ffffff", 0.75)
        out[folder + "clear_banner.png"] = (banner("パーフェクト！", "gold", 84) if perfect else banner("クリア！", "orange", 104))
        out[folder + "star.png"] = star()
        for name, colour, shape in (("a", "salmon", "rect"), ("b", "wasabi", "sparkle"), ("c", "heart", "heart")):
            out[folder + f"confetti_{name}.png"] = confetti(colour, shape)
        if perfect:
            out[folder + "clear_crown.png"] = crown()
    folder = CLEAR + "clear_failed/"
    out[folder + "failed_banner.png"] = banner("ざんねん…", "blue_button", 92)
    out[folder + "failed_tear.png"] = tear()
    out[GACHA + "resource_gacha_back.png"] = backdrop()
    out[GACHA + "resource_gacha_machine.png"] = machine()
    out[GACHA + "resource_gacha_handle.png"] = handle()
    out[GACHA + "resource_gacha_light.png"] = burst("#ffffff", 0.95)
    for area, colour in ((1, "salmon"), (2, "wasabi"), (3, "sky")):
        out[GACHA + f"resource_gacha_aria{area:02d}.png"] = capsule(colour)
    return out


def files():
    return {
        CLEAR + "clear_success/clear_success.lwf": clear_timeline(False).text(),
        CLEAR + "clear_perfect/clear_perfect.lwf": clear_timeline(True).text(),
        CLEAR + "clear_failed/clear_failed.lwf": fail_timeline().text(),
        GACHA + "gacha.lwf": gacha_timeline().text(),
    }
