"""Our small synthesiser: instruments made of harmonics, pitch sweeps and shaped noise with an ADSR
envelope (sound/instruments.json), rendered with numpy into buffers at 44.1 kHz.

A looping track is rendered into a buffer exactly one loop long: a note or echo that rings past the end
is added at the start again, and reverb is a circular convolution, so the loop point has no seam.
"""

import math

import numpy as np

RATE = 44100


class SoundError(Exception):
    pass


def note_freq(name):
    """'A4' -> 440.0; sharps '#' and flats 'b' (C#5, Bb3)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    if not name or name[0] not in steps:
        raise SoundError(f"not a note: '{name}'")
    i, semis = 1, steps[name[0]]
    while i < len(name) and name[i] in "#b":
        semis += 1 if name[i] == "#" else -1
        i += 1
    try:
        octave = int(name[i:])
    except ValueError:
        raise SoundError(f"not a note: '{name}' (expected a letter, optional # or b, and an octave)")
    return 440.0 * 2 ** ((semis + 12 * (octave - 4)) / 12)


def envelope(n, attack, decay, sustain, release, hold_n):
    """ADSR over n samples; the note is held for hold_n samples, then released."""
    t = np.arange(n) / RATE
    held = hold_n / RATE
    env = np.where(t < attack, t / max(attack, 1e-6),
                   np.where(t < attack + decay, 1 - (1 - sustain) * (t - attack) / max(decay, 1e-6), sustain))
    # The level reached at release time, then an exponential fall.
    at_release = np.interp(held, t, env) if n else 0.0
    rel = at_release * np.exp(-(t - held) / max(release / 5, 1e-4))
    return np.where(t < held, env, rel)


def shaped_noise(n, low, high, seed):
    """White noise limited to low..high Hz (by FFT), normalised to unit RMS."""
    rng = np.random.default_rng(seed)
    x = rng.standard_normal(n)
    spectrum = np.fft.rfft(x)
    f = np.fft.rfftfreq(n, 1 / RATE)
    spectrum[(f < low) | (f > high)] = 0
    y = np.fft.irfft(spectrum, n)
    rms = np.sqrt(np.mean(y * y)) or 1.0
    return y / rms


def render_voice(inst, freq, hold_s, velocity=1.0, seed=0):
    """One note of an instrument: hold_s seconds held, plus its release. Returns a mono buffer."""
    a, d, s, r = inst.get("adsr", [0.01, 0.1, 0.7, 0.2])
    freq = inst.get("pitch", freq)  # drums sound at their own pitch
    hold_n = max(1, int(hold_s * RATE))
    n = hold_n + int(r * RATE) + 1
    t = np.arange(n) / RATE
    out = np.zeros(n)
    # Pitch: an optional sweep (ratio over sweep_time) and vibrato.
    ratio = inst.get("sweep", 1.0)
    sweep_t = inst.get("sweep_time", hold_s)
    if ratio != 1.0:
        k = np.clip(t / max(sweep_t, 1e-4), 0, 1)
        f_t = freq * ratio ** k
    else:
        f_t = np.full(n, freq)
    vib = inst.get("vibrato")
    if vib:
        rate, depth, delay = vib
        f_t = f_t * (1 + depth * np.sin(2 * math.pi * rate * t) * np.clip((t - delay) / 0.2, 0, 1))
    phase = 2 * math.pi * np.cumsum(f_t) / RATE
    harmonics = inst.get("harmonics", [1.0])
    decay_h = inst.get("harmonic_decay", 0.0)  # upper harmonics fade faster: a plucked or struck tone
    for h, amp in enumerate(harmonics, start=1):
        if amp == 0 or freq * h > RATE / 2.2:
            continue
        fade = np.exp(-t * decay_h * (h - 1)) if decay_h else 1.0
        out += amp * fade * np.sin(h * phase)
    if inst.get("fm"):
        ratio_m, index, index_decay = inst["fm"]
        idx = index * np.exp(-t * index_decay)
        out += np.sin(phase + idx * np.sin(ratio_m * phase))
    noise = inst.get("noise")
    if noise:
        low, high, level = noise
        out += level * shaped_noise(n, low, high, seed)
    trem = inst.get("tremolo")
    if trem:
        rate, depth = trem
        out *= 1 - depth * (0.5 + 0.5 * np.sin(2 * math.pi * rate * t))
    out *= envelope(n, a, d, s, r, hold_n)
    return out * inst.get("gain", 1.0) * velocity


def reverb_ir(seconds, decay, seed, damping=0.0):
    n = int(seconds * RATE)
    rng = np.random.default_rng(seed)
    t = np.arange(n) / RATE
    ir = rng.standard_normal(n) * np.exp(-t * 6.9 / decay)
    if damping:  # darker tail: a gentle high cut by FFT
        spectrum = np.fft.rfft(ir)
        f = np.fft.rfftfreq(n, 1 / RATE)
        spectrum /= 1 + (f / damping) ** 2
        ir = np.fft.irfft(spectrum, n)
    ir[: int(0.012 * RATE)] = 0  # pre-delay
    return ir / np.sqrt(np.sum(ir * ir))


def circular_convolve(x, ir):
    n = len(x)
    if len(ir) > n:
        ir = ir[:n]
    return np.fft.irfft(np.fft.rfft(x) * np.fft.rfft(ir, n), n)


def linear_convolve(x, ir):
    n = len(x) + len(ir) - 1
    size = 1 << (n - 1).bit_length()
    return np.fft.irfft(np.fft.rfft(x, size) * np.fft.rfft(ir, size), size)[:n]


def add_at(buf, start, voice, loop):
    """Adds a voice into the buffer at a sample index; in a loop what runs past the end wraps round."""
    n = len(buf)
    if loop:
        pos = start % n
        while len(voice):
            take = min(len(voice), n - pos)
            buf[pos:pos + take] += voice[:take]
            voice = voice[take:]
            pos = 0
    else:
        end = min(n, start + len(voice))
        if end > start:
            buf[start:end] += voice[: end - start]


def pan_gains(pan):
    """Equal-power gains for pan -1 (left) .. 1 (right)."""
    a = (pan + 1) * math.pi / 4
    return math.cos(a), math.sin(a)


def rms_db(x):
    """RMS level in dBFS of the audible part (20 ms blocks above -50 dBFS), over both channels."""
    mono = x if x.ndim == 1 else x.mean(axis=1)
    block = int(0.02 * RATE)
    m = len(mono) // block
    if m == 0:
        return -120.0
    sq = (mono[: m * block].reshape(m, block) ** 2).mean(axis=1)
    loud = sq[sq > 10 ** (-50 / 10)]
    if not len(loud):
        return -120.0
    return 10 * math.log10(loud.mean())


def peak_db(x):
    p = float(np.max(np.abs(x))) if x.size else 0.0
    return 20 * math.log10(p) if p > 0 else -120.0


def normalise(x, target_rms_db, ceiling_db=-1.0):
    """Scales to the target RMS; a soft limiter keeps peaks under the ceiling."""
    gain = 10 ** ((target_rms_db - rms_db(x)) / 20)
    y = x * gain
    ceiling = 10 ** (ceiling_db / 20)
    over = np.abs(y) > ceiling * 0.8
    if over.any():
        knee = ceiling * 0.8
        y = np.where(over, np.sign(y) * (knee + (ceiling - knee) * np.tanh((np.abs(y) - knee) / (ceiling - knee))), y)
    return y


def to_pcm16(x):
    return (np.clip(x, -1, 1) * 32767).round().astype("<i2")
