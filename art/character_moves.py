"""The pictures of the residents' map animations, made from their two idle pictures (art/characters.py).

The map shows an animation's picture centred where the resident stands, in place of its idle pictures,
and swaps it step by step; a movement is therefore drawn into the pictures themselves:

- 03 leaning left at rest and 04 leaning right and happy: swapped in turn, a little dance;
- 05, 06, 07 on a wider canvas (230 x 150, the resident's centre 40 pixels left of the middle, in the
  middle and 14 pixels up, 40 pixels right): swapped in turn, a hop along a short path and back.

Every resident of RESIDENTS has all five, so the animations of characters.json name them with "%03d".
"""

from characters import CHARA, FEET_Y, RESIDENTS
from qpsvg import Svg, fmt

PATH_W = 230  # the canvas of the path pictures
LEAN = 12  # degrees
HOP = 14  # pixels


def placed(source, w, transform):
    """`source` (a 150 x 150 picture) drawn on a w x 150 canvas through an SVG transform."""
    s = Svg(w, source.h)
    s.defs.extend(source.defs)
    s.add(f'<g transform="{transform}">', *source.parts, "</g>")
    return s


def leaning(source, degrees):
    return placed(source, source.w, f"rotate({fmt(degrees)} {fmt(source.w / 2)} {fmt(FEET_Y)})")


def along(source, dx, lift):
    return placed(source, PATH_W, f"translate({fmt((PATH_W - source.w) / 2 + dx)} {fmt(-lift)})")


def pictures():
    out = {}
    for chara_id, draw in RESIDENTS.items():
        out[CHARA.format(chara_id, 3)] = leaning(draw(1), -LEAN)
        out[CHARA.format(chara_id, 4)] = leaning(draw(2), LEAN)
        out[CHARA.format(chara_id, 5)] = along(draw(1), -40, 0)
        out[CHARA.format(chara_id, 6)] = along(draw(2), 0, HOP)
        out[CHARA.format(chara_id, 7)] = along(draw(1), 40, 0)
    return out
