#!/usr/bin/python3
"""Synthesise every sound and music piece of the app with sox.

Writes assets/resources/Sounds/<name>.ogg (mono, 22050 Hz, Vorbis).
Nothing is sampled from elsewhere: every note is a sox oscillator (sine, square,
sawtooth, triangle, pluck, noise) shaped by fades and filters; the spoken
lines (the story voices) come from espeak-ng.

Music pieces loop without a seam: each layer is rendered exactly one loop long,
then played twice through its filters and reverb and only the second pass is
kept, so the reverb tail of the loop's end already sounds at its start; tones
that last the whole loop use frequencies that fit a whole number of cycles.

Usage: scripts/gen-sounds.py [--check] [name ...]
  --check   only print duration / RMS / peak of the existing files
"""
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zlib
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "resources", "Sounds")
SR = 44100          # synthesis rate (the pluck oscillator needs 44.1 kHz)
OUT_SR = 22050      # rate of the shipped files
FLOAT = ["-e", "floating-point", "-b", "32"]


def run(args):
    r = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if r.returncode != 0:
        raise RuntimeError("command failed: %s\n%s" % (" ".join(map(str, args)), r.stderr))
    return r.stderr


def sox(*args):
    # -R: repeatable noise, so regenerating gives the same files
    return run(["sox", "-R", "-V1"] + [str(a) for a in args])


# ---------------------------------------------------------------- notes
NOTE_RE = re.compile(r"^([A-Ga-g])([#b]?)(-?\d)$")
SEMI = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def freq(name):
    """'A4' -> 440.0; numbers pass through."""
    if isinstance(name, (int, float)):
        return float(name)
    m = NOTE_RE.match(name)
    if not m:
        raise ValueError("bad note " + name)
    s = SEMI[m.group(1).upper()] + {"#": 1, "b": -1, "": 0}[m.group(2)]
    midi = 12 * (int(m.group(3)) + 1) + s
    return 440.0 * 2 ** ((midi - 69) / 12.0)


class Work:
    """Temporary folder and note cache for one sound."""

    def __init__(self, name):
        self.name = name
        self.dir = tempfile.mkdtemp(prefix="snd-%s-" % name)
        self.count = 0
        self.cache = {}

    def tmp(self):
        self.count += 1
        return os.path.join(self.dir, "t%05d.wav" % self.count)

    def close(self):
        shutil.rmtree(self.dir, ignore_errors=True)


def S(n):
    return "%ds" % int(n)


def fit(n, *effects):
    """Effects, then pad/trim so the result is exactly n samples long."""
    return list(effects) + ["pad", "0", S(n), "trim", "0", S(n)]


# An instrument maps (frequency, length in samples) to a list of layers
# (volume, sox effect chain starting with 'synth').
def i_pluck(f, n):
    return [(1.0, fit(n, "synth", S(n), "pluck", f, "lowpass", 3500, "fade", "t", 0, S(n), S(min(n, 600))))]


def i_harp(f, n):
    return [(1.0, fit(n, "synth", S(n), "pluck", f, "lowpass", 2500, "fade", "l", 0, S(n), S(n)))]


