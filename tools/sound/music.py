"""The background tune: 24 bars of a cheerful C-major chiptune at 140 beats a minute
(41 s), lead, harmony, arpeggios or chord stabs, a bouncing bass and drums.

At 140 bpm a beat is exactly 18900 samples, so every note starts on the sample grid and
the last bar ends exactly where the first begins. Every note and drum hit closes before
its slot ends, so the file starts and ends in silence and loops without a click or a gap
in the beat.
"""

from effects import cymbal, hihat, kick, snare, tone
from synth import RATE, Bus, note_freq, vibrato

BPM = 140
EIGHTH = RATE * 60 // BPM // 2  # 9450 samples
BAR = 8 * EIGHTH

# Chords of each bar; two names split the bar in halves.
A_CHORDS = ["C", "G", "Am", "F", "C", "G", "F G", "C"]
B_CHORDS = ["F", "G", "Em", "Am", "F", "G", "Dm", "G"]
A2_CHORDS = A_CHORDS[:7] + ["C G"]

# Lead lines, one bar a string: note:eighths, r for a rest.
A_LEAD = [
    "G4:1 C5:1 E5:2 D5:1 C5:1 E5:2",
    "D5:3 B4:1 G4:2 r:2",
    "A4:1 C5:1 E5:2 D5:1 C5:1 E5:2",
    "F5:3 E5:1 C5:2 r:2",
    "G5:2 E5:1 G5:1 C6:2 B5:1 A5:1",
    "G5:2 D5:1 E5:1 F5:2 E5:1 D5:1",
    "C5:2 A5:2 G5:2 B4:2",
    "C5:4 r:2 E5:1 G5:1",
]
B_LEAD = [
    "A5:2 A5:1 G5:1 F5:2 A5:2",
    "G5:3 F5:1 E5:2 D5:2",
    "E5:2 G5:1 E5:1 B4:2 E5:2",
    "A5:3 G5:1 E5:2 C5:2",
    "F5:1 G5:1 A5:2 C6:2 A5:2",
    "B5:2 A5:1 G5:1 D5:2 G5:2",
    "F5:2 E5:1 D5:1 A5:2 F5:2",
    "G5:2 F5:1 E5:1 D5:3 r:1",
]
A2_LEAD = A_LEAD[:6] + [
    "C6:2 A5:2 G5:2 B5:2",
    "C6:3 G5:1 E5:1 D5:1 B4:1 G4:1",
]

SCALE = ["C", "D", "E", "F", "G", "A", "B"]
QUALITY = {"": (0, 4, 7), "m": (0, 3, 7)}


def parse_bar(text):
    events = []
    for item in text.split():
        name, length = item.split(":")
        events.append((None if name == "r" else name, int(length)))
    if sum(length for _, length in events) != 8:
        raise ValueError("bar does not fill eight eighths: " + text)
    return events


def third_below(name):
    """The C-major scale note two steps under name ("E5" -> "C5", "C6" -> "A5")."""
    index = SCALE.index(name[0]) - 2
    octave = int(name[1:]) + (-1 if index < 0 else 0)
    return SCALE[index % 7] + str(octave)


def chord_freqs(chord, octave):
    """Root, third and fifth of a chord name ("C", "Am") with the root in octave."""
    root = note_freq(chord[0] + str(octave))
    return [root * 2.0 ** (step / 12.0) for step in QUALITY[chord[1:]]]


def bar_halves(chords):
    """(chord, first eighth, eighths) for each chord of a bar."""
    names = chords.split()
    size = 8 // len(names)
    return [(name, i * size, size) for i, name in enumerate(names)]


