#!/usr/bin/env python3
"""Packages the game's rounded Japanese font as fonts/uzura.ttf with its licence beside it
(fonts/uzura_LICENSE.txt: the font's copyright notice and the full licence text).

usage: copy_font.py FONT.ttf OUT_DIR
"""

import os
import shutil
import sys

COPYRIGHT = "/usr/share/doc/fonts-motoya-l-maruberi/copyright"
LICENCE = "/usr/share/common-licenses/Apache-2.0"


def main():
    font, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    for needed in (font, COPYRIGHT, LICENCE):
        if not os.path.exists(needed):
            raise SystemExit(f"copy_font: {needed} is missing; install fonts-motoya-l-maruberi (./dev setup)")
    shutil.copyfile(font, os.path.join(out, "uzura.ttf"))
    with open(os.path.join(out, "uzura_LICENSE.txt"), "w", encoding="utf-8") as f:
        f.write("fonts/uzura.ttf is MotoyaLMaruberi (MTLmr3m.ttf) by Motoya Co., Ltd., "
                "packaged unchanged from Debian's fonts-motoya-l-maruberi.\n\n")
        f.write(open(COPYRIGHT, encoding="utf-8").read())
        f.write("\n\n")
        f.write(open(LICENCE, encoding="utf-8").read())


if __name__ == "__main__":
    main()