def i_xylo(f, n):
    d = min(n, int(SR * 0.45))
    return [(1.0, fit(n, "synth", S(d), "sine", f, "fade", "l", 0, S(d), S(d))),
            (0.3, fit(n, "synth", S(d // 3), "sine", f * 3.93, "fade", "l", 0, S(d // 3), S(d // 3)))]


BELL = [(1.0, 1.0, 1.0), (0.55, 2.0, 0.7), (0.4, 2.76, 0.5), (0.25, 5.4, 0.3), (0.15, 8.93, 0.2)]


def i_bell(f, n):
    out = []
    for vol, ratio, dec in BELL:
        d = max(200, min(n, int(n * dec)))
        out.append((vol, fit(n, "synth", S(d), "sine", f * ratio, "fade", "l", S(20), S(d), S(d - 20))))
    return out


def i_glass(f, n):
    d = n
    return [(1.0, fit(n, "synth", S(d), "sine", f, "fade", "q", S(min(400, d // 4)), S(d), S(d * 0.8))),
            (0.3, fit(n, "synth", S(d), "sine", f * 2.003, "fade", "l", 0, S(d), S(d * 0.6)))]


def i_pad(f, n):
    a = min(n // 3, int(SR * 1.2))
    env = ["lowpass", 900, "lowpass", 1400, "fade", "h", S(a), S(n), S(a)]
    return [(0.5, fit(n, "synth", S(n), "sawtooth", f, *env)),
            (0.5, fit(n, "synth", S(n), "sawtooth", f * 1.004, *env)),
            (0.4, fit(n, "synth", S(n), "sine", f / 2, "fade", "h", S(a), S(n), S(a)))]


def i_warm(f, n):
    a = min(n // 3, int(SR * 0.8))
    env = ["fade", "h", S(a), S(n), S(a)]
    return [(0.7, fit(n, "synth", S(n), "triangle", f, *env)),
            (0.3, fit(n, "synth", S(n), "sine", f * 2.002, *env))]


def i_brass(f, n):
    a = min(n // 4, int(SR * 0.06))
    r = min(n // 3, int(SR * 0.15))
    return [(0.6, fit(n, "synth", S(n), "sawtooth", f, "lowpass", 1300, "lowpass", 2200,
                      "fade", "q", S(a), S(n), S(r))),
            (0.4, fit(n, "synth", S(n), "square", f * 0.5, "lowpass", 700, "fade", "q", S(a), S(n), S(r)))]


def i_lead(f, n):
    a = min(n // 4, 300)
    r = min(n // 2, int(SR * 0.08))
    return [(1.0, fit(n, "synth", S(n), "square", f, "lowpass", 1800, "fade", "q", S(a), S(n), S(r)))]


def i_flute(f, n):
    a = min(n // 3, int(SR * 0.08))
    r = min(n // 3, int(SR * 0.12))
    return [(0.8, fit(n, "synth", S(n), "sine", f, "tremolo", 5.5, 15, "fade", "h", S(a), S(n), S(r))),
            (0.2, fit(n, "synth", S(n), "sine", f * 2, "fade", "h", S(a), S(n), S(r))),
            (0.05, fit(n, "synth", S(n), "pinknoise", "bandpass", f * 2, 300, "fade", "h", S(a), S(n), S(r)))]


def i_bass(f, n):
    r = min(n // 3, int(SR * 0.1))
    return [(0.8, fit(n, "synth", S(n), "triangle", f, "lowpass", 500, "fade", "q", S(100), S(n), S(r))),
            (0.4, fit(n, "synth", S(n), "sine", f, "fade", "q", S(100), S(n), S(r)))]


def i_pulse(f, n):
    d = min(n, int(SR * 0.12))
    return [(1.0, fit(n, "synth", S(d), "sawtooth", f, "lowpass", 1000, "fade", "l", S(30), S(d), S(d - 30)))]


def i_kick(f, n):
    d = min(n, int(SR * 0.35))
    return [(1.0, fit(n, "synth", S(d), "sine", "%g:%g" % (f * 3, f), "fade", "l", 0, S(d), S(d)))]


def i_snare(f, n):
    d = min(n, int(SR * 0.2))
    return [(0.7, fit(n, "synth", S(d), "whitenoise", "lowpass", 6000, "highpass", 400,
                      "fade", "l", 0, S(d), S(d))),
            (0.4, fit(n, "synth", S(d // 2), "sine", f, "fade", "l", 0, S(d // 2), S(d // 2)))]


def i_hat(f, n):
    d = min(n, int(SR * 0.05))
    return [(1.0, fit(n, "synth", S(d), "whitenoise", "highpass", 7000, "fade", "l", 0, S(d), S(d)))]


def i_shaker(f, n):
    d = min(n, int(SR * 0.09))
    return [(1.0, fit(n, "synth", S(d), "whitenoise", "bandpass", 5000, 2000,
                      "fade", "q", S(d // 3), S(d), S(d * 2 // 3)))]


def i_tom(f, n):
    d = min(n, int(SR * 0.6))
    return [(1.0, fit(n, "synth", S(d), "sine", "%g:%g" % (f * 1.5, f), "fade", "l", 0, S(d), S(d))),
            (0.25, fit(n, "synth", S(d // 4), "brownnoise", "lowpass", 800, "fade", "l", 0, S(d // 4), S(d // 4)))]


def i_drip(f, n):
    d = min(n, int(SR * 0.18))
    return [(1.0, fit(n, "synth", S(d), "sine", "%g:%g" % (f, f * 1.8), "fade", "l", 0, S(d), S(d)))]


def i_blip(f, n):
    d = max(100, n - 200)
    return [(1.0, fit(n, "synth", S(d), "sine", f, "fade", "q", S(150), S(d), S(150)))]


INSTR = {k[2:]: v for k, v in globals().items() if k.startswith("i_")}


def silence(w, n):
    key = ("rest", n)
    if key not in w.cache:
        p = w.tmp()
        sox("-r", SR, "-c", 1, "-n", *FLOAT, p, "trim", 0, S(n))
        w.cache[key] = p
    return w.cache[key]


def mix(w, parts, out=None):
    """parts: list of (volume, path). Plain sum with the given volumes."""
    out = out or w.tmp()
    if len(parts) == 1:
        v, p = parts[0]
        sox(p, *FLOAT, out, "vol", v)
        return out
    args = ["-m"]
    for v, p in parts:
        args += ["-v", "%.4f" % v, p]
    sox(*args, *FLOAT, out)
    return out


def render_layers(w, layers):
    parts = []
    for vol, eff in layers:
        p = w.tmp()
        sox("-r", SR, "-c", 1, "-n", *FLOAT, p, *eff)
        parts.append((vol, p))
    total = sum(v for v, _ in parts)
    return mix(w, [(v / total, p) for v, p in parts])


def note(w, inst, pitch, n):
    """One note or chord (pitch may be 'C4 E4 G4') of exactly n samples."""
    if pitch is None or pitch == "r":
        return silence(w, n)
    key = (inst, pitch, n)
    if key in w.cache:
        return w.cache[key]
    pitches = pitch.split() if isinstance(pitch, str) else [pitch]
    chord = [render_layers(w, INSTR[inst](freq(p), n)) for p in pitches]
    path = chord[0] if len(chord) == 1 else mix(w, [(1.0 / len(chord), c) for c in chord])
    w.cache[key] = path
    return path


def concat(w, paths):
    out = w.tmp()
    # sox has a limit on open files; join in batches
    while len(paths) > 200:
        head = concat(w, paths[:200])
        paths = [head] + paths[200:]
    if len(paths) == 1:
        shutil.copy(paths[0], out)
    else:
        sox(*paths, *FLOAT, out)
    return out


class Piece:
    """A loop of `bars` bars at `bpm`, built from layers of notes."""

    def __init__(self, w, bpm, beats_per_bar, bars):
        self.w = w
        self.beat = int(round(SR * 60.0 / bpm / 2)) * 2   # even, so the half rate stays exact
        self.total_beats = beats_per_bar * bars
        self.length = self.beat * self.total_beats
        self.layers = []

    def seq(self, inst, items, vol=1.0, effects=()):
        """items: list of (pitch or None, beats). Repeats until the loop is full."""
        paths, pos = [], 0.0
        while pos < self.total_beats - 1e-9:
            for p, b in items:
                b = min(b, self.total_beats - pos)
                if b <= 1e-9:
                    break
                n0 = int(round(pos * self.beat))
                n1 = int(round((pos + b) * self.beat))
                paths.append(note(self.w, inst, p, n1 - n0))
                pos += b
        self.add(concat(self.w, paths), vol, effects)

    def drums(self, inst, pattern, pitch=60, vol=1.0, steps_per_beat=4, effects=()):
        """pattern: 'x..x' per step; 'x' full hit, 'o' softer hit."""
        items, i = [], 0
        step = 1.0 / steps_per_beat
        while i < len(pattern):
            c = pattern[i]
            j = i + 1
            while j < len(pattern) and pattern[j] not in "xo":
                j += 1
            if c in "xo":
                items.append(((pitch, c), (j - i) * step))
            else:
                items.append((None, (j - i) * step))
            i = j
        paths, pos = [], 0.0
        while pos < self.total_beats - 1e-9:
            for p, b in items:
                b = min(b, self.total_beats - pos)
                if b <= 1e-9:
                    break
                n0 = int(round(pos * self.beat))
                n1 = int(round((pos + b) * self.beat))
                if p is None:
                    paths.append(silence(self.w, n1 - n0))
                else:
                    path = note(self.w, inst, p[0], n1 - n0)
                    if p[1] == "o":
                        path = self.softer(path)
                    paths.append(path)
                pos += b
        self.add(concat(self.w, paths), vol, effects)

    def softer(self, path):
        key = ("soft", path)
        if key not in self.w.cache:
            out = self.w.tmp()
            sox(path, *FLOAT, out, "vol", 0.45)
            self.w.cache[key] = out
        return self.w.cache[key]

    def loop_hz(self, f):
        """The nearest frequency with a whole number of cycles in the loop."""
        secs = self.length / float(SR)
        return max(1, round(freq(f) * secs)) / secs

    def drone(self, inst_layers, vol=1.0, effects=()):
        """A tone lasting the whole loop; inst_layers: list of (vol, wave, pitch)."""
        parts = []
        for v, wave, p in inst_layers:
            out = self.w.tmp()
            sox("-r", SR, "-c", 1, "-n", *FLOAT, out, "synth", S(self.length), wave, "%.5f" % self.loop_hz(p))
            parts.append((v, out))
        total = sum(v for v, _ in parts)
        self.add(mix(self.w, [(v / total, p) for v, p in parts]), vol, effects)

    def noise(self, kind, vol=1.0, effects=()):
        out = self.w.tmp()
        sox("-r", SR, "-c", 1, "-n", *FLOAT, out, "synth", S(self.length), kind)
        self.add(out, vol, effects)

    def lfo(self, hz):
        """An LFO rate that completes whole cycles in the loop."""
        secs = self.length / float(SR)
        return max(1, round(hz * secs)) / secs

    def add(self, path, vol, effects):
        if effects:
            path = self.twice(path, list(effects))
        self.layers.append((vol, path))

    def twice(self, path, effects, rate=None):
        """Run effects over two passes of the loop and keep the second."""
        dbl = self.w.tmp()
        sox(path, path, *FLOAT, dbl)
        out = self.w.tmp()
        n = self.length if rate is None else self.length // 2
        extra = [] if rate is None else ["rate", "-v", rate]
        sox(dbl, *FLOAT, out, *effects, *extra, "trim", S(n), S(n))
        return out

    def render(self, dest, master=("reverb", 40), peak=-1.5):
        total = sum(v for v, _ in self.layers)
        m = mix(self.w, [(v / total, p) for v, p in self.layers])
        final = self.twice(m, list(master), rate=OUT_SR)
        out = self.w.tmp()
        sox(final, "-b", 16, out, "gain", "-n", peak)
        encode(out, dest, quality=1)


def encode(wav, dest, quality=2):
    tmp = dest + ".part"
    serial = zlib.crc32(os.path.basename(dest).encode()) & 0x7FFFFFFF   # fixed, for repeatable files
    run(["oggenc", "-Q", "-q", str(quality), "-s", str(serial), "-o", tmp, wav])
    os.replace(tmp, dest)


def finish(w, path, dest, effects=(), peak=-1.0, quality=2):
    """Effects, resample, normalise and encode a one-shot sound."""
    out = w.tmp()
    sox(path, "-b", 16, out, *effects, "rate", "-v", OUT_SR, "gain", "-n", peak)
    encode(out, dest, quality)


def gen(w, *effects):
    out = w.tmp()
    sox("-r", SR, "-c", 1, "-n", *FLOAT, out, *effects)
    return out


def sec(s):
    return int(s * SR)


def seq_once(w, inst, items, bpm):
    """A one-shot melody: items of (pitch, beats); the last note rings out."""
    beat = SR * 60.0 / bpm
    return concat(w, [note(w, inst, p, int(b * beat)) for p, b in items])


# ---------------------------------------------------------------- interface sounds
def s_click_1(w, dest):
    p = mix(w, [(0.7, gen(w, "synth", S(sec(0.03)), "whitenoise", "bandpass", 3200, 1500,
                          "fade", "l", 0, S(sec(0.03)), S(sec(0.03)))),
                (0.5, gen(w, "synth", S(sec(0.02)), "sine", 1800, "fade", "l", 0, S(sec(0.02)), S(sec(0.02))))])
    finish(w, p, dest, ["pad", 0, 0.03], peak=-3)


def s_click_2(w, dest):
    p = mix(w, [(0.7, gen(w, "synth", S(sec(0.035)), "whitenoise", "bandpass", 2400, 1200,
                          "fade", "l", 0, S(sec(0.035)), S(sec(0.035)))),
                (0.5, gen(w, "synth", S(sec(0.025)), "sine", 1400, "fade", "l", 0, S(sec(0.025)), S(sec(0.025))))])
    finish(w, p, dest, ["pad", 0, 0.03], peak=-3)


def s_beep(w, dest):
    a = gen(w, "synth", 0.14, "square", 220, "lowpass", 2000, "fade", "q", 0.005, 0.14, 0.02)
    gap = silence(w, sec(0.05))
    b = gen(w, "synth", 0.22, "square", 175, "lowpass", 2000, "fade", "q", 0.005, 0.22, 0.05)
    finish(w, concat(w, [a, gap, b]), dest, peak=-3)


def s_chime(w, dest):
    items = [("E5", 0.5), ("G#5", 0.5), ("B5", 2.5)]
    p = seq_once(w, "bell", items, 240)
    finish(w, p, dest, ["reverb", 30, "pad", 0, 0.3])


def s_xilo(w, dest):
    notes = ["C5", "D5", "E5", "G5", "A5", "C6", "D6", "E6"]
    items = [(n, 0.25) for n in notes[:-1]] + [(notes[-1], 1.5)]
    p = seq_once(w, "xylo", items, 160)
    finish(w, p, dest, ["reverb", 25])


def s_milestone(w, dest):
    # The time cue: two soft bell notes falling a fourth, clear over music.
    p = seq_once(w, "bell", [("A5", 0.5), ("E5", 0.5), ("A5", 0.5), ("E5", 2.0)], 200)
    finish(w, p, dest, ["reverb", 35, "pad", 0, 0.2])


def s_boom(w, dest):
    d = 2.5
    low = gen(w, "synth", d, "sine", "90:28", "fade", "l", 0, d, d - 0.02)
    rumble = gen(w, "synth", d, "brownnoise", "lowpass", 300, "fade", "l", 0, d, d - 0.01)
    crack = gen(w, "synth", 0.25, "whitenoise", "lowpass", 2500, "fade", "l", 0, 0.25, 0.25, "pad", 0, d - 0.25)
    p = mix(w, [(0.5, low), (0.35, rumble), (0.15, crack)])
    finish(w, p, dest, ["overdrive", 8, "lowpass", 1800, "reverb", 60])


# ---------------------------------------------------------------- story sounds
def tune_over_radio(w, bpm, melody, length):
    m = seq_once(w, "lead", melody, bpm)
    out = w.tmp()
    sox(m, *FLOAT, out, "bandpass", 1200, 900, "overdrive", 10, "pad", 0, length, "trim", 0, length)
    return out


def s_bruvane_radio(w, dest):
    L = 6.0
    static = gen(w, "synth", L, "pinknoise", "bandpass", 2000, 1800, "tremolo", 7, 40)
    crackle = gen(w, "synth", L, "whitenoise", "highpass", 3000, "tremolo", 23, 90)
    tune = tune_over_radio(w, 110, [("A4", 1), ("C5", 0.5), ("E5", 0.5), ("D5", 1), ("C5", 1),
                                    ("B4", 0.5), ("C5", 0.5), ("A4", 2), ("E4", 1), ("A4", 2)], L)
    p = mix(w, [(0.4, static), (0.15, crackle), (0.45, tune)])
    finish(w, p, dest, ["fade", "q", 0.3, L, 0.6])


def s_bruvane_door(w, dest):
    L = 3.2
    creak = gen(w, "synth", 2.4, "sawtooth", "95:160", "tremolo", 31, 70, "bandpass", 900, 700,
                "overdrive", 15, "fade", "q", 0.15, 2.4, 0.4, "pad", 0.1, 0.7)
    creak2 = gen(w, "synth", 2.4, "square", "140:110", "tremolo", 17, 80, "bandpass", 1500, 800,
                 "fade", "q", 0.3, 2.4, 0.5, "pad", 0.1, 0.7)
    thud = gen(w, "synth", 0.5, "sine", "70:40", "fade", "l", 0, 0.5, 0.5, "pad", 2.6, 0.1)
    knock = gen(w, "synth", 0.15, "brownnoise", "lowpass", 600, "fade", "l", 0, 0.15, 0.15, "pad", 2.6, 0.45)
    p = mix(w, [(0.4, creak), (0.25, creak2), (0.25, thud), (0.1, knock)])
    finish(w, p, dest, ["trim", 0, L, "reverb", 40])


def s_bruvane_alarm(w, dest):
    hi = gen(w, "synth", 0.3, "square", 880, "lowpass", 3000, "fade", "q", 0.01, 0.3, 0.02)
    lo = gen(w, "synth", 0.3, "square", 660, "lowpass", 3000, "fade", "q", 0.01, 0.3, 0.02)
    p = concat(w, [hi, lo] * 8)
    finish(w, p, dest, ["reverb", 20], peak=-3)


def s_bruvane_clock(w, dest):
    tick = gen(w, "synth", 0.04, "whitenoise", "bandpass", 3500, 1000, "fade", "l", 0, 0.04, 0.04)
    tick2 = gen(w, "synth", 0.04, "whitenoise", "bandpass", 2600, 900, "fade", "l", 0, 0.04, 0.04)
    rest = silence(w, sec(0.96))
    p = concat(w, [tick, rest, tick2, rest] * 3)
    finish(w, p, dest, ["reverb", 30])


def s_bruvane_letter(w, dest):
    text = "My dear friend. If you read this, the harbour lights are out. Find the red lantern, and trust no one."
    speak(w, dest, text, voice="en-gb", pitch=35, speed=145, effects=["reverb", 20])


def s_tuto_hello(w, dest):
    text = "Hello, and welcome! Together, find the codes and escape before the time runs out."
    speak(w, dest, text, voice="en-us", pitch=55, speed=155, effects=["reverb", 10])


def speak(w, dest, text, voice, pitch, speed, effects):
    raw = w.tmp()
    run(["espeak-ng", "-v", voice, "-p", str(pitch), "-s", str(speed), "-w", raw, text])
    out = w.tmp()
    sox(raw, *FLOAT, out, "rate", SR, "highpass", 90, "pad", 0.2, 0.4)
    finish(w, out, dest, effects)


def s_talmor_gong(w, dest):
    L = 7.0
    parts = []
    for vol, ratio, dec in [(1.0, 1.0, 1.0), (0.7, 1.52, 0.8), (0.5, 2.03, 0.7), (0.4, 2.74, 0.5),
                            (0.3, 3.61, 0.4), (0.2, 4.9, 0.3), (0.5, 0.5, 1.0)]:
        d = L * dec
        parts.append((vol, gen(w, "synth", d, "sine", 98 * ratio, "tremolo", 1.3 + ratio, 20,
                               "fade", "l", 0.01, d, d - 0.01, "pad", 0, L - d)))
    hit = gen(w, "synth", 0.1, "brownnoise", "lowpass", 1200, "fade", "l", 0, 0.1, 0.1, "pad", 0, L - 0.1)
    parts.append((0.4, hit))
    finish(w, mix(w, parts), dest, ["reverb", 70])


def s_talmor_wind(w, dest):
    L = 7.0
    a = gen(w, "synth", L, "pinknoise", "lowpass", 900, "bandpass", 500, 400, "tremolo", 0.35, 70)
    b = gen(w, "synth", L, "pinknoise", "bandpass", 1400, 300, "tremolo", 0.23, 90)
    c = gen(w, "synth", L, "brownnoise", "lowpass", 300, "tremolo", 0.15, 50)
    finish(w, mix(w, [(0.4, a), (0.25, b), (0.35, c)]), dest, ["fade", "h", 1.0, L, 1.5, "reverb", 50])


def s_vosk_signal(w, dest):
    dot, dash = 0.09, 0.27
    gap = silence(w, sec(0.09))
    letter_gap = silence(w, sec(0.27))
    on = lambda d: gen(w, "synth", d, "sine", 1050, "fade", "q", 0.008, d, 0.008)
    # a station call sign of our own, keyed twice
    code = "-.- ...- .-."
    parts = []
    for _ in range(2):
        for ch in code:
            if ch == " ":
                parts.append(letter_gap)
            else:
                parts += [on(dot if ch == "." else dash), gap]
        parts.append(silence(w, sec(0.6)))
    keyed = concat(w, parts)
    n = int(float(subprocess.run(["soxi", "-D", keyed], capture_output=True, text=True).stdout) * SR)
    static = gen(w, "synth", S(n), "pinknoise", "bandpass", 1800, 1500, "tremolo", 3, 50)
    whine = gen(w, "synth", S(n), "sine", "2400:2300", "tremolo", 0.7, 60)
    finish(w, mix(w, [(0.6, keyed), (0.3, static), (0.1, whine)]), dest, ["reverb", 15])


def s_event_whistle(w, dest):
    a = gen(w, "synth", 0.9, "sine", "1800:2600", "tremolo", 28, 60, "fade", "q", 0.05, 0.9, 0.1)
    b = gen(w, "synth", 1.2, "sine", "2600:1500", "tremolo", 28, 60, "fade", "q", 0.05, 1.2, 0.3)
    breath = gen(w, "synth", 2.1, "pinknoise", "bandpass", 2200, 800, "fade", "q", 0.05, 2.1, 0.3)
    tone = concat(w, [a, b])
    finish(w, mix(w, [(0.85, tone), (0.15, breath)]), dest, ["reverb", 30])


# ---------------------------------------------------------------- machine sounds
def step_sound(w, dest, f, grit_hz):
    d = 0.22
    thud = gen(w, "synth", d, "sine", "%d:%d" % (f * 1.7, f), "fade", "l", 0, d, d)
    body = gen(w, "synth", d, "brownnoise", "lowpass", 900, "fade", "l", 0, d, d)
    grit = gen(w, "synth", 0.07, "whitenoise", "bandpass", grit_hz, 1200, "fade", "l", 0, 0.07, 0.07,
               "pad", 0.02, d - 0.09)
    finish(w, mix(w, [(0.45, thud), (0.35, body), (0.2, grit)]), dest, ["reverb", 30, "pad", 0, 0.2])


def s_step_1(w, dest):
    step_sound(w, dest, 85, 2400)


def s_step_2(w, dest):
    step_sound(w, dest, 78, 2900)


def s_step_3(w, dest):
    step_sound(w, dest, 92, 2000)


def s_toggle(w, dest):
    a = gen(w, "synth", 0.02, "whitenoise", "bandpass", 4000, 2000, "fade", "l", 0, 0.02, 0.02)
    b = gen(w, "synth", 0.05, "sine", "900:500", "fade", "l", 0, 0.05, 0.05)
    p = concat(w, [a, silence(w, sec(0.035)), mix(w, [(0.5, a), (0.5, b)])])
    finish(w, p, dest, ["pad", 0, 0.1], peak=-2)


def s_key(w, dest):
    tings = []
    for f, d in [(3100, 0.06), (2500, 0.05), (3600, 0.12)]:
        tings.append(mix(w, [(0.6, gen(w, "synth", d, "sine", f, "fade", "l", 0, d, d)),
                             (0.4, gen(w, "synth", d, "whitenoise", "bandpass", f, 800, "fade", "l", 0, d, d))]))
        tings.append(silence(w, sec(0.07)))
    clunk = gen(w, "synth", 0.15, "sine", "400:180", "fade", "l", 0, 0.15, 0.15)
    finish(w, concat(w, tings + [clunk]), dest, ["reverb", 20, "pad", 0, 0.2])


def s_ping(w, dest):
    d = 1.2
    p = mix(w, [(0.8, gen(w, "synth", d, "sine", 1760, "fade", "l", 0, d, d)),
                (0.2, gen(w, "synth", d * 0.5, "sine", 3520 * 1.5, "fade", "l", 0, d * 0.5, d * 0.5,
                          "pad", 0, d * 0.5))])
    finish(w, p, dest, ["reverb", 30])


def scrape(w, dest, lo, hi, d, trem):
    a = gen(w, "synth", d, "pinknoise", "bandpass", (lo + hi) / 2, hi - lo, "tremolo", trem, 70,
            "fade", "q", 0.05, d, 0.15)
    b = gen(w, "synth", d, "sawtooth", "%d:%d" % (lo / 8, hi / 8), "lowpass", 600, "fade", "q", 0.05, d, 0.15)
    finish(w, mix(w, [(0.75, a), (0.25, b)]), dest, ["reverb", 20, "pad", 0, 0.1])


def s_scrape_1(w, dest):
    scrape(w, dest, 700, 2600, 0.8, 19)


def s_scrape_2(w, dest):
    scrape(w, dest, 500, 2000, 1.0, 13)


def s_scrape_3(w, dest):
    scrape(w, dest, 900, 3200, 0.7, 23)


def s_bell(w, dest):
    p = seq_once(w, "bell", [("A5", 4)], 120)
    finish(w, p, dest, ["reverb", 40])


# ---------------------------------------------------------------- music
def chords_arp(chords, pattern, beats_each):
    """Arpeggiate each chord ('D3 F3 A3') over beats_each beats with pattern
    indices (into the chord, wrapping an octave up) in eighth notes."""
    items = []
    for c in chords:
        tones = c.split()
        steps = int(beats_each * 2)
        for k in range(steps):
            idx = pattern[k % len(pattern)]
            if idx is None:
                items.append((None, 0.5))
                continue
            t = tones[idx % len(tones)]
            octv = idx // len(tones)
            m = NOTE_RE.match(t)
            items.append((m.group(1) + m.group(2) + str(int(m.group(3)) + octv), 0.5))
    return items


def per_chord(chords, beats_each, pick=0, octave_shift=0):
    out = []
    for c in chords:
        t = c.split()[pick]
        m = NOTE_RE.match(t)
        out.append((m.group(1) + m.group(2) + str(int(m.group(3)) + octave_shift), beats_each))
    return out


def m_menu_theme(w, dest):
    # warm and a little mysterious: D minor, a slow harp arpeggio over a pad
    chords = ["D3 F3 A3", "Bb2 D3 F3", "G2 Bb2 D3", "A2 C#3 E3"]
    p = Piece(w, 84, 4, 11)                      # 44 beats, ~31 s
    prog = chords * 3
    p.seq("pad", [(c, 4) for c in prog][:11], vol=0.5)
    p.seq("harp", chords_arp(prog[:11], [0, 1, 2, 3, 2, 1, 4, 3], 4), vol=0.35)
    p.seq("bass", per_chord(prog[:11], 4, 0, -1), vol=0.45)
    p.seq("glass", [(None, 8), ("A5", 2), ("F5", 2), ("E5", 4), (None, 8), ("D5", 2), ("E5", 2), ("C#5", 4),
                    (None, 8), ("A4", 4)], vol=0.15)
    p.render(dest)


def m_tuto_theme(w, dest):
    # friendly and light: C major, bouncy bass, plucked melody, shaker
    chords = ["C3 E3 G3", "A2 C3 E3", "F2 A2 C3", "G2 B2 D3"]
    p = Piece(w, 112, 4, 12)                     # 48 beats, ~26 s
    prog = chords * 3
    p.seq("bass", [x for c in prog for x in [(c.split()[0], 1), (c.split()[2], 1), (c.split()[0], 1),
                                               (c.split()[2], 1)]], vol=0.45)
    p.seq("pluck", chords_arp(prog, [0, 2, 1, 2, 3, 2, 1, 2], 4), vol=0.25)
    mel = [("E5", 1), ("G5", 1), ("E5", 0.5), ("D5", 0.5), ("C5", 1), ("E5", 1), ("C5", 1), ("A4", 2),
           ("F4", 1), ("A4", 1), ("C5", 1), ("A4", 1), ("G4", 1), ("B4", 1), ("D5", 2)]
    p.seq("xylo", mel + [(None, 16)], vol=0.35)
    p.drums("shaker", "x.o.x.o.x.o.x.oo", vol=0.12)
    p.drums("kick", "x.......x.......", pitch=55, vol=0.3)
    p.render(dest, master=("reverb", 25))


def m_bruvane_theme(w, dest):
    # a harbour at night: low minor drone, waves, a distant bell, slow clarinet-like line
    p = Piece(w, 66, 4, 9)                       # 36 beats, ~33 s
    p.drone([(0.6, "sine", "A1"), (0.3, "triangle", "E2"), (0.2, "sine", "A2")], vol=0.35)
    p.noise("pinknoise", vol=0.35, effects=["lowpass", 700, "tremolo", p.lfo(0.12), 85])
    chords = ["A2 C3 E3", "F2 A2 C3", "D2 F2 A2", "E2 G#2 B2"]
    p.seq("warm", [(c, 4) for c in (chords * 3)[:9]], vol=0.35)
    p.seq("bell", [("E4", 12), ("C4", 12), ("B3", 12)], vol=0.18)
    p.seq("flute", [(None, 4), ("A4", 2), ("C5", 1), ("B4", 1), ("A4", 3), ("E4", 1), ("F4", 2),
                    ("E4", 2), ("D4", 4), (None, 4), ("C5", 2), ("B4", 1), ("A4", 1), ("G#4", 4),
                    ("E4", 4), (None, 4)], vol=0.25)
    p.render(dest, master=("reverb", 70))


def m_bruvane_chase(w, dest):
    # running along the quay: fast minor ostinato, toms and snare
    p = Piece(w, 150, 4, 14)                     # 56 beats, ~22 s
    riff = [("A2", 0.5), ("A2", 0.5), ("C3", 0.5), ("A2", 0.5), ("D3", 0.5), ("A2", 0.5), ("E3", 0.5), ("D#3", 0.5)]
    p.seq("bass", riff * 6 + [("F2", 0.5), ("F2", 0.5), ("A2", 0.5), ("F2", 0.5), ("G2", 0.5), ("G2", 0.5),
                              ("B2", 0.5), ("G#2", 0.5)], vol=0.5)
    p.seq("pulse", [("A4 E5", 0.5), ("A4 E5", 0.5), (None, 0.5), ("A4 E5", 0.5)] * 12 +
          [("F4 C5", 0.5), ("F4 C5", 0.5), (None, 0.5), ("G4 D5", 0.5)] * 2, vol=0.25)
    p.seq("lead", [(None, 16), ("E5", 1), ("F5", 1), ("E5", 1), ("C5", 1), ("B4", 2), ("A4", 2),
                   ("E5", 1), ("G5", 1), ("F5", 1), ("E5", 1), ("D5", 2), ("E5", 2), (None, 8),
                   ("A5", 2), ("G#5", 2), ("E5", 4), (None, 8)], vol=0.22)
    p.drums("tom", "x..x..x.x..x..x.", pitch=90, vol=0.35)
    p.drums("snare", "....x.......x..o", pitch=190, vol=0.25)
    p.drums("hat", "xoxoxoxoxoxoxoxo", vol=0.1)
    p.render(dest, master=("reverb", 20))


def m_bruvane_finale(w, dest):
    # the final minutes: brass chords, timpani, a rising line
    p = Piece(w, 92, 4, 9)                       # 36 beats, ~23 s
    chords = ["A2 E3 A3 C4", "F2 C3 F3 A3", "G2 D3 G3 B3", "E2 B2 E3 G#3"]
    prog = (chords * 3)[:9]
    p.seq("brass", [x for c in prog for x in [(c, 1.5), (c, 0.5), (c, 2)]], vol=0.45)
    p.seq("bass", per_chord(prog, 4, 0, -1), vol=0.35)
    p.drums("tom", "x.....x.x...x...", pitch=55, vol=0.4)
    p.drums("snare", "xooo....xooox...", pitch=200, vol=0.15)
    p.seq("lead", [("A4", 2), ("C5", 2), ("F5", 2), ("E5", 2), ("D5", 2), ("G5", 2), ("E5", 4),
                   ("A5", 3), ("G5", 1), ("F5", 2), ("E5", 2), ("D5", 2), ("B4", 2), ("E5", 4),
                   (None, 4)], vol=0.25)
    p.render(dest, master=("reverb", 45))


def m_talmor_theme(w, dest):
    # a mountain monastery: open fifths drone, pentatonic flute, slow gong-like bells
    p = Piece(w, 60, 4, 8)                       # 32 beats, 32 s
    p.drone([(0.5, "sine", "D2"), (0.4, "sine", "A2"), (0.2, "triangle", "D3")], vol=0.4,
            effects=["tremolo", p.lfo(0.25), 25])
    p.noise("pinknoise", vol=0.12, effects=["bandpass", 700, 500, "tremolo", p.lfo(0.07), 80])
    p.seq("bell", [("D3", 8), ("A2", 8), ("D3", 8), ("G2", 8)], vol=0.25)
    p.seq("flute", [("D5", 2), ("E5", 1), ("G5", 1), ("A5", 3), ("G5", 1), ("E5", 2), ("D5", 2),
                    ("B4", 4), (None, 2), ("A4", 1), ("B4", 1), ("D5", 3), ("E5", 1), ("D5", 2),
                    ("B4", 1), ("A4", 1), ("D5", 4), (None, 4)], vol=0.25)
    p.seq("harp", [(None, 16)] + chords_arp(["D4 E4 A4", "B3 D4 E4"], [0, 1, 2, 3, 4, 3, 2, 1], 4) * 2, vol=0.12)
    p.render(dest, master=("reverb", 80))


def m_ostravel_theme(w, dest):
    # an underground maze: dark drone, drips echoing, a wandering low line
    p = Piece(w, 70, 4, 9)                       # 36 beats, ~31 s
    p.drone([(0.6, "sine", "C2"), (0.3, "sawtooth", "C2"), (0.25, "sine", "F#2")], vol=0.35,
            effects=["lowpass", 400, "tremolo", p.lfo(0.2), 30])
    p.seq("drip", [(None, 1.5), ("G5", 2.5), ("D6", 3), ("A5", 1), (None, 2), ("F6", 4), ("C6", 1.5),
                   (None, 2.5), ("G5", 3), ("E6", 5), (None, 2), ("A5", 4), ("D6", 4)], vol=0.15,
          effects=["echo", 0.8, 0.8, 260, 0.4, 520, 0.2])
    p.seq("warm", [("C3", 4), ("Db3", 4), ("C3", 4), ("B2", 4), ("C3", 4), ("Eb3", 4), ("D3", 4),
                   ("Db3", 4), ("C3", 4)], vol=0.3)
    p.seq("glass", [(None, 6), ("Gb4", 6), (None, 6), ("F4", 6), (None, 6), ("B4", 6)], vol=0.12)
    p.drums("kick", "x...............", pitch=40, vol=0.2, steps_per_beat=2)
    p.render(dest, master=("reverb", 75))


def m_ostravel_tension(w, dest):
    # something is coming: heartbeat, rising cluster, ticking
    p = Piece(w, 100, 4, 9)                      # 36 beats, ~22 s
    p.drums("kick", "x.x.............", pitch=45, vol=0.45)
    p.drums("hat", "x.x.x.x.x.x.x.x.", vol=0.1)
    p.seq("pad", [("C3 Db3", 8), ("C3 D3 Eb3", 8), ("Db3 Eb3 E3", 8), ("C3 Db3 G3", 8), ("C3 Db3", 4)], vol=0.4)
    p.seq("pulse", [("C4", 0.5), (None, 0.5), ("C4", 0.5), ("Db4", 0.5)] * 8 +
          [("D4", 0.5), (None, 0.5), ("D4", 0.5), ("Eb4", 0.5)] * 8 +
          [("C4", 0.5), (None, 0.5), ("C4", 0.5), ("Db4", 0.5)] * 4, vol=0.2)
    p.seq("glass", [(None, 8), ("G5", 4), ("Ab5", 4), (None, 8), ("B5", 4), ("C6", 8)], vol=0.12)
    p.render(dest, master=("reverb", 50))


def m_vosk_theme(w, dest):
    # a frozen radio station: icy high tones, wind, morse blips, a slow minor line
    p = Piece(w, 76, 4, 10)                      # 40 beats, ~32 s
    p.noise("pinknoise", vol=0.3, effects=["bandpass", 900, 700, "tremolo", p.lfo(0.1), 80])
    p.drone([(0.5, "sine", "E2"), (0.3, "sine", "B2")], vol=0.3)
    p.seq("glass", [("E6 B6", 4), ("D6 A6", 4), ("C6 G6", 4), ("B5 F#6", 4)] * 2 + [("E6 B6", 8)], vol=0.15,
          effects=["echo", 0.8, 0.6, 400, 0.35])
    p.seq("blip", [(1046.5, 0.25), (None, 0.25), (1046.5, 0.75), (None, 0.25), (1046.5, 0.25), (None, 2.25)] * 2 +
          [(None, 12)], vol=0.07)
    p.seq("warm", [("E4", 3), ("G4", 1), ("F#4", 4), ("B3", 4), ("D4", 2), ("E4", 2), ("C4", 4),
                   ("B3", 4), ("E4", 3), ("D4", 1), ("B3", 8), (None, 4)], vol=0.3)
    p.seq("bass", [("E2", 8), ("C2", 8), ("D2", 8), ("B1", 8), ("E2", 8)], vol=0.25)
    p.render(dest, master=("reverb", 65))


def m_ad0_victory(w, dest):
    # we made it: bright major fanfare, marching snare, bells
    p = Piece(w, 120, 4, 10)                     # 40 beats, 20 s
    chords = ["C3 G3 C4 E4", "F3 A3 C4 F4", "G3 B3 D4 G4", "C3 G3 C4 E4", "A2 E3 A3 C4"]
    prog = [chords[i] for i in [0, 1, 2, 0, 4, 1, 2, 2, 0, 0]]
    p.seq("brass", [x for c in prog for x in [(c, 1), (c, 0.5), (c, 0.5), (c, 2)]], vol=0.4)
    p.seq("lead", [("G4", 1), ("C5", 1), ("E5", 1), ("G5", 1), ("A5", 2), ("F5", 2), ("G5", 1.5), ("F5", 0.5),
                   ("E5", 1), ("D5", 1), ("E5", 2), ("C5", 2), ("A4", 2), ("C5", 1), ("E5", 1),
                   ("F5", 2), ("A5", 2), ("G5", 3), ("B5", 1), ("C6", 4), ("G5", 4), (None, 4)], vol=0.25)
    p.seq("bass", per_chord(prog, 4, 0, -1), vol=0.3)
    p.drums("snare", "x.oox.o.x.oox.xo", pitch=210, vol=0.15)
    p.drums("kick", "x.......x.......", pitch=50, vol=0.3)
    p.seq("bell", [("C6", 8), ("G5", 8), ("C6", 8), ("E6", 8), ("C6", 8)], vol=0.1)
    p.render(dest, master=("reverb", 40))


def m_Jupiter(w, dest):
    # majestic and slow: wide brass chords, timpani rolls, a hymn-like line
    p = Piece(w, 72, 4, 7)                       # 28 beats, ~23 s
    chords = ["Eb3 Bb3 Eb4 G4", "Ab2 Eb3 Ab3 C4", "Bb2 F3 Bb3 D4", "C3 G3 C4 Eb4",
              "Ab2 Eb3 Ab3 C4", "Bb2 F3 Bb3 D4", "Eb3 Bb3 Eb4 G4"]
    p.seq("brass", [(c, 4) for c in chords], vol=0.45)
    p.seq("pad", [(c, 4) for c in chords], vol=0.25)
    p.seq("lead", [("G4", 1), ("Bb4", 1), ("C5", 2), ("Eb5", 1.5), ("D5", 0.5), ("C5", 1), ("Bb4", 1),
                   ("G4", 2), ("Eb5", 2), ("D5", 2), ("Bb4", 2), ("C5", 3), ("Bb4", 1), ("G4", 2), ("Ab4", 2),
                   ("Bb4", 4)], vol=0.25)
    p.drums("tom", "x.......x..xx...", pitch=52, vol=0.35)
    p.render(dest, master=("reverb", 60))


def m_Mars_2(w, dest):
    # martial: 5/4 ostinato on one low note, snare rolls, brass stabs
    p = Piece(w, 132, 5, 10)                     # 50 beats, ~23 s
    p.seq("bass", [("G2", 0.5), ("G2", 0.5), ("G2", 0.5), ("G2", 1), ("G2", 1), ("G2", 0.5), ("D3", 1)], vol=0.45)
    p.seq("pulse", [("G3", 0.5), ("G3", 0.5), ("G3", 0.5), ("G3", 1), ("G3", 1), ("G3", 0.5), ("Ab3", 1)], vol=0.2)
    p.drums("snare", "x.x.x...x...x...x.oo", pitch=200, vol=0.25, steps_per_beat=4)
    p.drums("tom", "x...........x.......", pitch=60, vol=0.35)
    p.seq("brass", [(None, 10), ("G3 D4 G4", 2), ("Ab3 Eb4 Ab4", 3), (None, 5), ("G3 D4 G4", 2),
                    ("Db4 Ab4 Db5", 3), (None, 5), ("G3 D4 G4", 5), ("Ab3 Db4 F4", 5), ("G3 D4 G4", 10)], vol=0.35)
    p.render(dest, master=("reverb", 35))


def m_Mercure(w, dest):
    # quick and shimmering: fast high arpeggios, light percussion
    p = Piece(w, 140, 4, 12)                     # 48 beats, ~21 s
    chords = ["E4 G#4 B4", "C#4 E4 G#4", "A3 C#4 E4", "B3 D#4 F#4"]
    prog = chords * 3
    p.seq("xylo", chords_arp(prog, [0, 1, 2, 3, 4, 5, 4, 2], 4), vol=0.3)
    p.seq("harp", chords_arp(prog, [5, 4, 3, 2, 3, 4, 5, 6], 4), vol=0.15)
    p.seq("bass", per_chord(prog, 4, 0, -2), vol=0.3)
    p.seq("glass", [("B5", 4), ("G#5", 4), ("E5", 4), ("F#5", 4)] * 3, vol=0.12)
    p.drums("hat", "x.xox.xox.xox.xo", vol=0.12)
    p.render(dest, master=("reverb", 35))


def m_QX_VOSK_Radio_1(w, dest):
    # a tune caught on the station's receiver: melody and chords through a narrow band, static
    p = Piece(w, 96, 4, 8)                       # 32 beats, 20 s
    chords = ["A2 C3 E3", "D3 F3 A3", "E2 G#2 B2", "A2 C3 E3"]
    radio = ["bandpass", 1300, 1100, "overdrive", 6]
    p.seq("pluck", chords_arp(chords * 2, [0, 1, 2, 1, 3, 1, 2, 1], 4), vol=0.3, effects=radio)
    p.seq("lead", [("E5", 1), ("D5", 0.5), ("C5", 0.5), ("B4", 1), ("A4", 1), ("D5", 2), ("F5", 2),
                   ("E5", 1.5), ("D5", 0.5), ("B4", 2), ("C5", 1), ("B4", 1), ("A4", 4)] * 2, vol=0.3,
          effects=radio)
    p.noise("pinknoise", vol=0.25, effects=["bandpass", 2000, 1800, "tremolo", p.lfo(3), 40])
    p.noise("whitenoise", vol=0.08, effects=["highpass", 4000, "tremolo", p.lfo(0.5), 90])
    p.render(dest, master=("reverb", 15))


SOUNDS = {}
for _k, _v in list(globals().items()):
    if _k.startswith("s_") or _k.startswith("m_"):
        SOUNDS[_k[2:]] = _v


def load_sound_modules():
    """Each adventure may keep its own story sounds and music in
    scripts/sounds/{ID}.py: the module sees everything defined here, and its
    functions named s_NAME (sounds) and m_NAME (music) make Sounds/NAME.ogg."""
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "sounds")
    if not os.path.isdir(folder):
        return
    for fname in sorted(os.listdir(folder)):
        if not fname.endswith(".py"):
            continue
        path = os.path.join(folder, fname)
        ns = dict(globals())
        with open(path, encoding="utf-8") as f:
            exec(compile(f.read(), path, "exec"), ns)
        for k, v in ns.items():
            if (k.startswith("s_") or k.startswith("m_")) and callable(v) and globals().get(k) is not v:
                if k[2:] in SOUNDS:
                    sys.exit(f"{path}: the sound {k[2:]!r} exists already")
                SOUNDS[k[2:]] = v


load_sound_modules()


def make(name):
    w = Work(name)
    try:
        SOUNDS[name](w, os.path.join(OUT, name + ".ogg"))
    finally:
        w.close()
    return name


def stat(path):
    r = subprocess.run(["sox", path, "-n", "stat"], capture_output=True, text=True)
    vals = {}
    for line in r.stderr.splitlines():
        if ":" in line:
            k, v = line.split(":", 1)
            vals[k.strip()] = v.strip()
    return float(vals.get("Length (seconds)", 0)), float(vals.get("RMS     amplitude", 0)), \
        max(abs(float(vals.get("Maximum amplitude", 0))), abs(float(vals.get("Minimum amplitude", 0))))


def check(names):
    bad = 0
    total = 0
    for name in names:
        path = os.path.join(OUT, name + ".ogg")
        if not os.path.exists(path):
            print("%-18s MISSING" % name)
            bad += 1
            continue
        size = os.path.getsize(path)
        total += size
        dur, rms, peak = stat(path)
        info = subprocess.run(["soxi", path], capture_output=True, text=True).stdout
        mono = "Channels       : 1" in info and "Sample Rate    : 22050" in info
        flag = []
        if rms < 0.01:
            flag.append("QUIET")
        if peak >= 0.999:
            flag.append("CLIPS")
        if not mono:
            flag.append("FORMAT")
        bad += bool(flag)
        print("%-18s %6.2f s  rms %.3f  peak %.3f  %5.1f KB %s" % (name, dur, rms, peak, size / 1024.0,
                                                                 " ".join(flag)))
    print("total %.2f MB" % (total / 1048576.0))
    return bad


def main(argv):
    only_check = "--check" in argv
    names = [a for a in argv if not a.startswith("--")] or sorted(SOUNDS)
    for n in names:
        if n not in SOUNDS:
            sys.exit("unknown sound " + n)
    os.makedirs(OUT, exist_ok=True)
    if not only_check:
        with ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
            for n in pool.map(make, names):
                print("made", n)
    sys.exit(1 if check(names) else 0)


if __name__ == "__main__":
    main(sys.argv[1:])
