# Bruvane's own story sounds and music, loaded by scripts/gen-sounds.py
# (which hands this module its helpers: gen, mix, concat, silence, sec,
# seq_once, finish, Piece, ...).


def s_bruvane_drawer(w, dest):
    # A wooden drawer pulled open, then the dry rustle of a letter taken out.
    L = 2.4
    slide = gen(w, "synth", 0.9, "brownnoise", "bandpass", 700, 500, "tremolo", 19, 60,
                "fade", "q", 0.08, 0.9, 0.25, "pad", 0.05, 1.45)
    bump = gen(w, "synth", 0.2, "sine", "110:60", "fade", "l", 0, 0.2, 0.2, "pad", 0.95, 1.25)
    rustle = gen(w, "synth", 0.8, "whitenoise", "highpass", 2500, "tremolo", 37, 80,
                 "fade", "q", 0.1, 0.8, 0.4, "pad", 1.4, 0.2)
    p = mix(w, [(0.5, slide), (0.3, bump), (0.2, rustle)])
    finish(w, p, dest, ["trim", 0, L, "reverb", 25])


def s_bruvane_chimes(w, dest):
    # The clock tower on the quay strikes: four strokes of a low bell.
    stroke = seq_once(w, "bell", [("E3", 2.2)], 60)
    gap = silence(w, sec(0.3))
    p = concat(w, [stroke, gap] * 4)
    finish(w, p, dest, ["reverb", 60], peak=-2)


def m_bruvane_warehouse(w, dest):
    # Inside the smugglers' warehouse: a hushed pulse, creaking wood, a low line.
    p = Piece(w, 72, 4, 8)                       # 32 beats, ~27 s
    p.drone([(0.6, "sine", "D2"), (0.3, "triangle", "A2")], vol=0.3)
    p.noise("brownnoise", vol=0.2, effects=["lowpass", 400, "tremolo", p.lfo(0.2), 70])
    p.seq("pulse", [("D3", 1), (None, 1), ("D3", 0.5), (None, 1.5)] * 4 +
          [("C3", 1), (None, 1), ("C3", 0.5), (None, 1.5)] * 4, vol=0.25)
    p.seq("harp", [(None, 4), ("F4", 2), ("E4", 2), ("D4", 4), (None, 4), ("A4", 2), ("G4", 1), ("F4", 1),
                   ("E4", 4), (None, 8)], vol=0.2)
    p.drums("tom", "x...............", pitch=70, vol=0.2)
    p.render(dest, master=("reverb", 50))
