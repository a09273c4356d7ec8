"""The capsule machine screen: the shop wall, one machine per area, its handle and complete sign, the
conveyor counter below it, the title plate, the play buttons (free and after a video, each with a greyed
disabled look), the free-play badge, the page arrows and the back button.

Placement (design units, y up, page centre x 375, every page piece drawn at scale 0.98 on pages 1024
apart): the wall at the page centre, 1045 x 1362 so it covers the screen and meets the next page; the
machine at y 752 (440 x 560, its dial at 820 just under the dome), the complete sign at 1070 over the
dome; the conveyor parts at 495 (the belt the machine stands on), 295 (the counter front) and 101 (its
foot), each about 200 high. Over them: the title plate at y 470 (the area name and count in blue, 50
high), the play buttons at 345, the free badge at the play button's lower right corner 40 below it, the
back button at 190 and the page arrows 45 from the screen edges at y 472. The wall's signboard sits above the complete sign.
"""

from collection import AREA_COLOURS, back_button
from common_ui import page_button
from qpsvg import LINE_ART, LINE_UI, P, Svg, button_body, button_label, fmt, label, sparkle_path, star_path

GACHA = "image/gacha/"
PAGE_W, PAGE_H = 1045, 1362
CAPSULES = {1: "salmon", 2: "wasabi", 3: "sky"}  # the colour of each area's capsules (as in the draw)


def wall():
    s = Svg(PAGE_W, PAGE_H)
    s.add(f'<rect width="{PAGE_W}" height="{PAGE_H}" fill="{P["wall"]}"/>')
    # Soft vertical stripes of the shop's wallpaper and a warm light behind the machine.
    for x in range(0, PAGE_W, 70):
        s.add(f'<rect x="{x}" y="0" width="30" height="{PAGE_H}" fill="{P["wall_pattern"]}" opacity="0.55"/>')
    glow = s.radial([(0, "#fff", 0.85), (0.6, "#fff", 0.25), (1, "#fff", 0)])
    s.add(f'<ellipse cx="{PAGE_W / 2}" cy="{PAGE_H - 752 - 20}" rx="430" ry="420" fill="{glow}"/>')
    # A noren hangs along the top: the shop's sign.
    for i in range(9):
        x = 22 + i * 112
        s.add(f'<path d="M{x} 0 L{x + 104} 0 L{x + 104} 104 Q{x + 52} 116 {x} 104 Z" fill="{P["noren"]}" '
              f'stroke="{P["outline"]}" stroke-width="{LINE_UI}" stroke-linejoin="round"/>')
        s.add(f'<circle cx="{x + 52}" cy="60" r="20" fill="none" stroke="#fff" stroke-width="5" opacity="0.8"/>')
    s.add(f'<rect x="0" y="-10" width="{PAGE_W}" height="28" fill="{P["wood_dark"]}" stroke="{P["outline"]}" stroke-width="{LINE_UI}"/>')
    # The shop's signboard under the noren, above the machine's complete sign.
    cx = PAGE_W / 2
    s.add(f'<rect x="{cx - 170}" y="136" width="340" height="76" rx="20" fill="#000" opacity="0.15" transform="translate(5 7)"/>')
    s.add(f'<rect x="{cx - 170}" y="136" width="340" height="76" rx="20" fill="{P["wood"]}" stroke="{P["outline"]}" '
          f'stroke-width="{LINE_UI}"/>')
    s.add(f'<rect x="{cx - 156}" y="148" width="312" height="52" rx="12" fill="{P["cream"]}" stroke="{P["wood_shade"]}" stroke-width="3"/>')
    s.add(label(cx, 174, "カプセルガチャ", 38, P["blue_button"]))
    return s


