#!/usr/bin/env python3
"""Turns a chosen candidate into a stage ready to ship.

Optionally clears away clutter: each square or obstacle (never the start or the goal) is taken away in
turn, and stays away when the optimum is unchanged, every kind named with --needs still matters (taking
it away changes the optimum) and the solver still meets at least --keep-states of the states it met
before (so decoys that make the board worth thinking about stay). Then the counts are set from the
solver: perfect = the optimum, steps = optimum + slack, and the stored solution is the solver's optimal
one that the hint replays. Prints the stage in the text format, under a new id when --id is given.

With --declutter KIND it also takes pieces of one kind away (a board crowded with chickens, say) while
the optimum and the needed kinds stay, down to --keep-at-most of them.

usage: polish.py FILE --stage ID [--id NEW] [--slack N] [--simplify] [--needs KIND]
                 [--declutter KIND [--keep-at-most N]] [--tool PATH]
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import stagekit  # noqa: E402


def kinds_matter(tool, stage, needs, optimal, max_states=None):
    """Every kind of `needs` is on the board and taking it away changes the optimum (a search that gives
    up at max_states counts as changed)."""
    for kind in needs:
        if kind not in stage.kinds():
            return False
        if tool.solve(stagekit.without_kind(stage, kind), max_states=max_states)["optimal"] == optimal:
            return False
    return True


def removals(stage):
    """(row, column, token) for every cell holding something that can be taken away."""
    for r, row in enumerate(stage.rows):
        for x, t in enumerate(row):
            floor, occupant = stagekit.split_token(t)
            if floor == "G" or occupant == "@":
                continue
            if occupant:
                yield r, x, floor  # take the obstacle off, keep the floor
            elif floor != ".":
                yield r, x, "."


def simplify(tool, stage, needs, keep):
    base = tool.solve(stage)
    optimal, states = base["optimal"], base["states"]
    # A removal that makes the search many times larger makes the stage slower to prove, not better.
    cap = max(100000, 4 * states)
    changed = True
    while changed:
        changed = False
        for r, x, replacement in list(removals(stage)):
            trial = stage.copy()
            trial.rows[r][x] = replacement
            got = tool.solve(trial, max_states=cap)
            if got["optimal"] != optimal or got["states"] < keep * states:
                continue
            if not kinds_matter(tool, trial, needs, optimal, max_states=cap):
                continue
            stage = trial
            changed = True
    return stage


def declutter(tool, stage, kind, needs, keep_at_most):
    """Takes obstacles or squares of one kind away, one at a time, while the optimum stays and the kinds
    of `needs` still matter, until at most `keep_at_most` are left or none can go."""
    optimal = tool.solve(stage)["optimal"]
    letter = stagekit.KIND_LETTER[kind]
    changed = True
    while changed and stage.count_of(kind) > keep_at_most:
        changed = False
        for r, row in enumerate(stage.rows):
            for x, t in enumerate(row):
                floor, occupant = stagekit.split_token(t)
                if kind in ("crap", "animal"):
                    if not occupant.startswith(letter):
                        continue
                    replacement = floor
                elif floor == letter:
                    replacement = stagekit.join_token(".", occupant)
                else:
                    continue
                trial = stage.copy()
                trial.rows[r][x] = replacement
                if tool.solve(trial, max_states=2000000)["optimal"] != optimal:
                    continue
                if not kinds_matter(tool, trial, needs, optimal, max_states=2000000):
                    continue
                stage, changed = trial, True
                if stage.count_of(kind) <= keep_at_most:
                    return stage
    return stage


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("file")
    ap.add_argument("--stage", type=int, required=True)
    ap.add_argument("--id", type=int)
    ap.add_argument("--slack", type=int, default=4)
    ap.add_argument("--simplify", action="store_true")
    ap.add_argument("--keep-states", type=float, default=0.8)
    ap.add_argument("--needs", action="append", default=[])
    ap.add_argument("--declutter", metavar="KIND", help="take away pieces of this kind while the optimum stays")
    ap.add_argument("--keep-at-most", type=int, default=0, help="with --declutter: stop at this many")
    ap.add_argument("--tool", default=stagekit.default_tool())
    args = ap.parse_args()
    tool = stagekit.Tool(args.tool)

    found = [s for s in stagekit.parse_file(args.file) if s.id == args.stage]
    if not found:
        sys.exit("%s: no stage %d" % (args.file, args.stage))
    stage = found[0]
    if args.simplify:
        stage = simplify(tool, stage, args.needs, args.keep_states)
    if args.declutter:
        stage = declutter(tool, stage, args.declutter, args.needs, args.keep_at_most)
    solved = tool.solve(stage)
    if solved["optimal"] is None:
        sys.exit("stage %d cannot be cleared" % stage.id)
    stage.perfect = solved["optimal"]
    stage.steps = solved["optimal"] + args.slack
    stage.solution = solved["solution"].split(",")
    if args.id is not None:
        stage.id = args.id
    sys.stdout.write("# optimum %d, %d states\n" % (solved["optimal"], solved["states"]))
    sys.stdout.write(stage.text())


if __name__ == "__main__":
    main()
