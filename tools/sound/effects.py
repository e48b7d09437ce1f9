"""The game's sound effects and its two short jingles, one function each.

Each returns a list of float samples at synth.RATE that starts and ends in silence; the
generator normalises them.
"""

from synth import (Bus, envelope, glide, highpass, lowpass, mix, noise, note_freq, pulse,
                   samples, shape, sine, triangle, vibrato)


DUTY = {"pulse12": 0.125, "pulse25": 0.25, "pulse50": 0.5}


def tone(wave, freq, sec, **env):
    """One shaped sound: wave is "pulse12", "pulse25", "pulse50", "triangle" or "sine"."""
    n = samples(sec)
    if wave in DUTY:
        signal = pulse(freq, n, duty=DUTY[wave])
    elif wave == "triangle":
        signal = triangle(freq, n)
    else:
        signal = sine(freq, n)
    return shape(signal, envelope(n, **env))


def notes(bus, start, wave, seq, gain=1.0, gate=0.9, **env):
    """Plays (note name or None for a rest, seconds) pairs one after another from start
    (seconds); each sounds for gate of its length. Returns the end time."""
    t = start
    for name, sec in seq:
        if name is not None:
            bus.add(samples(t), tone(wave, note_freq(name), sec * gate, **env), gain)
        t += sec
    return t


def button():
    # A soft, quick "plip": a triangle that drops in pitch, over a tiny pulse click.
    body = tone("triangle", glide(1600, 900, 0.05), 0.09, tau=0.025)
    click = tone("pulse50", 2400, 0.012, tau=0.004)
    return mix((body, 1.0), (click, 0.25))


def jump():
    # A rising pulse sweep that springs up and fades as it tops out.
    n = samples(0.26)
    sweep = pulse(glide(260, 760, 0.2), n, duty=0.25)
    return shape(sweep, envelope(n, decay=0.26, sustain=0.0))


def coin():
    # Two bright notes, the second left to ring, with a faint sparkle an octave up.
    bus = Bus(samples(0.5))
    bus.add(0, tone("pulse50", note_freq("A5"), 0.065, tau=0.2))
    bus.add(samples(0.065), tone("pulse50", note_freq("E6"), 0.43, tau=0.12))
    bus.add(samples(0.065), tone("triangle", note_freq("E7"), 0.3, tau=0.06), 0.35)
    return bus.data


def star():
    # A sparkling run up a major chord; the top note shimmers as it rings out.
    bus = Bus(samples(0.7))
    run = [("C6", 0.055), ("E6", 0.055), ("G6", 0.055), ("C7", 0.055)]
    notes(bus, 0.0, "pulse12", run, gain=0.8, gate=1.0, tau=0.08)
    notes(bus, 0.0, "triangle", run, gain=0.6, gate=1.0, tau=0.08)
    ring = tone("triangle", vibrato(note_freq("G7"), 18, 0.35), 0.48, tau=0.14)
    bus.add(samples(0.22), ring, 0.9)
    bus.add(samples(0.22), tone("pulse12", note_freq("C7"), 0.48, tau=0.12), 0.5)
    return bus.data


def life():
    # An extra life: a quick, happy climb through two octaves ending on a held chord tone.
    bus = Bus(samples(0.85))
    climb = [("E5", 0.07), ("G5", 0.07), ("C6", 0.07), ("E6", 0.07), ("G6", 0.07)]
    end = notes(bus, 0.0, "pulse25", climb, gate=0.85, tau=0.15)
    bus.add(samples(end), tone("pulse25", vibrato(note_freq("C7"), 6, 0.25, delay=0.1),
                               0.5, decay=0.5, sustain=0.0))
    notes(bus, 0.0, "triangle", [("C4", 0.35), ("G4", 0.3)], gain=0.6, gate=0.9, tau=0.2)
    return bus.data


def addlife():
    # Something good pops out of the block: a wobbling pulse climbing over half a second.
    n = samples(0.6)
    rising = vibrato(glide(330, 990, 0.45), 14, 0.8)
    body = shape(pulse(rising, n, duty=0.25), envelope(n, decay=0.6, sustain=0.2))
    sub = shape(triangle(glide(165, 495, 0.45), n), envelope(n, decay=0.6, sustain=0.0))
    return mix((body, 1.0), (sub, 0.5))


def block():
    # Bricks crumbling: a noise burst that darkens as it falls, a low thump, two crumbs.
    bus = Bus(samples(0.42))
    n = samples(0.3)
    crash = lowpass(noise(n, rate=11000, seed=0x3A5), lambda t: 6000 * (1 - t / 0.32) + 400)
    bus.add(0, shape(crash, envelope(n, tau=0.07)))
    bus.add(0, tone("sine", glide(130, 45, 0.12), 0.16, tau=0.05), 0.9)
    for at, seed in ((0.11, 0x51), (0.2, 0x1C7)):
        m = samples(0.2)
        crumb = lowpass(noise(m, rate=5000, seed=seed), 2500)
        bus.add(samples(at), shape(crumb, envelope(m, tau=0.035)), 0.5)
    return bus.data