def machine(area):
    w, h = 440, 560
    s = Svg(w, h)
    c = AREA_COLOURS[area]
    base, light, shade = P[c], P[c + "_light"], P[c + "_shade"]
    cx = w / 2
    # The glass dome with capsules in it.
    dome = f"M{cx - 190} 196 L{cx - 190} 150 A190 142 0 0 1 {cx + 190} 150 L{cx + 190} 196 Z"
    s.add(f'<path d="{dome}" fill="{P["sky_light"]}" stroke="{P["outline"]}" stroke-width="{LINE_ART}"/>')
    mine, others = CAPSULES[area], ("gold", "heart", "orange", "indigo_light")
    clip = s.clip(f'<path d="{dome}"/>')
    caps = []
    for i in range(19):
        row = i // 7
        x = cx - 165 + (i % 7) * 55 + (row % 2) * 27
        y = 176 - row * 46 - (i * 13) % 9
        col = P[mine] if i % 3 != 1 else P[others[i % 4]]
        caps.append(f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="27" fill="{col}" stroke="{P["outline"]}" stroke-width="4"/>'
                    f'<path d="M{fmt(x - 26)} {fmt(y)} A26 26 0 0 0 {fmt(x + 26)} {fmt(y)} Z" fill="#fff" opacity="0.85"/>')
    s.add(f'<g clip-path="{clip}">{"".join(caps)}</g>')
    s.add(f'<path d="{dome}" fill="none" stroke="{P["outline"]}" stroke-width="{LINE_ART}"/>')
    s.add(f'<ellipse cx="{cx - 100}" cy="64" rx="52" ry="22" fill="#fff" opacity="0.6" transform="rotate(-25 {cx - 100} 64)"/>')
    # The body in the area's colour; the rim under the dome holds the dial.
    s.add(f'<rect x="20" y="200" width="{w - 40}" height="{h - 206}" rx="40" fill="{shade}" stroke="{P["outline"]}" stroke-width="{LINE_ART}"/>')
    s.add(f'<rect x="20" y="196" width="{w - 40}" height="{h - 240}" rx="40" fill="{s.linear([(0, light), (0.45, base)])}" '
          f'stroke="{P["outline"]}" stroke-width="{LINE_ART}"/>')
    s.add(f'<rect x="6" y="182" width="{w - 12}" height="36" rx="18" fill="{P["cream"]}" stroke="{P["outline"]}" stroke-width="{LINE_UI}"/>')
    s.add(f'<rect x="50" y="232" width="{w - 100}" height="20" rx="10" fill="#fff" opacity="0.3"/>')
    # The dial's round seat, the chute with its flap, a price plate.
    s.add(f'<circle cx="{cx}" cy="212" r="62" fill="{shade}" stroke="{P["outline"]}" stroke-width="{LINE_UI}"/>')
    s.add(f'<rect x="{cx - 80}" y="296" width="160" height="92" rx="30" fill="{P["soy_dark"]}" stroke="{P["outline"]}" stroke-width="{LINE_UI}"/>')
    s.add(f'<path d="M{cx - 66} 306 L{cx + 66} 306 Q{cx + 70} 336 {cx + 60} 344 L{cx - 60} 344 Q{cx - 70} 336 {cx - 66} 306 Z" '
          f'fill="{P["grey_light"]}" stroke="{P["outline"]}" stroke-width="4" stroke-linejoin="round" opacity="0.9"/>')
    for k in (-1, 1):
        x = cx + k * 146
        s.add(f'<path d="{star_path(x, 300, 22, 10, round_k=0.3)}" fill="{P["gold"]}" stroke="{P["outline"]}" '
              f'stroke-width="3" stroke-linejoin="round"/>')
    return s


def handle():
    s = Svg(132, 132)
    s.add(f'<circle cx="66" cy="70" r="56" fill="{P["gold_shade"]}" stroke="{P["outline"]}" stroke-width="{LINE_UI}"/>')
    s.add(f'<circle cx="66" cy="66" r="56" fill="{s.radial([(0, P["gold_light"]), (1, P["gold"])], 0.4, 0.3, 0.8)}" '
          f'stroke="{P["outline"]}" stroke-width="{LINE_UI}"/>')
    s.add(f'<rect x="16" y="52" width="100" height="28" rx="14" fill="#fff" stroke="{P["outline"]}" stroke-width="4" '
          f'transform="rotate(-20 66 66)"/>')
    s.add(f'<circle cx="66" cy="66" r="11" fill="{P["gold_shade"]}" stroke="{P["outline"]}" stroke-width="3"/>')
    return s


