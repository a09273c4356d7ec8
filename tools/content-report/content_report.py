#!/usr/bin/env python3
"""The measures of the shipped stages: for every area, each stage's optimum, board size, kinds and the
number of board states the solver meets before it proves the optimum (a rough measure of how much there
is to get lost in), with what the stored solution does (free flicks, pushes, jumps, cracks broken) and,
for each kind, the optimum once that kind is taken away. Also the checks a designer wants at a glance:
two stages that are the same up to mirroring, the curve of optima within each area, and kinds whose
removal changes nothing.

Every optimum comes from quimbel-stage's solver; this script only reads the stage files and formats.

usage: content_report.py [--content DIR] [--tool PATH] [--out FILE.md] [--svg FILE.svg] [--json FILE]
"""

import argparse
import glob
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import stagekit  # noqa: E402

DIRS = {"U": 0, "D": 1, "R": 2, "L": 3}
KIND_SHORT = {"ground": "nori", "rock": "wasabi", "crack": "soy", "jump": "pudding", "crap": "chicken",
              "animal": "roll"}


def area_of(stage_id, membership):
    """(area, stage number) of a stage: from the area lists when known, else from the id's thousands
    (1001 is area 1 stage 1); (None, None) for a stage outside every area."""
    if stage_id in membership:
        return membership[stage_id]
    return None, None


def read_membership(content):
    """stage id -> (area id, stage no) from the content's area stage lists, when they can be read."""
    out = {}
    for path in glob.glob(os.path.join(content, "**", "*.json"), recursive=True):
        try:
            with open(path, encoding="utf-8") as f:
                data = json.load(f)
        except (OSError, ValueError):
            continue
        rows = data.get("area_stage") if isinstance(data, dict) else None
        for row in rows or []:
            out[int(row["stage_id"])] = (int(row["area_id"]), int(row["stage_no"]))
    return out


def neighbour(cell, d, width, height):
    x, y = cell % width, cell // width
    if d == 0:
        return cell + width if y + 1 < height else -1
    if d == 1:
        return cell - width if y > 0 else -1
    if d == 2:
        return cell + 1 if x + 1 < width else -1
    return cell - 1 if x > 0 else -1


def solution_facts(tool, stage, path):
    """What the stored solution does, from the game's own replay of it."""
    p = tool.run("replay", path, "--stage", str(stage.id), "--json")
    steps = json.loads(p.stdout)["steps"]
    floors = {}
    for x, y, t in stage.cells():
        floors[x + y * stage.width] = stagekit.split_token(t)[0]
    start = [x + y * stage.width for x, y, t in stage.cells() if "@" in t][0]
    facts = {"flicks": len(steps), "free": 0, "pushes": 0, "jumps": 0, "broken": 0, "hole_stops": 0,
             "ground_stops": 0, "roll_stops": 0}
    piece, count, crap, broken, animals = start, 0, None, [], []
    for step in steps:
        d = DIRS[step["flick"]]
        if crap is not None and sorted(step["crap"]) != sorted(crap):
            facts["pushes"] += 1
        if step["count"] == count and (step["piece"] != piece or sorted(step["crap"]) != sorted(crap or [])):
            facts["free"] += 1
        # Cells the slide passed, for the pads it bounced on.
        c = piece
        while True:
            n = neighbour(c, d, stage.width, stage.height)
            if n < 0 or c == step["piece"]:
                break
            c = n
            if floors.get(c) == "J":
                facts["jumps"] += 1
                break
        end = step["piece"]
        ahead = neighbour(end, d, stage.width, stage.height)
        if end != piece and ahead >= 0:
            if ahead in broken:
                facts["hole_stops"] += 1
            if any(a[0] == ahead for a in animals):
                facts["roll_stops"] += 1
        if end != piece and floors.get(end) == "N":
            facts["ground_stops"] += 1
        piece, count, crap, broken, animals = end, step["count"], step["crap"], step["broken"], step["animals"]
    facts["broken"] = len(broken)
    facts["result"] = steps[-1]["result"] if steps else "none"
    return facts


def measure(tool, stage, path, ablate=True):
    solved = tool.solve(stage, limit=stage.steps)
    row = {
        "stage_id": stage.id, "file": os.path.relpath(path), "width": stage.width, "height": stage.height,
        "kinds": stage.kinds(), "counts": {k: stage.count_of(k) for k in stage.kinds()},
        "optimal": solved["optimal"], "perfect": stage.perfect, "steps": stage.steps,
        "states": solved["states"], "idea": " ".join(stage.comments),
    }
    row.update(solution_facts(tool, stage, path))
    if ablate:
        row["without"] = {}
        for kind in stage.kinds():
            got = tool.solve(stagekit.without_kind(stage, kind))
            row["without"][kind] = got["optimal"]
    return row