class Song:
    def __init__(self, bars):
        self.bus = Bus(bars * BAR)

    def put(self, bar, eighth, sound, gain):
        self.bus.add(bar * BAR + int(eighth * EIGHTH), sound, gain)

    def lead(self, first_bar, lines, wave, gain, harmony=False):
        for bar, line in enumerate(lines, first_bar):
            at = 0
            for name, length in parse_bar(line):
                if name is not None:
                    self.put(bar, at, lead_note(wave, note_freq(name), length), gain)
                    if harmony:
                        self.put(bar, at, lead_note("pulse12", note_freq(third_below(name)),
                                                    length), gain * 0.45)
                at += length

    def bass(self, first_bar, chords):
        for bar, chord_text in enumerate(chords, first_bar):
            for chord, start, size in bar_halves(chord_text):
                root = chord_freqs(chord, 2)[0]
                fifth = root * 2.0 ** (7 / 12.0)
                pattern = [root, root * 2, root, root * 2]
                if size == 8:
                    pattern += [root, root * 2, fifth, root * 2]
                for i, freq in enumerate(pattern):
                    note = tone("triangle", freq, EIGHTH * 0.8 / RATE, decay=0.1, sustain=0.75,
                                release=0.01)
                    self.put(bar, start + i, note, 0.5)

    def arpeggio(self, first_bar, chords):
        # Sixteenths up and down the chord: root, third, fifth, octave, fifth, third, ...
        for bar, chord_text in enumerate(chords, first_bar):
            for chord, start, size in bar_halves(chord_text):
                r, t, f = chord_freqs(chord, 4)
                cycle = [r, t, f, r * 2, f, t, r, t]
                for i in range(size * 2):
                    note = tone("pulse12", cycle[i % 8], EIGHTH * 0.45 / RATE, tau=0.06)
                    self.put(bar, start + i * 0.5, note, 0.11)

    def stabs(self, first_bar, chords):
        # Short chords on the off-beats.
        for bar, chord_text in enumerate(chords, first_bar):
            for chord, start, size in bar_halves(chord_text):
                for off in range(1, size, 2):
                    for freq in chord_freqs(chord, 4):
                        note = tone("pulse25", freq, EIGHTH * 0.5 / RATE, tau=0.05)
                        self.put(bar, start + off, note, 0.06)

    def drums(self, first_bar, bars, crash=True):
        hats = [hihat(0.035, seed) for seed in (0x77, 0x5B, 0x3D, 0x61)]
        snares = [snare(seed) for seed in (0x1F, 0x2E)]
        bd = kick()
        last = first_bar + bars - 1
        for bar in range(first_bar, first_bar + bars):
            kicks = [0, 4] if bar % 2 == first_bar % 2 else [0, 3, 4]
            for at in kicks:
                self.put(bar, at, bd, 0.6)
            for at in (2, 6):
                self.put(bar, at, snares[bar % 2], 0.32)
            for at in range(8):
                self.put(bar, at, hats[at % 4], 0.13 if at % 2 else 0.08)
            if bar == last:
                # A fill into the next section, closing well before the bar line.
                for at, gain in ((6.5, 0.22), (7.0, 0.3)):
                    self.put(bar, at, snares[0], gain)
        if crash:
            self.put(first_bar, 0, cymbal(1.0), 0.16)


def lead_note(wave, freq, eighths):
    sec = eighths * EIGHTH * 0.9 / RATE
    if eighths >= 3:
        freq = vibrato(freq, 5.5, 0.25, delay=0.15)
    return tone(wave, freq, sec, attack=0.005, decay=0.12, sustain=0.7, release=0.02)


def render():
    song = Song(24)
    song.lead(0, A_LEAD, "pulse25", 0.4)
    song.arpeggio(0, A_CHORDS)
    song.bass(0, A_CHORDS)
    song.drums(0, 8)

    song.lead(8, B_LEAD, "pulse50", 0.34)
    song.stabs(8, B_CHORDS)
    song.bass(8, B_CHORDS)
    song.drums(8, 8)

    song.lead(16, A2_LEAD, "pulse25", 0.4, harmony=True)
    song.arpeggio(16, A2_CHORDS)
    song.bass(16, A2_CHORDS)
    song.drums(16, 8)
    return song.bus.data
