"""Our sprite-sheet packer: trims the transparent border of each frame, packs the frames into one image and
writes the plist the engine's sprite-frame cache reads (docs/formats/sprite-sheet.md, format 2: frame,
offset, rotated, sourceColorRect, sourceSize; metadata.textureFileName beside the plist).

Frames are never rotated; a transparent gap of PAD pixels keeps filtered edges clean.
"""

import os

import cairo

PAD = 2


def load(path):
    return cairo.ImageSurface.create_from_png(path)


def trim_box(surface):
    """The smallest rectangle (x, y, w, h) holding every pixel with any alpha; a fully transparent frame
    keeps one pixel so it still has a rectangle."""
    surface.flush()
    w, h, stride = surface.get_width(), surface.get_height(), surface.get_stride()
    data = bytes(surface.get_data())
    top, bottom, left, right = None, None, w, 0
    for y in range(h):
        alpha = data[y * stride + 3: y * stride + w * 4: 4]  # ARGB32 is stored B, G, R, A
        if alpha.count(0) == w:
            continue
        if top is None:
            top = y
        bottom = y
        left = min(left, w - len(alpha.lstrip(b"\0")))
        right = max(right, len(alpha.rstrip(b"\0")))
    if top is None:
        return 0, 0, 1, 1
    return left, top, right - left, bottom - top + 1


def shelf_pack(sizes, width):
    """Places rectangles (tallest first) in rows of the given width; returns positions and used height,
    or None when a rectangle is wider than the sheet."""
    order = sorted(range(len(sizes)), key=lambda i: (-sizes[i][1], -sizes[i][0], i))
    pos = [None] * len(sizes)
    x, y, row_h = PAD, PAD, 0
    for i in order:
        w, h = sizes[i]
        if w + 2 * PAD > width:
            return None
        if x + w + PAD > width:
            x, y, row_h = PAD, y + row_h + PAD, 0
        pos[i] = (x, y)
        x += w + PAD
        row_h = max(row_h, h)
    return pos, y + row_h + PAD


def next_pow2(n):
    p = 1
    while p < n:
        p *= 2
    return p


def pack(frames, plist_path, png_path):
    """frames: list of (frame name, rendered PNG path). Writes the sheet image and its plist."""
    surfaces = [(name, load(p)) for name, p in frames]
    boxes = [trim_box(s) for _, s in surfaces]
    sizes = [(b[2], b[3]) for b in boxes]
    best = None
    for width in (128, 256, 512, 1024, 2048):
        placed = shelf_pack(sizes, width)
        if not placed:
            continue
        pos, used = placed
        height = next_pow2(used)
        if height > 2048:
            continue
        # The smallest area; among equals the squarest sheet.
        if best is None or (width * height, max(width, height)) < (best[0] * best[1], max(best[0], best[1])):
            best = (width, height, pos)
    if best is None:
        raise SystemExit(f"{plist_path}: the frames do not fit in a 2048 x 2048 sheet")
    width, height, pos = best

    sheet = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
    ctx = cairo.Context(sheet)
    ctx.set_operator(cairo.OPERATOR_SOURCE)
    entries = []
    for (name, src), (tx, ty, tw, th), (x, y) in zip(surfaces, boxes, pos):
        ctx.set_source_surface(src, x - tx, y - ty)
        ctx.rectangle(x, y, tw, th)
        ctx.fill()
        sw, sh = src.get_width(), src.get_height()
        ox = (tx + tw / 2) - sw / 2
        oy = sh / 2 - (ty + th / 2)
        entries.append((name, x, y, tw, th, ox, oy, tx, ty, sw, sh))
    sheet.write_to_png(png_path)

    texture = os.path.basename(png_path)
    with open(plist_path, "w", encoding="utf-8") as f:
        f.write(plist_text(entries, texture, width, height))


def num(v):
    return str(int(v)) if float(v).is_integer() else f"{v:g}"


def plist_text(entries, texture, width, height):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
           '<plist version="1.0">', "<dict>", "    <key>frames</key>", "    <dict>"]
    for name, x, y, w, h, ox, oy, tx, ty, sw, sh in sorted(entries):
        out += [f"        <key>{name}</key>", "        <dict>",
                "            <key>frame</key>", f"            <string>{{{{{x},{y}}},{{{w},{h}}}}}</string>",
                "            <key>offset</key>", f"            <string>{{{num(ox)},{num(oy)}}}</string>",
                "            <key>rotated</key>", "            <false/>",
                "            <key>sourceColorRect</key>", f"            <string>{{{{{tx},{ty}}},{{{w},{h}}}}}</string>",
                "            <key>sourceSize</key>", f"            <string>{{{sw},{sh}}}</string>",
                "        </dict>"]
    out += ["    </dict>", "    <key>metadata</key>", "    <dict>",
            "        <key>format</key>", "        <integer>2</integer>",
            "        <key>realTextureFileName</key>", f"        <string>{texture}</string>",
            "        <key>size</key>", f"        <string>{{{width},{height}}}</string>",
            "        <key>textureFileName</key>", f"        <string>{texture}</string>",
            "    </dict>", "</dict>", "</plist>", ""]
    return "\n".join(out)
