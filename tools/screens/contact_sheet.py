#!/usr/bin/python3
"""Lays screenshots out as one contact sheet: a grid of small copies, each with its name under it.

usage: contact_sheet.py OUT.png [--columns N] [--width W] SHOT.png...
"""

import argparse
import os

import cairo


def caption_lines(ctx, name, width):
    """The name in at most two lines that fit the width, broken after a hyphen where one fits."""
    fits = lambda text: ctx.text_extents(text).x_advance <= width
    if fits(name):
        return [name]
    cut = max((i + 1 for i, c in enumerate(name) if c == "-" and fits(name[: i + 1])), default=0)
    if cut == 0:
        cut = max(i for i in range(1, len(name) + 1) if fits(name[:i]))
    rest = name[cut:]
    while rest and not fits(rest):
        rest = rest[:-2] + "…"
    return [name[:cut], rest]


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
    pad, line = 8, 12
    caption = 2 * line + 4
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
        for i, text in enumerate(caption_lines(ctx, name, w)):
            ctx.move_to(x, y + h + 12 + i * line)
            ctx.show_text(text)
    sheet.write_to_png(args.out)
    print(f"contact_sheet.py: {args.out} ({len(images)} screens)")


if __name__ == "__main__":
    main()
