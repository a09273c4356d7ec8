"""Character 1, the player's own character (the same sushi hero as the puzzle piece), as the area map,
the tutorial area and every dialog show it: picture 01 at rest, picture 02 waving. Dialogs scale it 1.8.
Later characters follow the same construction: a round body, the house face, a 150 x 150 canvas with the
feet on the bottom edge less 8 pixels.
"""

from board import hero
from qpsvg import LINE_UI, Svg

CHARA = "image/character/chara_{0:03d}/chara_{0:03d}_{1:02d}.png"


def chara_001(frame):
    s = Svg(150, 150)
    if frame == 1:
        return hero(s, 75, 82, 56, arms=(False, False), line=LINE_UI)
    return hero(s, 75, 80, 56, mood="open", arms=(False, True), look=(0.4, -0.3), line=LINE_UI)


def pictures():
    return {CHARA.format(1, f): chara_001(f) for f in (1, 2)}
