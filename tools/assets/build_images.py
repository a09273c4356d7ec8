#!/usr/bin/env python3
"""Builds the game's pictures from the drawing code in art/: every module there may offer
  pictures() -> {packaged path: Svg}             single PNG files,
  sheets()   -> {plist path: [(frame name, Svg)]} sprite sheets (packed by sheet_packer),
  files()    -> {packaged path: text}            text files (timelines, particle definitions).
SVG is rendered by rsvg-convert. A render is kept under its content hash, so an unchanged picture is
never rendered again and only files whose content changed are rewritten; files this builder wrote
before and no longer makes are removed. Output is deterministic.

usage: build_images.py --out BUILD/assets --work BUILD/assets_work [--stamp FILE] [--jobs N]
"""

import argparse
import concurrent.futures
import hashlib
import importlib
import json
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ART = os.path.normpath(os.path.join(HERE, "..", "..", "art"))
sys.path[:0] = [HERE, ART]

import sheet_packer  # noqa: E402

FONT_FILE = "MTLmr3m.ttf"
PACKER_VERSION = "1"


def digest(*parts):
    h = hashlib.sha1()
    for p in parts:
        h.update(p.encode("utf-8") if isinstance(p, str) else p)
        h.update(b"\0")
    return h.hexdigest()


def check_tools():
    if not shutil.which("rsvg-convert"):
        raise SystemExit("build_images: rsvg-convert is missing (Debian package librsvg2-bin)")
    # Labels name the game's font by family; make sure fontconfig resolves it to that file and not to a
    # fallback, which would silently change every label.
    try:
        found = subprocess.run(["fc-match", "-f", "%{file}", "MotoyaLMaru"], capture_output=True, text=True,
                               check=True).stdout
    except (OSError, subprocess.CalledProcessError) as e:
        raise SystemExit(f"build_images: fc-match failed ({e}); install fontconfig")
    if os.path.basename(found) != FONT_FILE:
        raise SystemExit(f"build_images: the font family MotoyaLMaru resolves to '{found}', not {FONT_FILE}; "
                         "install fonts-motoya-l-maruberi")


def art_modules():
    names = sorted(f[:-3] for f in os.listdir(ART) if f.endswith(".py") and not f.startswith("_"))
    return [importlib.import_module(n) for n in names]


def render(svg_text, target):
    tmp = target + ".tmp"
    r = subprocess.run(["rsvg-convert", "-f", "png", "-o", tmp], input=svg_text.encode("utf-8"),
                       capture_output=True)
    if r.returncode != 0:
        raise RuntimeError(f"rsvg-convert failed for {target}: {r.stderr.decode(errors='replace').strip()}")
    os.replace(tmp, target)


def write_if_changed(path, data):
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return False
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)
    return True


def collect():
    pictures, sheets, files = {}, {}, {}
    owner = {}

    def claim(path, module):
        if path in owner:
            raise SystemExit(f"build_images: {path} is made by both art/{owner[path]}.py and art/{module}.py")
        owner[path] = module

    for m in art_modules():
        name = m.__name__
        for path, svg in (m.pictures() if hasattr(m, "pictures") else {}).items():
            claim(path, name)
            pictures[path] = svg.text()
        for path, frames in (m.sheets() if hasattr(m, "sheets") else {}).items():
            claim(path, name)
            claim(path[:-len(".plist")] + ".png", name)
            seen = set()
            for frame, _ in frames:
                if frame in seen:
                    raise SystemExit(f"build_images: frame {frame} appears twice in {path}")
                seen.add(frame)
            sheets[path] = [(frame, svg.text()) for frame, svg in frames]
        for path, text in (m.files() if hasattr(m, "files") else {}).items():
            claim(path, name)
            files[path] = text
    return pictures, sheets, files


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--stamp")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    args = ap.parse_args()
    started = time.monotonic()
    check_tools()

    pictures, sheets, files = collect()
    cache = os.path.join(args.work, "render")
    os.makedirs(cache, exist_ok=True)

    # Render every SVG not yet in the cache.
    wanted = {}
    for text in pictures.values():
        wanted[digest(text)] = text
    for frames in sheets.values():
        for _, text in frames:
            wanted[digest(text)] = text
    todo = {k: t for k, t in wanted.items() if not os.path.exists(os.path.join(cache, k + ".png"))}
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        for f in [pool.submit(render, t, os.path.join(cache, k + ".png")) for k, t in todo.items()]:
            f.result()

    made, changed = set(), 0
    for path, text in pictures.items():
        with open(os.path.join(cache, digest(text) + ".png"), "rb") as f:
            changed += write_if_changed(os.path.join(args.out, path), f.read())
        made.add(path)
    for plist, frames in sheets.items():
        key = digest(PACKER_VERSION, open(sheet_packer.__file__, "rb").read(), *[n + digest(t) for n, t in frames])
        png = plist[:-len(".plist")] + ".png"
        done = os.path.join(args.work, "sheets", key)
        if not os.path.exists(done):
            os.makedirs(done, exist_ok=True)
            sheet_packer.pack([(n, os.path.join(cache, digest(t) + ".png")) for n, t in frames],
                              os.path.join(done, os.path.basename(plist)), os.path.join(done, os.path.basename(png)))
        for p in (plist, png):
            with open(os.path.join(done, os.path.basename(p)), "rb") as f:
                changed += write_if_changed(os.path.join(args.out, p), f.read())
            made.add(p)
    for path, text in files.items():
        changed += write_if_changed(os.path.join(args.out, path), text.encode("utf-8"))
        made.add(path)

    # Remove what an earlier run made and this one does not, and renders nothing uses any more.
    record = os.path.join(args.work, "images_made.json")
    before = set(json.load(open(record))) if os.path.exists(record) else set()
    for stale in sorted(before - made):
        p = os.path.join(args.out, stale)
        if os.path.exists(p):
            os.remove(p)
    with open(record, "w") as f:
        json.dump(sorted(made), f, indent=0)
    for name in os.listdir(cache):
        if name.endswith(".png") and name[:-4] not in wanted:
            os.remove(os.path.join(cache, name))

    if args.stamp:
        with open(args.stamp, "w") as f:
            f.write("\n".join(sorted(made)) + "\n")
    print(f"images: {len(made)} files ({len(todo)} rendered, {changed} written) in "
          f"{time.monotonic() - started:.1f} s")


if __name__ == "__main__":
    main()
