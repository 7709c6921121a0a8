# Ostravel's story sounds: the phonograph's three cylinders of miners tapping
# on a pipe, and the rockfall that shuts the refuge. Loaded by gen-sounds.py,
# which this module sees whole (gen, mix, concat, silence, finish, sec, ...).
import json as _json

_DATA = os.path.join(ROOT, "assets", "resources", "MachineData", "Machine_Ostravel_60.json")


def _tapped_digits():
    """The digits the phonograph asks for: the cylinders tap exactly these."""
    with open(_DATA, encoding="utf-8") as f:
        return _json.load(f)["digits"]


def _heavy(w):
    # A hammer on an iron pipe: a low clang with its inharmonic partials.
    d = 0.85
    parts = [(0.55, gen(w, "synth", d, "sine", 170, "fade", "l", 0, d, d)),
             (0.3, gen(w, "synth", d * 0.7, "sine", 447, "fade", "l", 0, d * 0.7, d * 0.7, "pad", 0, d * 0.3)),
             (0.2, gen(w, "synth", d * 0.4, "sine", 812, "fade", "l", 0, d * 0.4, d * 0.4, "pad", 0, d * 0.6)),
             (0.45, gen(w, "synth", 0.09, "brownnoise", "lowpass", 900, "fade", "l", 0, 0.09, 0.09, "pad", 0, d - 0.09))]
    return mix(w, parts)


def _light(w):
    # A knuckle or a pebble on the same pipe: short and high, much softer.
    d = 0.16
    parts = [(0.9, gen(w, "synth", d, "sine", 1240, "fade", "l", 0, d, d)),
             (0.4, gen(w, "synth", d * 0.6, "sine", 2930, "fade", "l", 0, d * 0.6, d * 0.6, "pad", 0, d * 0.4)),
             (0.45, gen(w, "synth", 0.02, "whitenoise", "highpass", 2500, "fade", "l", 0, 0.02, 0.02, "pad", 0, d - 0.02))]
    return mix(w, parts)


def _cylinder(w, dest, digit):
    """One digit tapped once: the heavy blows (fives) first, then the light
    taps (ones), each stroke well apart so they can be counted, heard through
    the narrow band and hiss of a wax cylinder."""
    strokes = [silence(w, sec(0.6))]
    for _ in range(digit // 5):
        strokes += [_heavy(w), silence(w, sec(0.35))]
    for _ in range(digit % 5):
        strokes += [_light(w), silence(w, sec(0.45))]
    strokes.append(silence(w, sec(0.5)))
    taps = concat(w, strokes)
    narrow = w.tmp()
    sox(taps, *FLOAT, narrow, "highpass", 120, "lowpass", 3500)
    n = int(float(subprocess.run(["soxi", "-s", narrow], capture_output=True, text=True).stdout))
    parts = [(1.0, narrow), (0.04, gen(w, "synth", S(n), "pinknoise", "bandpass", 2500, 2000))]
    for k in range(1, 12):
        at = ((k * 0.6180339887) % 1.0) * (n / SR - 0.01)
        pop = gen(w, "synth", 0.003, "whitenoise", "lowpass", 5000, "fade", "l", 0, 0.003, 0.002, "pad", "%.3f" % at)
        parts.append((0.12, pop))
    finish(w, mix(w, parts), dest, ["reverb", 12], peak=-2.0, quality=0)


def s_ostravel_knocks_1(w, dest):
    _cylinder(w, dest, _tapped_digits()[0])


def s_ostravel_knocks_2(w, dest):
    _cylinder(w, dest, _tapped_digits()[1])


def s_ostravel_knocks_3(w, dest):
    _cylinder(w, dest, _tapped_digits()[2])


def s_ostravel_rockfall(w, dest):
    L = 4.5
    rumble = gen(w, "synth", L, "brownnoise", "lowpass", 180, "fade", "q", 0.6, L, 1.6)
    groan = gen(w, "synth", L, "sine", "55:38", "tremolo", 3.1, 60, "fade", "q", 0.4, L, 1.2)
    parts = [(0.55, rumble), (0.25, groan)]
    # Stones striking the floor, spread by the golden ratio: irregular, the same on every run.
    for k in range(1, 16):
        at = 0.5 + ((k * 0.6180339887) % 1.0) * (L - 1.4)
        d = 0.12 + 0.05 * (k % 3)
        hit = gen(w, "synth", d, "brownnoise", "lowpass", 600 + 150 * (k % 4), "fade", "l", 0, d, d,
                  "pad", "%.3f" % at, "%.3f" % (L - at - d))
        parts.append((0.35 + 0.1 * (k % 2), hit))
    grit = gen(w, "synth", 1.6, "whitenoise", "bandpass", 3000, 2000, "fade", "q", 0.3, 1.6, 1.0, "pad", 2.4, L - 4.0)
    parts.append((0.08, grit))
    finish(w, mix(w, parts), dest, ["reverb", 70])
