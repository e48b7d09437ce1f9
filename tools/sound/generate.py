"""Renders the game's twelve sounds as 16-bit mono WAV files into the folder given on the
command line, normalised and checked (length, peak, silent ends).

    /usr/bin/python3 tools/sound/generate.py OUT_DIR [NAME...]
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import effects  # noqa: E402
import music  # noqa: E402
from synth import RATE, dbfs, lowpass, normalise, peak, seconds, window_rms, write_wav  # noqa: E402

# Loudest 50 ms of an effect, and the peak nothing may pass (before encoding; the encoder
# can add a little).
EFFECT_RMS = 0.25  # -12 dBFS
PEAK_LIMIT = 0.89  # -1 dBFS
# Effects stay short; the two jingles may take longer.
MAX_EFFECT_SEC = 1.5
MAX_JINGLE_SEC = 2.5
JINGLES = ("dead", "win")
MIN_MUSIC_SEC = 30.0
# What counts as silence at a file's ends (about -80 dBFS).
SILENT = 1e-4


def trim_tail(signal):
    """Drops the silent samples after the sound, keeping one silent sample as the end."""
    end = len(signal)
    while end > 1 and abs(signal[end - 1]) < SILENT:
        end -= 1
    return signal[: min(len(signal), end + 1)]


def render(name):
    if name == "bg":
        # A gentle top cut keeps the pulse waves from fizzing; then as loud as it can go,
        # since the game plays the music at a tenth of full volume.
        return normalise(lowpass(music.render(), 9000), 10.0, PEAK_LIMIT)
    return normalise(trim_tail(effects.ALL[name]()), EFFECT_RMS, PEAK_LIMIT)


def check(name, signal):
    problems = []
    sec = seconds(len(signal))
    if name == "bg":
        if sec < MIN_MUSIC_SEC:
            problems.append("music is %.1f s, under %.0f s" % (sec, MIN_MUSIC_SEC))
        if len(signal) % music.BAR:
            problems.append("music is not a whole number of bars")
    else:
        limit = MAX_JINGLE_SEC if name in JINGLES else MAX_EFFECT_SEC
        if sec > limit:
            problems.append("%.2f s is longer than %.1f s" % (sec, limit))
    if peak(signal) > PEAK_LIMIT + 1e-9:
        problems.append("peak over the limit")
    if abs(signal[0]) > SILENT or abs(signal[-1]) > SILENT:
        problems.append("does not start and end in silence")
    return problems


def main(argv):
    if len(argv) < 2:
        sys.stderr.write(__doc__)
        return 2
    out_dir = argv[1]
    names = argv[2:] or ["bg"] + list(effects.ALL)
    failed = False
    for name in names:
        signal = render(name)
        problems = check(name, signal)
        print("%-10s %6.3f s  peak %6.1f dBFS  loudest 50 ms %6.1f dBFS%s" % (
            name, seconds(len(signal)), dbfs(peak(signal)), dbfs(window_rms(signal)),
            "  PROBLEM: " + "; ".join(problems) if problems else ""))
        failed = failed or bool(problems)
        write_wav(os.path.join(out_dir, name + ".wav"), signal)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
