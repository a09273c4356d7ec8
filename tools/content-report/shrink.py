#!/usr/bin/env python3
"""Fits stages that are taller than the puzzle screen allows into the allowed height.

Each stage taller than --height rows loses whole rows: every choice of rows to take away (rows holding
the start or the goal only when nothing else works) is solved, and the choice that keeps the stage
closest to what it was wins: the same optimum first, then the same kinds mattering (taking a kind away
still changes the optimum, or still does not), then a solver state count closest to the old one. The
counts are set again from the solver: perfect = the optimum, steps = the optimum plus the stage's old
slack, and the stored solution is the solver's optimal one that the hint replays. The comments above a
stage stay. With --write the stage files are rewritten in place; otherwise the new boards are printed.

usage: shrink.py FILE... --height W:H [--height W:H ...] [--stage ID ...] [--jobs N] [--write] [--tool PATH]
"""

import argparse
import itertools
import math
import os
import sys
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import stagekit  # noqa: E402

MAX_STATES = 3000000


def kind_profile(tool, stage, optimal, limit):
    """For each kind on the board, whether taking it away changes the optimum (within the step limit)."""
    out = {}
    for kind in stage.kinds():
        got = tool.solve(stagekit.without_kind(stage, kind), limit=limit, max_states=MAX_STATES)["optimal"]
        out[kind] = got != optimal
    return out


def holds_start_or_goal(row):
    return any(stagekit.split_token(t)[1] == "@" or stagekit.split_token(t)[0] == "G" for t in row)


def candidates(stage, height):
    """Boards with height rows, from taking away height - stage.height rows; those keeping the start and
    the goal first."""
    drop = stage.height - height
    keep_all, lose_some = [], []
    for rows in itertools.combinations(range(stage.height), drop):
        trial = stage.copy()
        trial.rows = [r for n, r in enumerate(stage.rows) if n not in rows]
        lost = any(holds_start_or_goal(stage.rows[n]) for n in rows)
        (lose_some if lost else keep_all).append((rows, trial))
    return keep_all, lose_some


def shrink(tool, stage, height):
    # Searches stay within the stage's step count, as the game's own check does.
    limit = stage.steps
    before = tool.solve(stage, limit=limit, max_states=MAX_STATES)
    optimal, states = before["optimal"], before["states"]
    profile = kind_profile(tool, stage, optimal, limit)
    keep_all, _ = candidates(stage, height)
    best = None
    for rows, trial in keep_all:
        got = tool.solve(trial, limit=limit, max_states=MAX_STATES)
        if got["optimal"] is None:
            continue
        gap = abs(got["optimal"] - optimal)
        # Only the boards as long as the old one are worth the kind checks, unless none is.
        if best is not None and gap > best[0][0]:
            continue
        trial_profile = kind_profile(tool, trial, got["optimal"], limit)
        differ = sum(profile.get(k) != trial_profile.get(k) for k in set(profile) | set(trial_profile))
        spread = abs(math.log((got["states"] + 1) / (states + 1)))
        key = (gap, differ, spread)
        if best is None or key < best[0]:
            best = (key, rows, trial, got)
    if best is None:
        return None
    key, rows, trial, got = best
    trial.perfect = got["optimal"]
    trial.steps = got["optimal"] + (stage.steps - stage.perfect)
    trial.solution = got["solution"].split(",")
    return {"stage": trial, "rows": rows, "before": (optimal, states), "after": (got["optimal"], got["states"]),
            "kinds_differ": key[1]}


def rewrite(path, replacements):
    """Puts each replaced stage's statements and board where the old ones stood."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    out = []
    n = 0
    while n < len(lines):
        words = lines[n].split("#")[0].split()
        if words[:1] == ["stage"] and int(words[1]) in replacements:
            new = replacements[int(words[1])]
            n += 1
            while n < len(lines) and lines[n].split("#")[0].strip():
                n += 1
            out.extend(new.text().rstrip("\n").split("\n"))
            continue
        out.append(lines[n])
        n += 1
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(out))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("files", nargs="+")
    ap.add_argument("--height", action="append", required=True, help="WIDTH:ROWS, the rows a width allows")
    ap.add_argument("--stage", type=int, action="append", default=[], help="only these stages")
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--write", action="store_true")
    ap.add_argument("--tool", default=stagekit.default_tool())
    args = ap.parse_args()
    tool = stagekit.Tool(args.tool)
    limit = {int(w): int(h) for w, h in (item.split(":") for item in args.height)}

    work = []
    for path in args.files:
        for stage in stagekit.parse_file(path):
            if args.stage and stage.id not in args.stage:
                continue
            if stage.width in limit and stage.height > limit[stage.width]:
                work.append((path, stage))

    def run(item):
        path, stage = item
        return path, stage, shrink(tool, stage, limit[stage.width])

    failed = False
    by_file = {}
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for path, stage, result in pool.map(run, work):
            if result is None:
                print("stage %d: no smaller board can be cleared" % stage.id, file=sys.stderr)
                failed = True
                continue
            new = result["stage"]
            print("# stage %d: %dx%d -> %dx%d, rows taken away (top first) %s; optimum %d -> %d, states %d -> %d,"
                  " kinds changed %d" % (stage.id, stage.width, stage.height, new.width, new.height,
                                         ",".join(str(r) for r in result["rows"]), result["before"][0],
                                         result["after"][0], result["before"][1], result["after"][1],
                                         result["kinds_differ"]))
            if not args.write:
                print(new.text())
            by_file.setdefault(path, {})[stage.id] = new
    if args.write:
        for path, replacements in by_file.items():
            rewrite(path, replacements)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