def hit():
    # A stomp: a squashed pulse that drops fast, a noise smack and a little rebound.
    bus = Bus(samples(0.24))
    bus.add(0, tone("pulse50", glide(620, 140, 0.1), 0.13, tau=0.05))
    smack = highpass(noise(samples(0.04), rate=20000, seed=0x2B), 800)
    bus.add(0, shape(smack, envelope(len(smack), tau=0.012)), 0.6)
    bus.add(samples(0.12), tone("pulse25", glide(220, 440, 0.08), 0.11, tau=0.04), 0.55)
    return bus.data


def losealife():
    # "Ouch": two falling notes, then a wobbling slide down an octave and a half.
    bus = Bus(samples(0.95))
    notes(bus, 0.0, "pulse50", [("A5", 0.09), ("E5", 0.09)], gate=0.85, tau=0.1)
    slide = vibrato(glide(note_freq("C5"), note_freq("F3"), 0.7), 9, 0.6)
    bus.add(samples(0.18), tone("pulse50", slide, 0.76, decay=0.76, sustain=0.0))
    return bus.data


def dead():
    # Level failed: a sighing phrase in C minor over a falling bass, ending on a low C.
    bus = Bus(samples(2.1))
    lead = [("G5", 0.18), ("Eb5", 0.18), ("C5", 0.18), (None, 0.06),
            ("D5", 0.26), ("B4", 0.26), (None, 0.04)]
    end = notes(bus, 0.0, "pulse50", lead, gate=0.88, decay=0.2, sustain=0.6)
    last = tone("pulse50", vibrato(note_freq("C5"), 5.5, 0.3, delay=0.15), 0.9,
                decay=0.9, sustain=0.0)
    bus.add(samples(end), last)
    bass = [("C3", 0.54), (None, 0.06), ("G2", 0.52), (None, 0.04), ("C2", 0.9)]
    notes(bus, 0.0, "triangle", bass, gain=1.1, gate=0.95, decay=0.5, sustain=0.5)
    return bus.data


def win():
    # Level complete: a bright fanfare with a harmony a third below, bass and drums.
    bus = Bus(samples(2.3))
    lead = [("C5", 0.1), ("E5", 0.1), ("G5", 0.1), ("C6", 0.3), ("G5", 0.12),
            ("A5", 0.12), ("B5", 0.12)]
    end = notes(bus, 0.0, "pulse25", lead, gate=0.88, decay=0.1, sustain=0.7)
    bus.add(samples(end), tone("pulse25", vibrato(note_freq("C6"), 6, 0.2, delay=0.2),
                               1.0, decay=1.0, sustain=0.0))
    harmony = [("G4", 0.1), ("C5", 0.1), ("E5", 0.1), ("G5", 0.3), ("E5", 0.12),
               ("F5", 0.12), ("G5", 0.12), ("E5", 0.95)]
    notes(bus, 0.0, "pulse12", harmony, gain=0.45, gate=0.88, decay=0.3, sustain=0.6)
    bass = [("C3", 0.3), ("G3", 0.3), ("F3", 0.18), ("G3", 0.18), ("C3", 1.0)]
    notes(bus, 0.0, "triangle", bass, gain=1.0, gate=0.92, decay=0.4, sustain=0.6)
    for at in (0.0, 0.3, 0.66, 0.96):
        bus.add(samples(at), kick(), 0.7)
    bus.add(samples(0.96), cymbal(1.1), 0.35)
    return bus.data


def kick():
    return tone("sine", glide(150, 48, 0.09), 0.14, tau=0.05)


def snare(seed=0x1F):
    n = samples(0.14)
    rattle = highpass(noise(n, rate=30000, seed=seed), 1200)
    body = tone("triangle", glide(240, 170, 0.05), 0.08, tau=0.03)
    return mix((shape(rattle, envelope(n, tau=0.04)), 0.8), (body, 0.7))


def hihat(sec=0.04, seed=0x77):
    n = samples(sec)
    hiss = highpass(noise(n, rate=40000, short=True, seed=seed), 6000)
    return shape(hiss, envelope(n, tau=sec / 3))


def cymbal(sec):
    n = samples(sec)
    hiss = highpass(noise(n, rate=36000, seed=0x4D3), 4000)
    return shape(hiss, envelope(n, tau=sec / 4))


ALL = {
    "button": button,
    "jump": jump,
    "coin": coin,
    "star": star,
    "life": life,
    "addlife": addlife,
    "block": block,
    "hit": hit,
    "losealife": losealife,
    "dead": dead,
    "win": win,
}
