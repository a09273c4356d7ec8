"""Reading stage text files for the content measures and for choosing generated stages.

A small reader of the stage text format (the grid of cells, top row first; docs/stages.md), the board's
mirror images, and calls of quimbel-stage for optima. The rules themselves are never re-implemented here:
every optimum comes from the stage tool's solver.
"""

import json
import os
import re
import subprocess
import tempfile

# Cell tokens: a floor letter (. G N R C J), then optionally @ (start), c (pushed obstacle) or a with
# the walking obstacle's directions (aUL); on a plain floor the floor letter may be left out ("c", "aUL").
FLOOR_KIND = {"N": "ground", "R": "rock", "C": "crack", "J": "jump"}
KIND_ORDER = ["ground", "rock", "crack", "jump", "crap", "animal"]
KIND_LETTER = {"ground": "N", "rock": "R", "crack": "C", "jump": "J", "crap": "c", "animal": "a"}


FLOORS = ".GNRCJ"


def split_token(token):
    """(floor letter, what stands on it) of a cell token: "Nc" gives ("N", "c"), "aUL" gives (".", "aUL")."""
    if token[0] in FLOORS:
        return token[0], token[1:]
    return ".", token


def join_token(floor, occupant):
    if occupant and floor == ".":
        return occupant
    return floor + occupant


class Stage:
    def __init__(self, stage_id, file, line):
        self.id = stage_id
        self.file = file
        self.line = line
        self.steps = None
        self.perfect = None
        self.solution = []
        self.rows = []  # top row first, one token per cell
        self.comments = []  # comment lines just before the stage

    @property
    def width(self):
        return len(self.rows[0]) if self.rows else 0

    @property
    def height(self):
        return len(self.rows)

    def cells(self):
        """(x, y, token) with y = 0 at the bottom."""
        for r, row in enumerate(self.rows):
            y = self.height - 1 - r
            for x, token in enumerate(row):
                yield x, y, token

    def kinds(self):
        found = set()
        for _, _, t in self.cells():
            floor, occupant = split_token(t)
            if floor in FLOOR_KIND:
                found.add(FLOOR_KIND[floor])
            if occupant.startswith("c"):
                found.add("crap")
            if occupant.startswith("a"):
                found.add("animal")
        return [k for k in KIND_ORDER if k in found]

    def count_of(self, kind):
        n = 0
        for _, _, t in self.cells():
            floor, occupant = split_token(t)
            if kind in ("crap", "animal"):
                n += occupant.startswith(KIND_LETTER[kind])
            else:
                n += floor == KIND_LETTER[kind]
        return n

    def board_key(self):
        return "/".join(" ".join(row) for row in self.rows)

    def text(self, with_counts=True):
        out = ["stage %d" % self.id]
        if with_counts and self.steps is not None:
            out.append("steps %d" % self.steps)
        if with_counts and self.perfect is not None:
            out.append("perfect %d" % self.perfect)
        if with_counts and self.solution:
            out.append("solution " + ",".join(self.solution))
        out.append("board")
        widths = [max(len(row[x]) for row in self.rows) for x in range(self.width)]
        for row in self.rows:
            out.append("  " + "  ".join(t.ljust(widths[x]) for x, t in enumerate(row)).rstrip())
        return "\n".join(out) + "\n"

    def copy(self):
        s = Stage(self.id, self.file, self.line)
        s.steps, s.perfect, s.solution = self.steps, self.perfect, list(self.solution)
        s.rows = [list(r) for r in self.rows]
        return s


