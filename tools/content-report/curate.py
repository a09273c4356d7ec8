#!/usr/bin/env python3
"""Looks at generated stage candidates the way a designer chooses among them.

For every candidate: its size and optimum, the states the solver met, and for each kind on the board
the optimum once that kind is taken away (plain floor for a square kind, nothing for an obstacle). A kind
whose removal leaves the optimum unchanged does not carry the stage's idea; a candidate whose new kind
is of that sort is marked. Candidates equal to a shipped stage, or to another candidate, up to mirroring
are marked too.

usage: curate.py CANDIDATE_FILE... [--against DIR] [--needs KIND] [--tool PATH]
"""

import argparse
import glob
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import stagekit  # noqa: E402


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("files", nargs="+")
    ap.add_argument("--against", help="folder of shipped stage files to compare with")
    ap.add_argument("--needs", action="append", default=[], help="a kind that must matter (repeatable)")
    ap.add_argument("--tool", default=stagekit.default_tool())
    ap.add_argument("--show", action="store_true", help="print the boards of the candidates that pass")
    args = ap.parse_args()
    tool = stagekit.Tool(args.tool)

    known = {}
    if args.against:
        for path in sorted(glob.glob(os.path.join(args.against, "**", "*.stage"), recursive=True)):
            for s in stagekit.parse_file(path):
                known[stagekit.canonical_key(s)] = s.id

    for path in args.files:
        for s in stagekit.parse_file(path):
            key = stagekit.canonical_key(s)
            dup = known.get(key)
            base = tool.solve(s)
            parts = []
            good = True
            for kind in s.kinds():
                without = tool.solve(stagekit.without_kind(s, kind))["optimal"]
                shown = "x" if without is None else str(without)
                parts.append("%s:%d->%s" % (kind, s.count_of(kind), shown))
                if kind in args.needs and without == base["optimal"]:
                    good = False
            for kind in args.needs:
                if kind not in s.kinds():
                    good = False
            mark = "ok " if good and dup is None else "-- "
            print("%s%d %dx%d opt %s states %d  %s%s" % (
                mark, s.id, s.width, s.height, base["optimal"], base["states"], " ".join(parts),
                "  SAME AS %s" % dup if dup is not None else ""))
            if args.show and good and dup is None:
                print(s.text())
            known.setdefault(key, s.id)


if __name__ == "__main__":
    main()
