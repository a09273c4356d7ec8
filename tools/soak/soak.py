#!/usr/bin/env python3
"""Crash soak: kill -9 the game at random moments of an operation and check what the next start finds.

The operations: bootstrap of a fresh folder, the upgrade of a folder made with the first data version
only, the first clear of a stage that opens a talk, a capsule draw, an area's first visit (committed on
the database's writer thread) and a settings write. Each operation
runs on a fresh copy of a prepared data folder. It is first run to its end twice, which
gives the state after it (what differs between the two runs, such as times and hearts, is left out of
the comparison). Then, many times over, it is started again on a copy and killed at a random moment of
its usual duration, and the game is started once more on what the kill left. That next start must find
a database that passes PRAGMA integrity_check, hold the operation whole or not at all (every row and
setting it changes is at its value from before or, all of them, at its value from after), keep every
earlier progress row, and keep each area's star total equal to the sum of its stages' stars.

usage: soak.py BUILD_DIR [--kills N] [--work DIR] [--seed S]
"""

import argparse
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

DB = "quimbel_puzzle.db"
STORE = "UserDefault.txt"
# The player's progress: rows here may only grow or improve, never be lost.
PROGRESS_TABLES = ["area_user", "area_stage_user", "area_chara_user", "chara_user", "chara_talk_user"]
# Settings that hold a moment of the wall clock: when the hearts are all full again (key 1) and the latest
# clock reading the hearts have counted from (key 13). A play spends a heart before it starts, an
# operation of its own, and the moments move with the clock, so these are left out of the comparison.
TIME_KEYS = ("1", "13")


def read_store(folder):
    """The settings store as a dict; None when it is missing or damaged."""
    path = os.path.join(folder, STORE)
    if not os.path.exists(path):
        return {}
    with open(path, "rb") as f:
        lines = f.read().decode("utf-8", "replace").split("\n")
    if not lines or lines[0] != "quimbel-store 1":
        return None
    values = {}
    for line in lines[1:]:
        if line.startswith("end "):
            return values
        key, _, value = line.partition("\t")
        values[key] = value
    return None  # torn: no end line


def read_db(folder):
    """Every table's rows as a set of tuples, and the integrity check's verdict."""
    path = os.path.join(folder, DB)
    if not os.path.exists(path):
        return {}, "ok"
    con = sqlite3.connect(path, timeout=30)
    try:
        verdict = "; ".join(r[0] for r in con.execute("pragma integrity_check"))
        tables = {}
        for (name,) in con.execute("select name from sqlite_master where type = 'table'"):
            tables[name] = set(con.execute(f'select * from "{name}"'))
        return tables, verdict
    finally:
        con.close()


def facts(folder):
    """The state as a set of facts: ("row", table, row) and ("set", key, value)."""
    tables, verdict = read_db(folder)
    store = read_store(folder)
    out = set()
    for name, rows in tables.items():
        out |= {("row", name, row) for row in rows}
    for key, value in (store or {}).items():
        out.add(("set", key, value))
    return out, tables, store, verdict


def keys_of(fact_set):
    """What a fact is about: a row by table and contents, a setting by its key."""
    return {f[:2] if f[0] == "set" else f for f in fact_set}


