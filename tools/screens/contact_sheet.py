#!/usr/bin/python3
"""Lays screenshots out as one contact sheet: a grid of small copies, each with its name under it.

usage: contact_sheet.py OUT.png [--columns N] [--width W] SHOT.png...
"""

import argparse
import os

import cairo


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("out")
    ap.add_argument("shots", nargs="+")
    ap.add_argument("--columns", type=int, default=8)
    ap.add_argument("--width", type=int, default=150, help="width of each small copy, in pixels")
    args = ap.parse_args()

    images = [(os.path.splitext(os.path.basename(p))[0], cairo.ImageSurface.create_from_png(p)) for p in args.shots]
    w = args.width
    h = max(round(im.get_height() * w / im.get_width()) for _, im in images)
    pad, caption = 8, 18
    cols = min(args.columns, len(images))
    rows = (len(images) + cols - 1) // cols
    sheet = cairo.ImageSurface(cairo.FORMAT_RGB24, pad + cols * (w + pad), pad + rows * (h + caption + pad))
    ctx = cairo.Context(sheet)
    ctx.set_source_rgb(0.93, 0.91, 0.87)
    ctx.paint()
    ctx.select_font_face("sans-serif")
    ctx.set_font_size(11)
    for n, (name, im) in enumerate(images):
        x = pad + (n % cols) * (w + pad)
        y = pad + (n // cols) * (h + caption + pad)
        ctx.save()
        ctx.translate(x, y)
        scale = w / im.get_width()
        ctx.scale(scale, scale)
        ctx.set_source_surface(im)
        ctx.get_source().set_filter(cairo.FILTER_BEST)
        ctx.paint()
        ctx.restore()
        ctx.set_source_rgb(0.2, 0.18, 0.15)
        ctx.move_to(x, y + h + 13)
        ctx.show_text(name[:24])
    sheet.write_to_png(args.out)
    print(f"contact_sheet.py: {args.out} ({len(images)} screens)")


if __name__ == "__main__":
    main()
