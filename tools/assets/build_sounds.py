#!/usr/bin/env python3
"""Builds the game's music and sound effects from the scores in sound/ with our synthesiser (synth.py)
and encodes them to MP3 with LAME: sound/music/NAME.score -> audio/bgm/NAME.mp3 (seamless loops) and
sound/se/NAME.score -> audio/se/NAME.mp3 (one-shots). Each file is levelled to its score's target RMS,
and a loudness report (RMS of the audible part and peak, dBFS) goes to WORK/sounds_report.json.
A sound whose score, instruments and builder are unchanged is taken from the cache, not rendered again.

Score format (one statement a line; '#' at the start or after a space starts a comment):
  tempo BPM                     beats per minute (4 beats a bar)
  bars N | seconds S            a loop N bars long, or a one-shot of S seconds (plus the tails)
  reverb DECAY WET              reverb decay time in seconds and its level
  target DB                     RMS level in dBFS after levelling
  chords SYM SYM ...            one chord a bar; 'C.G' splits a bar in two (Am, F7, Gsus4, Cmaj7, Dm7, Eadd9)
  track NAME INSTRUMENT [vol=V] [pan=P] [oct=O] [style=S]
                                S: melody (the notes follow on the next lines), pad, root4, bass8, bounce,
                                arp8, arp16, stab, drums (lines of 'INSTRUMENT: x...x...' steps, 16 a bar)
  notes: E5:8 (eighth) G5:4. (dotted quarter) -:2 (half rest) C5+E5:1 (chord) [ ... ]x2 (repeat); '|' is
  ignored; every melody must fill the loop exactly.

usage: build_sounds.py --out BUILD/assets --work BUILD/assets_work [--stamp FILE] [--jobs N]
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import time
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
SOUND = os.path.normpath(os.path.join(HERE, "..", "..", "sound"))
sys.path.insert(0, HERE)

import numpy as np  # noqa: E402

import synth  # noqa: E402
from synth import RATE, SoundError  # noqa: E402

DURATIONS = {"1": 4.0, "2": 2.0, "4": 1.0, "8": 0.5, "16": 0.25, "32": 0.125}
QUALITIES = {"": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "maj7": (0, 4, 7, 11), "m7": (0, 3, 7, 10),
             "sus4": (0, 5, 7), "add9": (0, 4, 7, 14), "dim": (0, 3, 6), "6": (0, 4, 7, 9)}
ROOTS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


class Score:
    def __init__(self, path):
        self.path = path
        self.tempo = 120.0
        self.bars = None
        self.seconds = None
        self.reverb = (1.2, 0.15)
        self.target = -20.0
        self.chords = []  # (start beat, length in beats, chord symbol)
        self.tracks = []  # dicts: name, instrument, vol, pan, oct, style, lines

    def fail(self, line, what):
        raise SoundError(f"{self.path}:{line}: {what}")


def parse_score(path):
    sc = Score(path)
    current = None
    for no, raw in enumerate(open(path, encoding="utf-8"), start=1):
        text = re.sub(r"(^|\s)#.*", "", raw).strip()  # a comment starts at a '#' after a space (C#5 is a note)
        if not text:
            continue
        word, *rest = text.split()
        try:
            if word == "tempo":
                sc.tempo = float(rest[0])
            elif word == "bars":
                sc.bars = int(rest[0])
            elif word == "seconds":
                sc.seconds = float(rest[0])
            elif word == "reverb":
                sc.reverb = (float(rest[0]), float(rest[1]))
            elif word == "target":
                sc.target = float(rest[0])
            elif word == "chords":
                beat = len(sc.chords) and sc.chords[-1][0] + sc.chords[-1][1]
                for sym in rest:
                    if sym == "|":
                        continue
                    parts = sym.split(".")
                    for p in parts:
                        chord_tones(p)  # checks the symbol
                        sc.chords.append((beat, 4.0 / len(parts), p))
                        beat += 4.0 / len(parts)
            elif word == "track":
                opts = dict(kv.split("=", 1) for kv in rest[2:])
                current = {"name": rest[0], "instrument": rest[1], "vol": float(opts.get("vol", 0.8)),
                           "pan": float(opts.get("pan", 0)), "oct": int(opts.get("oct", 4)),
                           "style": opts.get("style", "melody"), "lines": [], "line": no}
                sc.tracks.append(current)
            elif current is not None:
                current["lines"].append((no, text))
            else:
                sc.fail(no, f"unknown statement '{word}'")
        except (IndexError, ValueError) as e:
            sc.fail(no, f"bad '{word}' statement: {e}")
        except SoundError as e:
            sc.fail(no, str(e))
    if (sc.bars is None) == (sc.seconds is None):
        sc.fail(0, "give exactly one of 'bars' (a loop) or 'seconds' (a one-shot)")
    return sc


def chord_tones(sym):
    m = re.fullmatch(r"([A-G])([#b]?)(.*)", sym)
    if not m or m.group(3) not in QUALITIES:
        raise SoundError(f"unknown chord '{sym}'")
    root = ROOTS[m.group(1)] + {"#": 1, "b": -1, "": 0}[m.group(2)]
    return [root + i for i in QUALITIES[m.group(3)]]


def midi_freq(midi):
    return 440.0 * 2 ** ((midi - 69) / 12)


def expand_tokens(tokens, sc, line):
    out, i = [], 0
    while i < len(tokens):
        t = tokens[i]
        if t == "[":
            depth, j = 1, i + 1
            while j < len(tokens) and depth:
                depth += {"[": 1}.get(tokens[j], 0) - (1 if tokens[j].startswith("]") else 0)
                j += 1
            if depth:
                sc.fail(line, "'[' without its ']xN'")
            close = tokens[j - 1]
            m = re.fullmatch(r"\]x(\d+)", close)
            if not m:
                sc.fail(line, f"a repeat ends with ']xN', not '{close}'")
            out += expand_tokens(tokens[i + 1:j - 1], sc, line) * int(m.group(1))
            i = j
        elif t != "|":
            out.append(t)
            i += 1
        else:
            i += 1
    return out


def melody_events(track, sc):
    tokens = []
    for no, text in track["lines"]:
        tokens += [(no, t) for t in re.sub(r"([\[\]])", r" \1", text).split()]
    # Repeats may span lines: expand over the whole token list.
    flat = [t for _, t in tokens]
    line = track["line"]
    events, beat = [], 0.0
    for tok in expand_tokens(flat, sc, line):
        m = re.fullmatch(r"([^:]+):(\d+)(\.?)", tok)
        if not m or m.group(2) not in DURATIONS:
            sc.fail(line, f"track {track['name']}: bad note '{tok}' (NOTE:DURATION, such as E5:8 or -:4.)")
        dur = DURATIONS[m.group(2)] * (1.5 if m.group(3) else 1)
        if m.group(1) != "-":
            for n in m.group(1).split("+"):
                events.append((beat, dur, synth.note_freq(n), 1.0))
        beat += dur
    return events, beat


def styled_events(track, sc):
    style, octave = track["style"], track["oct"]
    ev = []
    base = 12 * (octave + 1)
    for start, length, sym in sc.chords:
        tones = chord_tones(sym)
        root = base + tones[0]
        if style == "pad":
            ev += [(start, length, midi_freq(base + t), 0.8) for t in tones[:4]]
        elif style == "root4":
            ev += [(start + b, 0.9, midi_freq(root), 1.0) for b in range(int(length))]
        elif style == "bounce":
            for b in range(int(length)):
                ev.append((start + b, 0.45, midi_freq(root + (7 if b % 2 else 0)), 1.0 if b % 2 == 0 else 0.8))
        elif style == "bass8":
            for k in range(int(length * 2)):
                ev.append((start + k / 2, 0.4, midi_freq(root + (12 if k % 4 == 3 else 0)), 1.0 if k % 2 == 0 else 0.7))
        elif style in ("arp8", "arp16"):
            step = 0.5 if style == "arp8" else 0.25
            seq = [base + t for t in tones] + [base + 12 + tones[0]]
            seq = seq + seq[-2:0:-1]
            for k in range(int(round(length / step))):
                ev.append((start + k * step, step * 1.6, midi_freq(seq[k % len(seq)]), 0.9 if k % 2 == 0 else 0.7))
        elif style == "stab":
            for b in range(int(length)):
                ev += [(start + b + 0.5, 0.3, midi_freq(base + t), 0.7) for t in tones[:3]]
        else:
            sc.fail(track["line"], f"track {track['name']}: unknown style '{style}'")
    return ev


def drum_events(track, sc, instruments):
    ev = []
    for no, text in track["lines"]:
        name, _, steps = text.partition(":")
        name, steps = name.strip(), steps.replace(" ", "")
        if name not in instruments:
            sc.fail(no, f"unknown drum instrument '{name}'")
        if len(steps) % 16:
            sc.fail(no, f"drum line '{name}' has {len(steps)} steps, not a multiple of 16 (one bar)")
        bars = sc.bars or 1
        pattern = (steps * bars)[: bars * 16]
        for k, c in enumerate(pattern):
            if c in "xX":
                ev.append((name, k / 4, 0.2, 1.0 if c == "X" else 0.75))
    return ev


def render(score_path, instruments):
    sc = parse_score(score_path)
    spb = 60.0 / sc.tempo
    loop = sc.bars is not None
    total_beats = sc.bars * 4 if loop else sc.seconds / spb
    n = int(round(total_beats * spb * RATE))
    tail = 0 if loop else int((sc.reverb[0] + 1.0) * RATE)
    dry = np.zeros((2, n + tail))
    send = np.zeros((2, n + tail))
    for ti, tr in enumerate(sc.tracks):
        if tr["style"] == "drums":
            notes = [(b, d, None, v, name) for name, b, d, v in drum_events(tr, sc, instruments)]
        else:
            if tr["instrument"] not in instruments:
                sc.fail(tr["line"], f"unknown instrument '{tr['instrument']}'")
            if tr["style"] == "melody":
                events, length = melody_events(tr, sc)
                if loop and abs(length - total_beats) > 1e-6:
                    sc.fail(tr["line"], f"track {tr['name']} lasts {length:g} beats, the loop {total_beats:g}")
            else:
                if loop and sc.chords and abs(sc.chords[-1][0] + sc.chords[-1][1] - total_beats) > 1e-6:
                    sc.fail(tr["line"], "the chords do not fill the loop")
                events = styled_events(tr, sc)
            notes = [(b, d, f, v, tr["instrument"]) for b, d, f, v in events]
        gl, gr = synth.pan_gains(tr["pan"])
        for k, (beat, dur, freq, vel, inst_name) in enumerate(notes):
            inst = instruments[inst_name]
            voice = synth.render_voice(inst, freq or 440.0, dur * spb, vel * tr["vol"], seed=ti * 100003 + k)
            start = int(round(beat * spb * RATE))
            for ch, g in ((0, gl), (1, gr)):
                synth.add_at(dry[ch], start, voice * g, loop)
                synth.add_at(send[ch], start, voice * (g * inst.get("reverb_send", 1.0)), loop)
    decay, wet = sc.reverb
    out = dry.copy()
    if wet > 0:
        for ch in range(2):
            ir = synth.reverb_ir(min(decay * 1.5, n / RATE if loop else decay * 1.5), decay, seed=7 + ch, damping=5000)
            conv = synth.circular_convolve(send[ch], ir) if loop else synth.linear_convolve(send[ch], ir)[: n + tail]
            out[ch] += wet * conv
    x = out.T
    if not loop:  # trim the silent tail, fade the last 10 ms
        loud = np.nonzero(np.abs(x).max(axis=1) > 10 ** (-60 / 20))[0]
        end = min(len(x), (loud[-1] + 1 if len(loud) else 1) + int(0.01 * RATE))
        x = x[:end]
        fade = min(len(x), int(0.01 * RATE))
        x[-fade:] *= np.linspace(1, 0, fade)[:, None]
    x = synth.normalise(x, sc.target)
    return x, loop


def write_wav(path, x):
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(synth.to_pcm16(x).tobytes())


def build_one(job):
    score, out_mp3, work, instruments = job
    x, loop = render(score, instruments)
    wav = out_mp3[:-4] + ".wav"
    write_wav(wav, x)
    args = ["lame", "--quiet", "--noreplaygain", "-q", "2"] + (["-b", "128"] if loop else ["-b", "96"]) + [wav, out_mp3]
    r = subprocess.run(args, capture_output=True, text=True)
    if r.returncode != 0:
        raise SoundError(f"lame failed for {score}: {r.stderr.strip()}")
    os.remove(wav)
    # Seam check of a loop: the jump from the last sample to the first is no bigger than the track's
    # ordinary sample-to-sample steps.
    seam = float(np.abs(x[0] - x[-1]).max())
    steps = float(np.percentile(np.abs(np.diff(x, axis=0)).max(axis=1), 99.9))
    return {"rms_db": round(synth.rms_db(x), 2), "peak_db": round(synth.peak_db(x), 2),
            "seconds": round(len(x) / RATE, 3), "loop": loop, "seam_step": round(seam, 4),
            "step_p999": round(steps, 4)}


def digest(*parts):
    h = hashlib.sha1()
    for p in parts:
        h.update(p)
        h.update(b"\0")
    return h.hexdigest()


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--stamp")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    args = ap.parse_args()
    started = time.monotonic()
    if not shutil.which("lame"):
        raise SystemExit("build_sounds: lame is missing (Debian package lame)")
    inst_path = os.path.join(SOUND, "instruments.json")
    instruments = {k: v for k, v in json.load(open(inst_path, encoding="utf-8")).items() if not k.startswith("_")}
    common = digest(open(inst_path, "rb").read(), open(synth.__file__, "rb").read(), open(__file__, "rb").read())
    cache = os.path.join(args.work, "sounds")
    os.makedirs(cache, exist_ok=True)
    report_path = os.path.join(args.work, "sounds_report.json")
    old_report = json.load(open(report_path)) if os.path.exists(report_path) else {}

    jobs, targets = [], {}
    for folder, kind in (("music", "bgm"), ("se", "se")):
        for f in sorted(os.listdir(os.path.join(SOUND, folder))):
            if not f.endswith(".score"):
                continue
            score = os.path.join(SOUND, folder, f)
            key = digest(common.encode(), open(score, "rb").read())
            packaged = f"audio/{kind}/{f[:-6]}.mp3"
            cached = os.path.join(cache, key + ".mp3")
            targets[packaged] = (cached, key)
            if not os.path.exists(cached) or key not in old_report.get("_keys", {}).values():
                jobs.append((packaged, (score, cached, args.work, instruments)))
    report = {"_keys": {p: k for p, (_, k) in targets.items()}}
    for p, (_, k) in targets.items():
        if p in old_report and old_report.get("_keys", {}).get(p) == k:
            report[p] = old_report[p]
    try:
        with concurrent.futures.ProcessPoolExecutor(max_workers=max(1, min(args.jobs, len(jobs) or 1))) as pool:
            for (packaged, _), result in zip(jobs, pool.map(build_one, [j for _, j in jobs])):
                report[packaged] = result
    except SoundError as e:
        raise SystemExit(f"build_sounds: {e}")

    written = 0
    for packaged, (cached, _) in targets.items():
        dest = os.path.join(args.out, packaged)
        data = open(cached, "rb").read()
        if not os.path.exists(dest) or open(dest, "rb").read() != data:
            os.makedirs(os.path.dirname(dest), exist_ok=True)
            shutil.copyfile(cached, dest)
            written += 1
    keep = {os.path.basename(c) for c, _ in targets.values()}
    for name in os.listdir(cache):
        if name not in keep:
            os.remove(os.path.join(cache, name))
    with open(report_path, "w") as f:
        json.dump(report, f, indent=1, sort_keys=True)
    if args.stamp:
        with open(args.stamp, "w") as f:
            f.write("\n".join(sorted(targets)) + "\n")
    print(f"sounds: {len(targets)} files ({len(jobs)} rendered, {written} written) in {time.monotonic() - started:.1f} s")
    for p in sorted(targets):
        r = report[p]
        print(f"  {p}: {r['seconds']:.2f} s, RMS {r['rms_db']:.1f} dBFS, peak {r['peak_db']:.1f} dBFS"
              + (f", loop seam step {r['seam_step']:.4f} (typical {r['step_p999']:.4f})" if r["loop"] else ""))


if __name__ == "__main__":
    main()