class Soak:
    def __init__(self, build, work, rng):
        self.build = os.path.abspath(build)
        self.game = self.find("quimbel-puzzle", "src/quimbel-puzzle")
        self.data_tool = self.find("quimbel-data", "tools/quimbel-data/quimbel-data")
        self.op_tool = self.find("quimbel-soak-op", "tools/soak/quimbel-soak-op")
        self.work = work
        self.rng = rng
        self.counts = {}
        self.failures = []
        # A package that lists only the first data version, to make a folder that needs the upgrade.
        self.old_package = os.path.join(work, "package-1.0.1")
        os.makedirs(os.path.join(self.old_package, "init"), exist_ok=True)
        with open(os.path.join(self.old_package, "init", "version.txt"), "w") as f:
            f.write("1.0.1;\n")

    def find(self, *names):
        for name in names:
            path = os.path.join(self.build, name)
            if os.access(path, os.X_OK) and os.path.isfile(path):
                return path
        raise SystemExit(f"soak: none of {names} in {self.build}; build it first")

    # ---- the processes
    def game_cmd(self, folder, *args, old=False):
        cmd = [self.game, "--headless", "--data-dir=" + folder]
        if old:
            cmd.append("--assets=" + self.old_package)
        return cmd + list(args)

    def bootstrap_cmd(self, folder, old=False):
        cmd = [self.data_tool, "bootstrap", "--data-dir", folder]
        if old:
            cmd += ["--assets", self.old_package]
        return cmd

    def op_cmd(self, folder, *args):
        return [self.op_tool, "--data-dir", folder] + list(args)

    def run(self, cmd, timeout=300):
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
        p = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout, env=env)
        if p.returncode != 0:
            raise RuntimeError(f"{' '.join(cmd)} exited {p.returncode}: {p.stderr.decode()[-600:]}")
        return p

    def run_killed(self, cmd, after):
        """Starts the command and kills it with SIGKILL `after` seconds later (if it is still running)."""
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
        p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        try:
            p.wait(timeout=after)
            return False  # it ended first
        except subprocess.TimeoutExpired:
            p.send_signal(signal.SIGKILL)
            p.wait()
            return True

    def next_start(self, folder):
        """The game started again on the folder: the data preparation the title runs after its tap (the
        same as the data tool's), then the game itself up to its title."""
        self.run(self.bootstrap_cmd(folder))
        self.run(self.game_cmd(folder, "--frames=30"))

    # ---- prepared folders
    def prepare(self, name, steps):
        folder = os.path.join(self.work, "base-" + name)
        os.makedirs(folder)
        for step in steps:
            cmd = step(folder)
            if cmd:
                self.run(cmd)
        return folder

    def copy(self, base, name):
        folder = os.path.join(self.work, name)
        shutil.rmtree(folder, ignore_errors=True)
        if base:
            shutil.copytree(base, folder)
        else:
            os.makedirs(folder)
        return folder

    # ---- one operation
    def soak(self, name, base, op_cmd, kills, ignore_keys=()):
        before, before_tables, _, _ = facts(base) if base else (set(), {}, {}, "ok")
        runs = []
        for i in range(2):
            folder = self.copy(base, f"{name}-ref{i}")
            start = time.monotonic()
            self.run(op_cmd(folder))
            runs.append((time.monotonic() - start, facts(folder)[0]))
        duration = max(r[0] for r in runs)
        after = runs[0][1]
        volatile = keys_of(runs[0][1] ^ runs[1][1])
        volatile |= {("set", k) for k in tuple(ignore_keys) + TIME_KEYS}
        changed_keys = keys_of(before ^ after) - volatile
        before_part = {f for f in before if keys_of({f}) <= changed_keys}
        after_part = {f for f in after if keys_of({f}) <= changed_keys}

        c = self.counts.setdefault(name, {"kills": 0, "ended_first": 0, "none": 0, "whole": 0, "damaged": 0,
                                          "half": 0, "lost_progress": 0, "bad_totals": 0})
        for k in range(3 * kills):
            if c["kills"] >= kills:
                break
            folder = self.copy(base, f"{name}-kill")
            killed = self.run_killed(op_cmd(folder), self.rng.uniform(0, duration))
            c["kills" if killed else "ended_first"] += 1
            _, _, store, verdict = facts(folder)
            if verdict != "ok" or store is None:
                c["damaged"] += 1
                self.failures.append(f"{name} #{k}: after the kill: integrity {verdict!r}, store "
                                     f"{'damaged' if store is None else 'ok'}")
                continue
            try:
                self.next_start(folder)
            except Exception as e:  # the next start must always work
                c["damaged"] += 1
                self.failures.append(f"{name} #{k}: the next start failed: {e}")
                continue
            now, tables, store, verdict = facts(folder)
            if verdict != "ok" or store is None:
                c["damaged"] += 1
                self.failures.append(f"{name} #{k}: after the next start: integrity {verdict!r}")
                continue
            now_part = {f for f in now if keys_of({f}) <= changed_keys}
            if now_part == after_part:
                c["whole"] += 1
            elif now_part == before_part:
                c["none"] += 1
            else:
                c["half"] += 1
                done = sorted(map(str, (after_part - before_part) & now_part))[:4]
                undone = sorted(map(str, (after_part - before_part) - now_part))[:4]
                gone = sorted(map(str, (before_part - after_part) - now_part))[:4]
                self.failures.append(f"{name} #{k}: half the operation: done {done}, not done {undone}, "
                                     f"gone {gone}")
            lost = []
            for table in PROGRESS_TABLES:
                for row in before_tables.get(table, ()):
                    if row not in tables.get(table, ()) and not self.improved(table, row, tables):
                        lost.append((table, row))
            if lost:
                c["lost_progress"] += 1
                self.failures.append(f"{name} #{k}: earlier progress lost: {lost[:4]}")
            kept = {f for f in before if f[0] == "set" and keys_of({f}) <= keys_of(before) - changed_keys - volatile}
            if not kept <= now:
                c["lost_progress"] += 1
                self.failures.append(f"{name} #{k}: earlier settings lost: {sorted(map(str, kept - now))[:4]}")
            if not self.totals_agree(tables):
                c["bad_totals"] += 1
                self.failures.append(f"{name} #{k}: an area's star total is not the sum of its stages")

    @staticmethod
    def improved(table, row, tables):
        """A stage row whose stars went up, or an area row whose totals did, is kept progress."""
        if table == "area_stage_user":
            return any(r[:2] == row[:2] and r[2] >= row[2] for r in tables.get(table, ()))
        if table == "area_user":
            return any(r[0] == row[0] for r in tables.get(table, ()))
        if table in ("chara_user", "chara_talk_user"):
            return any(r[:-1] == row[:-1] for r in tables.get(table, ()))  # the new mark may clear
        return False

    @staticmethod
    def totals_agree(tables):
        stars = {}
        for area, _stage, count in tables.get("area_stage_user", ()):
            stars[area] = stars.get(area, 0) + count
        # area_user: area_id, open_lock_no, star_count, is_non_first
        return all(row[2] == stars.get(row[0], 0) for row in tables.get("area_user", ()))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("build")
    ap.add_argument("--kills", type=int, default=50, help="kills per operation")
    ap.add_argument("--work", help="folder for the copies (default: a temporary one, removed after)")
    ap.add_argument("--seed", type=int, default=None)
    args = ap.parse_args()
    seed = args.seed if args.seed is not None else random.randrange(1 << 30)
    work = args.work or tempfile.mkdtemp(prefix="quimbel-soak-")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    s = Soak(args.build, work, random.Random(seed))
    print(f"soak: seed {seed}, {args.kills} kills per operation, work folder {work}")

    solution_1_3 = "L,D,R,U"

    def meet_tuna(folder):
        """Character 2 met on the map with its first talk, so clearing stage 1:3 opens its second."""
        con = sqlite3.connect(os.path.join(folder, DB))
        with con:
            con.executescript("insert into area_chara_user values (1, 2); insert into chara_user values (2, 0);"
                              "insert into chara_talk_user values (2, 201, 1);")
        con.close()

    played = s.prepare("played", [
        lambda d: s.bootstrap_cmd(d),
        lambda d: s.game_cmd(d, "--play-stage=1:1", "--moves=D,R,D"),
        lambda d: s.game_cmd(d, "--play-stage=1:2", "--moves=U,R,U"),
        meet_tuna,
    ])
    old = s.prepare("old", [
        lambda d: s.bootstrap_cmd(d, old=True),
        lambda d: s.game_cmd(d, "--play-stage=1:1", "--moves=D,R,D", old=True),
    ])
    s.soak("bootstrap", None, lambda d: s.bootstrap_cmd(d), args.kills)
    s.soak("upgrade", old, lambda d: s.bootstrap_cmd(d), args.kills)
    s.soak("clear", played, lambda d: s.game_cmd(d, "--play-stage=1:3", "--moves=" + solution_1_3), args.kills)
    s.soak("draw", played, lambda d: s.op_cmd(d, "draw", "1"), args.kills)
    fresh = s.prepare("fresh", [lambda d: s.bootstrap_cmd(d)])
    s.soak("visit", fresh, lambda d: s.op_cmd(d, "visit", "1"), args.kills)
    s.soak("settings", played, lambda d: s.op_cmd(d, "volume", "0.25"), args.kills)

    print("soak: operation   kills  ended-first  none  whole  damaged  half  lost-progress  bad-totals")
    for name, c in s.counts.items():
        print(f"soak: {name:10} {c['kills']:6} {c['ended_first']:12} {c['none']:5} {c['whole']:6} "
              f"{c['damaged']:8} {c['half']:5} {c['lost_progress']:14} {c['bad_totals']:11}")
    for f in s.failures[:30]:
        print("soak: FAIL " + f)
    if not args.work:
        shutil.rmtree(work, ignore_errors=True)
    bad = sum(c["damaged"] + c["half"] + c["lost_progress"] + c["bad_totals"] for c in s.counts.values())
    print(f"soak: {'FAILED' if bad else 'passed'}: {bad} damaged stores, half operations or lost progress")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