def parse_text(text, file="<text>"):
    stages = []
    current = None
    in_board = False
    pending_comments = []
    for n, raw in enumerate(text.splitlines(), 1):
        hash_at = raw.find("#")
        if hash_at >= 0:
            comment = raw[hash_at + 1:].strip()
            if not in_board:
                pending_comments.append(comment)
            raw = raw[:hash_at]
        words = raw.split()
        if not words:
            if hash_at < 0:
                pending_comments = []  # a blank line parts a file's comments from the next stage
            in_board = False
            continue
        head = words[0]
        if in_board and head not in ("stage", "steps", "perfect", "solution", "board"):
            current.rows.append(words)
            continue
        in_board = False
        if head == "stage":
            current = Stage(int(words[1]), file, n)
            current.comments = [c for c in pending_comments if c]
            pending_comments = []
            stages.append(current)
        elif head == "steps":
            current.steps = int(words[1])
        elif head == "perfect":
            current.perfect = int(words[1])
        elif head == "solution":
            current.solution = [m for m in re.split(r"[\s,]+", " ".join(words[1:])) if m]
        elif head == "board":
            in_board = True
        else:
            raise ValueError("%s:%d: unknown statement %r" % (file, n, head))
    return stages


def parse_file(path):
    with open(path, encoding="utf-8") as f:
        return parse_text(f.read(), path)


SWAP_H = str.maketrans("LR", "RL")
SWAP_V = str.maketrans("UD", "DU")


def _swap_token(token, table):
    floor, occupant = split_token(token)
    if occupant.startswith("a"):
        return join_token(floor, "a" + occupant[1:].translate(table))
    return token


def mirrored(stage, horizontal, vertical):
    s = stage.copy()
    rows = s.rows
    if horizontal:
        rows = [[_swap_token(t, SWAP_H) for t in reversed(r)] for r in rows]
        s.solution = [m.translate(SWAP_H) for m in s.solution]
    if vertical:
        rows = [[_swap_token(t, SWAP_V) for t in r] for r in reversed(rows)]
        s.solution = [m.translate(SWAP_V) for m in s.solution]
    s.rows = rows
    return s


def canonical_key(stage):
    """The same text for a board and each of its mirror images."""
    return min(mirrored(stage, h, v).board_key() for h in (False, True) for v in (False, True))


def without_kind(stage, kind):
    """The board with every square of the kind made plain, or every obstacle of the kind taken away."""
    s = stage.copy()
    letter = KIND_LETTER[kind]
    for r, row in enumerate(s.rows):
        for x, t in enumerate(row):
            floor, occupant = split_token(t)
            if kind in ("crap", "animal"):
                if occupant.startswith(letter):
                    row[x] = floor
            elif floor == letter:
                row[x] = join_token(".", occupant)
    return s


class Tool:
    """quimbel-stage, run as a program."""

    def __init__(self, path):
        self.path = path

    def run(self, *args):
        p = subprocess.run([self.path, *args], capture_output=True, text=True)
        if p.returncode == 2:
            raise RuntimeError("quimbel-stage %s: %s" % (" ".join(args), p.stderr.strip() or p.stdout.strip()))
        return p

    def solve(self, stage, limit=None, max_states=None):
        """{"optimal": n or None, "solution": str or None, "states": k} with the step limit given
        (None: no limit)."""
        with tempfile.NamedTemporaryFile("w", suffix=".stage", delete=False, encoding="utf-8") as f:
            f.write(stage.text(with_counts=False))
            path = f.name
        try:
            args = ["solve", path, "--json"]
            args += ["--limit", str(limit)] if limit is not None else ["--no-limit"]
            if max_states:
                args += ["--max-states", str(max_states)]
            p = self.run(*args)
            return json.loads(p.stdout)
        finally:
            os.unlink(path)

    def check_files(self, paths):
        p = self.run("check", "--json", *paths)
        return json.loads(p.stdout)


def default_tool():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(os.path.dirname(here))
    env = os.environ.get("QUIMBEL_STAGE")
    if env:
        return env
    for build in sorted(os.listdir(os.path.join(root, "build"))) if os.path.isdir(os.path.join(root, "build")) else []:
        candidate = os.path.join(root, "build", build, "tools", "quimbel-stage", "quimbel-stage")
        if os.path.exists(candidate):
            return candidate
    return "quimbel-stage"