def curve_notes(rows):
    """Where an area's optimum falls by more than a small dip, outside the first stage after a lock."""
    notes = []
    for a, b in zip(rows, rows[1:]):
        if a["optimal"] is None or b["optimal"] is None:
            continue
        after_lock = (b["stage_no"] - 1) % 5 == 0
        if b["optimal"] < a["optimal"] - (3 if after_lock else 1):
            notes.append("stage %d falls from %d to %d" % (b["stage_no"], a["optimal"], b["optimal"]))
    return notes


def svg_plot(areas):
    """A small line plot of the optimum by stage number, one line per area."""
    colours = {1: "#d9534f", 2: "#f0ad4e", 3: "#5b8ff9"}
    w, h, left, bottom = 640, 300, 40, 30
    top_value = max([r["optimal"] or 0 for rows in areas.values() for r in rows] + [1])
    sx = (w - left - 20) / 29.0
    sy = (h - bottom - 20) / float(top_value)
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" font-family="sans-serif" '
             'font-size="11">' % (w, h), '<rect width="100%" height="100%" fill="white"/>']
    for v in range(0, top_value + 1, 2):
        y = h - bottom - v * sy
        parts.append('<line x1="%d" y1="%.1f" x2="%d" y2="%.1f" stroke="#ddd"/>' % (left, y, w - 20, y))
        parts.append('<text x="%d" y="%.1f" text-anchor="end">%d</text>' % (left - 4, y + 4, v))
    for n in range(1, 31, 5):
        x = left + (n - 1) * sx
        parts.append('<text x="%.1f" y="%d" text-anchor="middle">%d</text>' % (x, h - bottom + 14, n))
    for k in range(1, 6):
        x = left + (5 * k - 0.5) * sx  # between stage 5k and the first stage behind lock k
        parts.append('<line x1="%.1f" y1="10" x2="%.1f" y2="%d" stroke="#bbb" stroke-dasharray="3,3"/>'
                     % (x, x, h - bottom))
    for area, rows in sorted(areas.items()):
        pts = " ".join("%.1f,%.1f" % (left + (r["stage_no"] - 1) * sx, h - bottom - (r["optimal"] or 0) * sy)
                       for r in rows)
        colour = colours.get(area, "#555")
        parts.append('<polyline fill="none" stroke="%s" stroke-width="2" points="%s"/>' % (colour, pts))
        parts.append('<text x="%d" y="%d" fill="%s">area %d</text>' % (left + 10, 14 + 14 * area, colour, area))
    parts.append('<text x="%d" y="%d" text-anchor="middle">stage number (dashed: locks)</text>'
                 % (w // 2, h - 4))
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def kinds_text(row):
    parts = []
    for k in row["kinds"]:
        without = row.get("without", {}).get(k, "?")
        shown = "x" if without is None else without
        parts.append("%s %d (%s)" % (KIND_SHORT[k], row["counts"][k], shown))
    return ", ".join(parts)


def idea_text(row):
    """A short account of what makes the stage, from its stored solution and from the optima without each
    kind: a kind the stage cannot be cleared without, one that shortens the way, or one that is in it."""
    opt = row["optimal"]
    parts = []
    without = row.get("without", {})
    needed = [KIND_SHORT[k] for k, o in without.items() if o is None]
    helps = [KIND_SHORT[k] for k, o in without.items() if o is not None and o > opt]
    blocks = [KIND_SHORT[k] for k, o in without.items() if o is not None and o < opt]
    if row["hole_stops"]:
        parts.append("a puddle crossed once becomes the wall to stop against")
    elif row["broken"]:
        parts.append("%d puddle%s spilt on the way" % (row["broken"], "s" if row["broken"] > 1 else ""))
    if row["jumps"]:
        parts.append("%d pudding bounce%s" % (row["jumps"], "s" if row["jumps"] > 1 else ""))
    if row["pushes"]:
        parts.append("the chicken pushed %d time%s" % (row["pushes"], "s" if row["pushes"] > 1 else ""))
    if row["roll_stops"]:
        parts.append("a stop against a rolling norimaki")
    if row["free"]:
        parts.append("%d free flick%s" % (row["free"], "s" if row["free"] > 1 else ""))
    if needed:
        parts.append("no way without the " + " and ".join(needed))
    if helps:
        parts.append("longer without the " + " and ".join(helps))
    if blocks:
        parts.append("the " + " and ".join(blocks) + " stand in the short way")
    return "; ".join(parts)


def does_text(row):
    bits = []
    if row["free"]:
        bits.append("%d free" % row["free"])
    for key, name in (("pushes", "push"), ("jumps", "jump"), ("broken", "crack"), ("hole_stops", "hole stop"),
                      ("roll_stops", "roll stop"), ("ground_stops", "nori stop")):
        if row[key]:
            bits.append("%d %s" % (row[key], name))
    return ", ".join(bits)


def markdown(areas, others, duplicates):
    out = ["# Stage measures", "",
           "Optimum: the fewest counted moves (the solver's proof). States: board states the solver met "
           "within the step count before it proved the optimum. Kinds: how many of each, and in brackets "
           "the optimum once that kind is taken away (x: no longer clearable). Solution: what the stored "
           "solution does (flicks that cost no move, pushes, jumps, cracks broken, stops against a hole, "
           "a roll or on nori).", ""]
    header = ("| no | id | size | opt | steps | states | kinds (optimum without) | solution | what it asks |",
              "|---:|---:|:---:|---:|---:|---:|:---|:---|:---|")
    for area, rows in sorted(areas.items()):
        out += ["## Area %d" % area, "", header[0], header[1]]
        for r in rows:
            out.append("| %d | %d | %dx%d | %s | %d | %d | %s | %d flicks%s | %s |" % (
                r["stage_no"], r["stage_id"], r["width"], r["height"], r["optimal"], r["steps"], r["states"],
                kinds_text(r), r["flicks"], (", " + does_text(r)) if does_text(r) else "", r["idea"] or idea_text(r)))
        opt = [r["optimal"] for r in rows]
        out += ["", "Optima: " + " ".join(str(o) for o in opt), ""]
        notes = curve_notes(rows)
        if notes:
            out += ["Curve: " + "; ".join(notes), ""]
    if others:
        out += ["## Stages outside the areas (tutorial, puzzle challenges)", "", header[0], header[1]]
        for r in others:
            out.append("| - | %d | %dx%d | %s | %d | %d | %s | %d flicks%s | %s |" % (
                r["stage_id"], r["width"], r["height"], r["optimal"], r["steps"], r["states"], kinds_text(r),
                r["flicks"], (", " + does_text(r)) if does_text(r) else "", r["idea"] or idea_text(r)))
        out.append("")
    total = sum(r["states"] for rows in areas.values() for r in rows) + sum(r["states"] for r in others)
    count = sum(len(rows) for rows in areas.values()) + len(others)
    out += ["## Totals", "", "%d stages, %d states in all." % (count, total), ""]
    out += ["Same up to mirroring: " + ("; ".join(duplicates) if duplicates else "none"), ""]
    return "\n".join(out)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(os.path.dirname(here))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--content", default=os.path.join(root, "content"))
    ap.add_argument("--tool", default=stagekit.default_tool())
    ap.add_argument("--out", help="write the Markdown report here (default: standard output)")
    ap.add_argument("--svg", help="write the plot of optima here")
    ap.add_argument("--json", help="write every measure here")
    ap.add_argument("--no-ablation", action="store_true", help="skip the optima without each kind")
    args = ap.parse_args()
    tool = stagekit.Tool(args.tool)

    membership = read_membership(args.content)
    areas, others, seen, duplicates = {}, [], {}, []
    for path in sorted(glob.glob(os.path.join(args.content, "**", "*.stage"), recursive=True)):
        for stage in stagekit.parse_file(path):
            key = stagekit.canonical_key(stage)
            if key in seen:
                duplicates.append("%d and %d" % (seen[key], stage.id))
            seen.setdefault(key, stage.id)
            row = measure(tool, stage, path, ablate=not args.no_ablation)
            area, number = area_of(stage.id, membership)
            if area is None and 1000 < stage.id < 4000 and stage.id % 1000 <= 30:
                area, number = stage.id // 1000, stage.id % 1000
            if area is None or area == 99999:
                others.append(row)
            else:
                row["area_id"], row["stage_no"] = area, number
                areas.setdefault(area, []).append(row)
            print("measured stage %d" % stage.id, file=sys.stderr)
    for rows in areas.values():
        rows.sort(key=lambda r: r["stage_no"])

    text = markdown(areas, others, duplicates)
    if args.out:
        with open(args.out, "w", encoding="utf-8") as f:
            f.write(text)
    else:
        sys.stdout.write(text)
    if args.svg:
        with open(args.svg, "w", encoding="utf-8") as f:
            f.write(svg_plot(areas))
    if args.json:
        with open(args.json, "w", encoding="utf-8") as f:
            json.dump({"areas": areas, "others": others, "duplicates": duplicates}, f, indent=1)


if __name__ == "__main__":
    main()
