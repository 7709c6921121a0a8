# The story sounds of Vosk, the polar station. Run through scripts/gen-sounds.py,
# which lends this module its helpers (gen, mix, concat, silence, finish, sec, ...).


def s_vosk_telex(w, dest):
    # The relay's teleprinter waking up: a run of hammer strikes, the carriage
    # bell, over the hum of its motor.
    strikes = []
    for k in range(22):
        d = 0.025
        f = 1400 + (k * 373) % 900
        strikes.append(mix(w, [(0.6, gen(w, "synth", d, "whitenoise", "bandpass", f, 900, "fade", "l", 0, d, d)),
                               (0.4, gen(w, "synth", d, "sine", "%d:%d" % (f // 3, f // 5), "fade", "l", 0, d, d))]))
        strikes.append(silence(w, sec(0.045 + (k % 5) * 0.012)))
    bell = gen(w, "synth", 0.7, "sine", 2900, "fade", "l", 0, 0.7, 0.7)
    run = concat(w, strikes + [silence(w, sec(0.1)), bell])
    motor = gen(w, "synth", 3.0, "sine", 100, "synth", 3.0, "sine", "amod", 7, "lowpass", 400, "fade", "q", 0.2, 3.0, 0.5)
    finish(w, mix(w, [(0.8, run), (0.2, motor)]), dest, ["reverb", 20, "pad", 0, 0.3])


def s_vosk_landing(w, dest):
    # The supply plane: its engines swelling out of the wind, passing low and
    # easing down as it rolls to the hangar.
    d = 6.0
    engine = gen(w, "synth", d, "sawtooth", "70:58", "synth", d, "sine", "amod", 31, "lowpass", 700,
                 "fade", "q", 2.0, d, 2.5)
    drone = gen(w, "synth", d, "sawtooth", "140:116", "lowpass", 1100, "tremolo", 5, 30, "fade", "q", 2.2, d, 2.5)
    wind = gen(w, "synth", d, "pinknoise", "bandpass", 700, 600, "tremolo", 0.3, 60, "fade", "q", 0.5, d, 1.5)
    finish(w, mix(w, [(0.45, engine), (0.35, drone), (0.2, wind)]), dest, ["reverb", 40])