def complete_sign():
    s = Svg(330, 110)
    ribbon = "M14 30 L316 30 L302 60 L316 90 L14 90 L28 60 Z"
    s.add(f'<path d="{ribbon}" transform="translate(3 6)" fill="#000" opacity="0.2"/>')
    s.add(f'<path d="{ribbon}" fill="{s.linear([(0, P["red_button_light"]), (0.6, P["red_button"])])}" stroke="{P["outline"]}" '
          f'stroke-width="{LINE_UI}" stroke-linejoin="round"/>')
    s.add(button_label(165, 60, "コンプリート!", 38, colour=P["gold_light"], stroke=7))
    for x, y, r in ((28, 18, 14), (300, 16, 12), (250, 100, 9)):
        s.add(f'<path d="{sparkle_path(x, y, r)}" fill="{P["gold"]}" stroke="{P["outline"]}" stroke-width="2.5"/>')
    return s


def sushi_plate(x, y, topping):
    return (f'<ellipse cx="{fmt(x)}" cy="{fmt(y + 14)}" rx="46" ry="15" fill="{P["plate_shade"]}" stroke="{P["outline"]}" stroke-width="4"/>'
            f'<ellipse cx="{fmt(x)}" cy="{fmt(y + 10)}" rx="46" ry="15" fill="{P["plate"]}" stroke="{P["outline"]}" stroke-width="4"/>'
            f'<ellipse cx="{fmt(x)}" cy="{fmt(y + 10)}" rx="34" ry="9" fill="none" stroke="{P["indigo_light"]}" stroke-width="3"/>'
            f'<rect x="{fmt(x - 26)}" y="{fmt(y - 8)}" width="52" height="22" rx="10" fill="{P["rice"]}" stroke="{P["outline"]}" stroke-width="3"/>'
            f'<path d="M{fmt(x - 30)} {fmt(y - 4)} Q{fmt(x - 28)} {fmt(y - 20)} {fmt(x)} {fmt(y - 18)} Q{fmt(x + 30)} {fmt(y - 18)} '
            f'{fmt(x + 32)} {fmt(y - 4)} Q{fmt(x)} {fmt(y + 2)} {fmt(x - 30)} {fmt(y - 4)} Z" fill="{P[topping]}" '
            f'stroke="{P["outline"]}" stroke-width="3" stroke-linejoin="round"/>')


def belt():
    """The sushi conveyor the machine stands on: a back rail, the slatted belt with plates, a front rail."""
    s = Svg(PAGE_W, 200)
    s.add(f'<rect x="-10" y="6" width="{PAGE_W + 20}" height="26" fill="{P["grey_light"]}" stroke="{P["outline"]}" stroke-width="{LINE_UI}"/>')
    s.add(f'<rect x="-10" y="32" width="{PAGE_W + 20}" height="120" fill="{P["grey"]}" stroke="{P["outline"]}" stroke-width="{LINE_UI}"/>')
    for x in range(-20, PAGE_W + 40, 58):
        s.add(f'<path d="M{x} 34 L{x - 12} 150" stroke="{P["grey_shade"]}" stroke-width="4"/>')
    toppings = ("salmon", "tuna", "egg", "salmon", "wasabi", "tuna")
    for i, x in enumerate(range(90, PAGE_W, 190)):
        s.add(sushi_plate(x, 92, toppings[i % len(toppings)]))
    s.add(f'<rect x="-10" y="150" width="{PAGE_W + 20}" height="44" rx="8" fill="{P["grey_light"]}" stroke="{P["outline"]}" stroke-width="{LINE_UI}"/>')
    s.add(f'<rect x="-10" y="158" width="{PAGE_W + 20}" height="10" fill="#fff" opacity="0.5"/>')
    return s


def counter_front():
    s = Svg(PAGE_W, 200)
    s.add(f'<rect x="-10" y="-6" width="{PAGE_W + 20}" height="212" fill="{P["counter"]}"/>')
    for y in (40, 100, 160):  # wood grain boards
        s.add(f'<path d="M-10 {y} L{PAGE_W + 10} {y}" stroke="{P["counter_dark"]}" stroke-width="4" opacity="0.6"/>')
    for i, x in enumerate(range(60, PAGE_W, 150)):
        s.add(f'<path d="M{x} {20 + (i % 3) * 60} q40 -10 80 0" fill="none" stroke="{P["wood"]}" stroke-width="4" '
              f'stroke-linecap="round" opacity="0.6"/>')
    return s


