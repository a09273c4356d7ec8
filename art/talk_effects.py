"""The pictures a talk's effect layer shows between the speakers and the speech frames ("image" of an
effect row): things the residents talk about, each about 200 pixels, drawn on a transparent canvas.

- request_note: a folded note with a sushi stamp, a resident's request (a puzzle challenge);
- sushi_plate: a plate with two nigiri, the player's sushi at work;
- boat: a little fishing boat on a wave, the harbour's story;
- lantern: a paper lantern glowing at dusk, the lake's story;
- medal: a gold medal with a star, an area finished.
"""

from qpsvg import LINE_UI, P, Svg, ellipse, fmt, path, rrect, star_path

EFFECT = "image/common/talk/effect/"


def request_note():
    s = Svg(200, 170)
    s.add('<g transform="rotate(-6 100 85)">')
    s.shaded(rrect(20, 20, 160, 130, 12), P["cream"], P["cream_shade"], drop=0.1, line=LINE_UI,
             light_box=(20, 20, 160, 130))
    for i in range(3):
        s.add(f'<rect x="40" y="{52 + i * 26}" width="{90 - i * 20}" height="8" rx="4" fill="{P["wood_light"]}"/>')
    s.add(f'<circle cx="145" cy="115" r="20" fill="none" stroke="{P["heart"]}" stroke-width="5"/>')
    s.add(f'<ellipse cx="145" cy="118" rx="11" ry="7" fill="{P["heart"]}"/>')
    s.add("</g>")
    return s


def nigiri(s, cx, cy, fill, shade):
    s.shaded(rrect(cx - 30, cy - 14, 60, 30, 14), P["rice"], P["rice_shade"], drop=0.12, line=LINE_UI - 1,
             light_box=(cx - 30, cy - 14, 60, 30))
    s.shaded(path(f"M{cx - 36} {cy + 2} Q{cx - 36} {cy - 26} {cx} {cy - 28} Q{cx + 36} {cy - 26} {cx + 36} {cy + 2} "
                  f"Q{cx} {cy - 6} {cx - 36} {cy + 2} Z"),
             fill, shade, drop=0.2, line=LINE_UI - 1, light_box=(cx - 36, cy - 28, 72, 30))


def sushi_plate():
    s = Svg(220, 140)
    s.shaded(ellipse(110, 95, 100, 34), P["plate"], P["plate_shade"], drop=0.2, line=LINE_UI,
             light_box=(10, 61, 200, 68))
    s.add(f'<ellipse cx="110" cy="92" rx="76" ry="22" fill="none" stroke="{P["indigo_light"]}" stroke-width="4"/>')
    nigiri(s, 78, 82, P["salmon"], P["salmon_shade"])
    nigiri(s, 142, 82, P["tuna"], P["tuna_shade"])
    return s


def boat():
    s = Svg(220, 170)
    s.add(f'<rect x="104" y="20" width="8" height="90" fill="{P["wood_shade"]}" stroke="{P["outline"]}" '
          f'stroke-width="3"/>')
    s.shaded(path("M112 26 L176 96 L112 96 Z"), "#fff", P["cloud_shade"], drop=0.1, line=LINE_UI - 1,
             light_box=(112, 26, 64, 70))
    s.shaded(path("M30 104 L190 104 Q178 138 150 140 L70 140 Q42 138 30 104 Z"), P["heart"], P["heart_shade"],
             drop=0.2, line=LINE_UI, light_box=(30, 104, 160, 36))
    s.add(f'<path d="M10 150 q25 -14 50 0 t50 0 t50 0 t50 0" fill="none" stroke="{P["sea_light"]}" '
          f'stroke-width="8" stroke-linecap="round"/>')
    return s


def lantern():
    s = Svg(160, 210)
    s.add(f'<circle cx="80" cy="110" r="78" fill="{P["gold_light"]}" opacity="0.35"/>')
    s.add(f'<rect x="58" y="18" width="44" height="16" rx="4" fill="{P["wood_dark"]}"/>')
    s.add(f'<rect x="58" y="178" width="44" height="16" rx="4" fill="{P["wood_dark"]}"/>')
    s.shaded(ellipse(80, 106, 52, 74), P["orange_light"], P["orange"], drop=0.16, line=LINE_UI,
             light_box=(28, 32, 104, 148))
    for dy in (-44, -16, 12, 40):
        w = 50 * (1 - (dy / 80) ** 2)
        s.add(f'<path d="M{fmt(80 - w)} {106 + dy} Q80 {106 + dy + 8} {fmt(80 + w)} {106 + dy}" fill="none" '
              f'stroke="{P["orange_shade"]}" stroke-width="3"/>')
    return s


def medal():
    s = Svg(180, 210)
    s.add(f'<path d="M60 10 L90 90 L120 10 Z" fill="{P["heart"]}" stroke="{P["outline"]}" stroke-width="4" '
          f'stroke-linejoin="round"/>')
    s.shaded(ellipse(90, 130, 64, 64), P["gold"], P["gold_shade"], drop=0.18, line=LINE_UI,
             light_box=(26, 66, 128, 128))
    s.add(f'<circle cx="90" cy="130" r="48" fill="none" stroke="{P["gold_light"]}" stroke-width="5"/>')
    s.add(f'<path d="{star_path(90, 132, 34, 15)}" fill="{P["gold_light"]}" stroke="{P["gold_shade"]}" '
          f'stroke-width="3" stroke-linejoin="round"/>')
    return s


def pictures():
    return {EFFECT + f"{name}.png": draw() for name, draw in
            (("request_note", request_note), ("sushi_plate", sushi_plate), ("boat", boat),
             ("lantern", lantern), ("medal", medal))}
