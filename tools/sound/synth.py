"""Small synthesis kit: band-limited pulse, triangle and sine oscillators, an 8-bit style
noise register, envelopes, one-pole filters, a mixing bus and a 16-bit WAV writer.

Pure Python on lists of floats: slow enough to notice (seconds), simple enough to read.
Every sound starts from silence and ends in silence, so nothing clicks where a file
starts, stops or loops.
"""

import math
import struct
import wave

RATE = 44100

# Ramp (seconds) that opens and closes every shaped sound, so no edge is a jump.
EDGE = 0.004


def seconds(n):
    return n / RATE


def samples(sec):
    return int(round(sec * RATE))


def note_freq(name):
    """Frequency of a note name such as "C4", "F#5" or "Bb2" (A4 = 440 Hz)."""
    steps = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
    semis = steps[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        semis += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    midi = 12 * (int(rest) + 1) + semis
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


def _freqs(freq, n):
    """A per-sample frequency list from a number, a list or a function of time."""
    if callable(freq):
        return [freq(i / RATE) for i in range(n)]
    if isinstance(freq, (int, float)):
        return [float(freq)] * n
    if len(freq) < n:
        raise ValueError("frequency list shorter than the sound")
    return freq


def _blep(t, dt):
    # Polynomial band-limited step: smooths the one sample each side of a jump.
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def pulse(freq, n, duty=0.5):
    """Pulse wave with the given duty (0.125, 0.25, 0.5), DC removed, band-limited."""
    freqs = _freqs(freq, n)
    out = [0.0] * n
    phase = 0.0
    offset = 2.0 * duty - 1.0
    for i in range(n):
        dt = freqs[i] / RATE
        v = 1.0 if phase < duty else -1.0
        v += _blep(phase, dt)
        v -= _blep((phase - duty) % 1.0, dt)
        out[i] = v - offset
        phase += dt
        if phase >= 1.0:
            phase -= 1.0
    return out


def triangle(freq, n):
    freqs = _freqs(freq, n)
    out = [0.0] * n
    phase = 0.25  # starts at zero, rising
    for i in range(n):
        out[i] = 1.0 - 4.0 * abs(phase - 0.5)
        phase += freqs[i] / RATE
        if phase >= 1.0:
            phase -= 1.0
    return out


def sine(freq, n):
    freqs = _freqs(freq, n)
    out = [0.0] * n
    phase = 0.0
    tau = 2.0 * math.pi
    for i in range(n):
        out[i] = math.sin(tau * phase)
        phase += freqs[i] / RATE
        if phase >= 1.0:
            phase -= 1.0
    return out


def noise(n, rate=RATE, short=False, seed=1):
    """Noise from a 15-bit feedback shift register clocked `rate` times a second; the
    short mode taps bit 6 and gives a metallic, pitched hiss."""
    reg = seed & 0x7FFF or 1
    tap = 6 if short else 1
    out = [0.0] * n
    step = rate / RATE
    acc = 1.0
    v = 1.0
    for i in range(n):
        acc += step
        while acc >= 1.0:
            acc -= 1.0
            bit = (reg ^ (reg >> tap)) & 1
            reg = (reg >> 1) | (bit << 14)
            v = 1.0 if reg & 1 else -1.0
        out[i] = v
    return out


def glide(start, end, sec, curve="exp"):
    """Frequency function moving from start to end over sec (exponentially by default),
    then holding end."""
    if curve == "exp":
        ratio = end / start
        return lambda t: start * ratio ** min(t / sec, 1.0)
    return lambda t: start + (end - start) * min(t / sec, 1.0)


def vibrato(base, rate, depth, delay=0.0):
    """Frequency function: base (number or function) wobbling by +-depth semitones at
    rate Hz, starting after delay seconds and fading in over 0.1 s."""
    base_fn = base if callable(base) else (lambda t: base)
    tau = 2.0 * math.pi * rate

    def freq(t):
        if t <= delay:
            return base_fn(t)
        amount = depth * min((t - delay) / 0.1, 1.0)
        return base_fn(t) * 2.0 ** (amount * math.sin(tau * (t - delay)) / 12.0)

    return freq


def envelope(n, attack=EDGE, decay=0.0, sustain=1.0, release=EDGE, tau=None):
    """Attack to 1, decay to sustain, hold, then release to exactly 0 at sample n.
    With tau the level after the attack falls exponentially (time constant tau)."""
    a = max(1, samples(attack))
    d = samples(decay)
    r = max(1, samples(release))
    if a + r > n:
        a = r = max(1, n // 2)
    out = [0.0] * n
    for i in range(n):
        if i < a:
            level = i / a
        elif tau is not None:
            level = math.exp(-(i - a) / (tau * RATE))
        elif i < a + d:
            level = 1.0 - (1.0 - sustain) * (i - a) / d
        else:
            level = sustain
        tail = n - i
        if tail <= r:
            level *= (tail - 1) / r
        out[i] = level
    return out


def shape(signal, env):
    return [s * e for s, e in zip(signal, env)]


def lowpass(signal, cutoff):
    """One-pole low-pass; cutoff is a number or a function of time."""
    out = [0.0] * len(signal)
    y = 0.0
    fixed = not callable(cutoff)
    k = 1.0 - math.exp(-2.0 * math.pi * cutoff / RATE) if fixed else 0.0
    for i, x in enumerate(signal):
        if not fixed:
            k = 1.0 - math.exp(-2.0 * math.pi * cutoff(i / RATE) / RATE)
        y += k * (x - y)
        out[i] = y
    return out


def highpass(signal, cutoff):
    low = lowpass(signal, cutoff)
    return [x - y for x, y in zip(signal, low)]


def mix(*parts):
    """Sum of (signal, gain) pairs, as long as the longest."""
    n = max(len(s) for s, _ in parts)
    out = [0.0] * n
    for signal, gain in parts:
        for i, v in enumerate(signal):
            out[i] += v * gain
    return out


class Bus:
    """A fixed-length mix to which sounds are added at sample offsets. A sound that would
    run past the end is an error: the music's loop must close in silence."""

    def __init__(self, n):
        self.data = [0.0] * n

    def add(self, at, signal, gain=1.0):
        end = at + len(signal)
        if at < 0 or end > len(self.data):
            raise ValueError("sound at %d..%d outside the bus of %d" % (at, end, len(self.data)))
        data = self.data
        for i, v in enumerate(signal, at):
            data[i] += v * gain


def peak(signal):
    return max(abs(v) for v in signal)


def window_rms(signal, sec=0.05):
    """RMS of the loudest window: how loud the sound is while it sounds, whatever its
    length."""
    w = max(1, samples(sec))
    best = 0.0
    acc = 0.0
    squares = [v * v for v in signal]
    for i, s in enumerate(squares):
        acc += s
        if i >= w:
            acc -= squares[i - w]
        best = max(best, acc)
    return math.sqrt(best / min(w, len(signal)))


def normalise(signal, rms_target, peak_limit):
    """Scales to the target loudest-window RMS, or less so the peak stays under the
    limit (both linear, 1.0 = full scale)."""
    gain = rms_target / window_rms(signal)
    gain = min(gain, peak_limit / peak(signal))
    return [v * gain for v in signal]


def write_wav(path, signal):
    frames = bytearray()
    for v in signal:
        x = int(round(v * 32767.0))
        frames += struct.pack("<h", max(-32767, min(32767, x)))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


def dbfs(linear):
    return 20.0 * math.log10(linear) if linear > 0 else float("-inf")
