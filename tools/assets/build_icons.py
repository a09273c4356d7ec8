#!/usr/bin/env python3
"""Draws the desktop icon: the player's sushi on a round sky tile, drawn by the same code as the game's
pictures (art/board.py). Writes OUT/scalable/apps/quimbel-puzzle.svg and OUT/NxN/apps/quimbel-puzzle.png
for every size of the icon theme, laid out as the hicolor theme installs them.

usage: build_icons.py --out BUILD/icons
"""

import argparse
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [HERE, os.path.normpath(os.path.join(HERE, "..", "..", "art"))]

from board import hero  # noqa: E402
from qpsvg import P, Svg, fmt  # noqa: E402

NAME = "quimbel-puzzle"
SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
CANVAS = 256


def icon():
    s = Svg(CANVAS, CANVAS)
    sky = s.linear([(0, P["sky"]), (1, P["cream"])])
    s.add(f'<rect x="8" y="8" width="240" height="240" rx="56" fill="{sky}" stroke="{P["outline"]}" '
          f'stroke-width="{fmt(8)}"/>')
    return hero(s, 128, 136, 78, line=7)


def main():
    parser = argparse.ArgumentParser(description="Draws the desktop icon at the icon theme's sizes.")
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    svg = icon().text()
    scalable = os.path.join(args.out, "scalable", "apps", NAME + ".svg")
    os.makedirs(os.path.dirname(scalable), exist_ok=True)
    with open(scalable, "w", encoding="utf-8") as f:
        f.write(svg)
    for size in SIZES:
        png = os.path.join(args.out, f"{size}x{size}", "apps", NAME + ".png")
        os.makedirs(os.path.dirname(png), exist_ok=True)
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", png, scalable], check=True)


if __name__ == "__main__":
    main()
