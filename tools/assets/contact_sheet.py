#!/usr/bin/env python3
"""Renders a contact sheet for review: every built picture and every sheet frame, scaled into a cell of a
grid on a checkerboard (so transparency shows), with its name and size under it.

usage: contact_sheet.py BUILD/assets OUT.png [--cell 150] [--columns 10]
"""

import argparse
import os
import re

import cairo


def pictures(root):
    """(label, surface, source rectangle or None) for every PNG file and every frame of every sheet."""
    out = []
    sheets = set()
    for dirpath, _, files in sorted(os.walk(root)):
        for f in sorted(files):
            path = os.path.join(dirpath, f)
            rel = os.path.relpath(path, root)
            if f.endswith(".plist") and rel.startswith("image/"):
                text = open(path, encoding="utf-8").read()
                tex = re.search(r"<key>textureFileName</key>\s*<string>([^<]+)</string>", text)
                if not tex:
                    continue
                sheets.add(os.path.join(os.path.dirname(rel), tex.group(1)))
                surface = cairo.ImageSurface.create_from_png(os.path.join(dirpath, tex.group(1)))
                for m in re.finditer(r"<key>([^<]+\.png)</key>\s*<dict>\s*<key>frame</key>\s*<string>\{\{(\d+),(\d+)\},\{(\d+),(\d+)\}\}",
                                     text):
                    x, y, w, h = (int(v) for v in m.groups()[1:])
                    out.append((f"{m.group(1)} [{os.path.basename(rel)}]", surface, (x, y, w, h)))
    for dirpath, _, files in sorted(os.walk(root)):
        for f in sorted(files):
            rel = os.path.relpath(os.path.join(dirpath, f), root)
            if f.endswith(".png") and rel not in sheets:
                out.append((rel, cairo.ImageSurface.create_from_png(os.path.join(dirpath, f)), None))
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("assets")
    ap.add_argument("out")
    ap.add_argument("--cell", type=int, default=150)
    ap.add_argument("--columns", type=int, default=10)
    args = ap.parse_args()
    items = pictures(args.assets)
    cell, cols, text_h = args.cell, args.columns, 34
    rows = (len(items) + cols - 1) // cols
    sheet = cairo.ImageSurface(cairo.FORMAT_RGB24, cols * cell, rows * (cell + text_h))
    c = cairo.Context(sheet)
    c.set_source_rgb(1, 1, 1)
    c.paint()
    for i, (name, surface, rect) in enumerate(items):
        x0, y0 = (i % cols) * cell, (i // cols) * (cell + text_h)
        for yy in range(0, cell, 10):  # checkerboard behind the picture
            for xx in range(0, cell, 10):
                shade = 0.86 if (xx // 10 + yy // 10) % 2 else 0.95
                c.set_source_rgb(shade, shade, shade)
                c.rectangle(x0 + xx, y0 + yy, 10, 10)
                c.fill()
        sx, sy, w, h = rect or (0, 0, surface.get_width(), surface.get_height())
        k = min(1.0, (cell - 8) / max(w, h))
        c.save()
        c.translate(x0 + (cell - w * k) / 2, y0 + (cell - h * k) / 2)
        c.scale(k, k)
        c.rectangle(0, 0, w, h)
        c.clip()
        c.set_source_surface(surface, -sx, -sy)
        c.paint()
        c.restore()
        c.set_source_rgb(0.2, 0.15, 0.1)
        c.select_font_face("sans-serif")
        c.set_font_size(9)
        label = os.path.basename(name) if "[" not in name else name
        for line_no, chunk in enumerate((label[j:j + 28] for j in range(0, min(len(label), 56), 28))):
            c.move_to(x0 + 3, y0 + cell + 12 + 11 * line_no)
            c.show_text(chunk)
        c.move_to(x0 + 3, y0 + cell + 32)
        c.set_source_rgb(0.5, 0.45, 0.4)
        c.show_text(f"{w} x {h}")
    sheet.write_to_png(args.out)
    print(f"contact sheet of {len(items)} pictures written to {args.out}")


if __name__ == "__main__":
    main()
