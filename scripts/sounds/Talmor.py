"""Story sounds of Talmor (loaded by scripts/gen-sounds.py, which gives this
module its helpers: gen, mix, finish, seq_once, freq, ...)."""
import json as _json


def _bells():
    path = os.path.join(ROOT, "assets", "resources", "MachineData", "Machine_Talmor_92.json")
    with open(path, encoding="utf-8") as f:
        return _json.load(f)


def s_talmor_chant(w, dest):
    # The brothers sing the ringers' hymn down in the crypt: the same five
    # notes as the small bells (read from the bells' own data), two octaves
    # lower, slow and hollow under the rock.
    data = _bells()
    base = freq("A3")
    notes = [base * data["bells"][i]["pitch"] for i in data["sequence"]]
    items = [(f, 1.5) for f in notes[:-1]] + [(notes[-1], 3)]
    voices = seq_once(w, "pad", items, 60)
    low = seq_once(w, "warm", [(f / 2, b) for f, b in items], 60)
    air = gen(w, "synth", sum(b for _, b in items), "brownnoise", "lowpass", 400, "tremolo", 0.3, 40)
    finish(w, mix(w, [(0.55, voices), (0.35, low), (0.1, air)]), dest,
           ["lowpass", 2200, "pad", 0, 1.5, "reverb", 90], peak=-2)


def s_talmor_bells_wrong(w, dest):
    # Two bells struck together a tritone apart, and the frame rattling:
    # a tune the hymn does not know.
    L = 1.6
    a = seq_once(w, "bell", [("A5", 3)], 110)
    b = seq_once(w, "bell", [("D#5", 3)], 110)
    rattle = gen(w, "synth", 0.25, "brownnoise", "bandpass", 900, 600, "tremolo", 24, 90,
                 "fade", "l", 0, 0.25, 0.2, "pad", 0, L - 0.25)
    finish(w, mix(w, [(0.45, a), (0.4, b), (0.35, rattle)]), dest, ["trim", 0, L, "reverb", 30], peak=-3)


def s_talmor_dead_end(w, dest):
    # The pilgrim's staff knocks on a wall: a dull thud in the snow.
    d = 0.5
    thud = gen(w, "synth", d, "sine", "140:55", "fade", "l", 0, d, d - 0.02)
    knock = gen(w, "synth", 0.08, "brownnoise", "lowpass", 800, "fade", "l", 0, 0.08, 0.08, "pad", 0, d - 0.08)
    finish(w, mix(w, [(0.7, thud), (0.5, knock)]), dest, ["reverb", 25, "pad", 0, 0.2], peak=-3)


def s_talmor_great_bell(w, dest):
    # The great bell speaks again: four deep strokes of the call, each
    # ringing into the next, the hum of the bronze under them.
    L = 9.0
    parts = []
    for k, f in enumerate([freq("D3"), freq("A2"), freq("C3"), freq("G2")]):
        stroke = seq_once(w, "bell", [(f, 6)], 60)
        pad = gen(w, "synth", k * 1.6, "sine", 1, "vol", 0) if k else None
        parts.append((0.3, concat(w, [pad, stroke]) if pad else stroke))
    hum = gen(w, "synth", L, "sine", freq("D2"), "fade", "l", 0.05, L, L - 0.05)
    parts.append((0.25, hum))
    finish(w, mix(w, parts), dest, ["trim", 0, L, "reverb", 85], peak=-2)