def counter_foot():
    s = Svg(PAGE_W, 210)
    s.add(f'<rect x="-10" y="-6" width="{PAGE_W + 20}" height="120" fill="{P["counter"]}"/>')
    s.add(f'<path d="M-10 60 L{PAGE_W + 10} 60" stroke="{P["counter_dark"]}" stroke-width="4" opacity="0.6"/>')
    s.add(f'<rect x="-10" y="110" width="{PAGE_W + 20}" height="24" fill="{P["wood_dark"]}" stroke="{P["outline"]}" stroke-width="{LINE_UI}"/>')
    s.add(f'<rect x="-10" y="134" width="{PAGE_W + 20}" height="90" fill="{P["counter_dark"]}"/>')
    for x in range(0, PAGE_W, 90):  # floor boards
        s.add(f'<path d="M{x} 134 L{x - 20} 210" stroke="{P["soy"]}" stroke-width="3" opacity="0.5"/>')
    return s


def title_plate():
    """As wide as the room between the page arrows allows (576), with a thin rim: the title ("すしカウンター
    12 / 14" is 575 wide at 50) needs all of it."""
    w, h = 576, 108
    s = Svg(w, h)
    s.add(f'<rect x="4" y="8" width="{w - 4}" height="{h - 8}" rx="30" fill="#000" opacity="0.18"/>')
    s.add(f'<rect x="2.5" y="2.5" width="{w - 7}" height="{h - 11}" rx="30" fill="{P["wood"]}" stroke="{P["outline"]}" '
          f'stroke-width="{LINE_UI}"/>')
    s.add(f'<rect x="9" y="9" width="{w - 20}" height="{h - 24}" rx="24" fill="{P["cream"]}" stroke="{P["wood_shade"]}" '
          f'stroke-width="2"/>')
    return s


def play_button(enabled, video):
    w, h = 380, 132
    s = Svg(w, h)
    colour = ("green_button" if video else "orange") if enabled else "grey"
    mid = button_body(s, 4, 4, w - 8, h - 8, colour, r=40)
    if video:
        tx, ty = 60, mid
        s.add(f'<rect x="{tx - 34}" y="{fmt(ty - 26)}" width="68" height="50" rx="10" fill="#fff" stroke="{P["outline"]}" stroke-width="4"/>'
              f'<path d="M{tx - 8} {fmt(ty - 13)} L{tx + 14} {fmt(ty - 1)} L{tx - 8} {fmt(ty + 11)} Z" fill="{P[colour]}" '
              f'stroke="{P["outline"]}" stroke-width="3" stroke-linejoin="round"/>')
        s.add(button_label(234, mid, "どうがでまわす", 34, stroke=7))
    else:
        s.add(button_label(w / 2, mid, "まわす", 54, stroke=9))
    return s


def free_badge():
    s = Svg(132, 132)
    burst = star_path(66, 66, 62, 52, points=14)
    s.add(f'<path d="{burst}" transform="translate(3 4)" fill="#000" opacity="0.18"/>')
    s.add(f'<path d="{burst}" fill="{P["tuna"]}" stroke="{P["outline"]}" stroke-width="4" stroke-linejoin="round"/>')
    s.add(f'<circle cx="66" cy="66" r="44" fill="none" stroke="#fff" stroke-width="3" stroke-dasharray="6 6" opacity="0.8"/>')
    s.add(button_label(66, 50, "1日1回", 24, colour=P["gold_light"], stroke=5))
    s.add(button_label(66, 82, "むりょう", 26, stroke=5))
    return s


def pictures():
    out = {
        GACHA + "gacha_bg.png": wall(),
        GACHA + "gacha_handle.png": handle(),
        GACHA + "icon_gachacomp.png": complete_sign(),
        GACHA + "gacha_conveyor02.png": belt(),
        GACHA + "gacha_conveyor03.png": counter_front(),
        GACHA + "gacha_conveyor04.png": counter_foot(),
        GACHA + "collection_dialogbase01.png": title_plate(),
        GACHA + "button_gachaplay.png": play_button(True, True),
        GACHA + "button_gachaplay_disable.png": play_button(False, True),
        GACHA + "button_gachaplay_service.png": play_button(True, False),
        GACHA + "button_gachaplay_service_disable.png": play_button(False, False),
        GACHA + "icon_serviceplay.png": free_badge(),
        GACHA + "button_backarea.png": back_button(),
        GACHA + "button_pageup_dialog.png": page_button(True),
        GACHA + "button_pagedown_dialog.png": page_button(False),
    }
    for area in AREA_COLOURS:
        out[GACHA + f"gacha_aria{area:02d}.png"] = machine(area)
    return out
