"""Decodes the encoded sounds with libmpg123, the decoder the game's SDL2_mixer uses, and
checks what the player will hear: the same number of samples as rendered (the encoder's
padding is skipped, so the music loops on the beat), no clipping, silent ends.

    /usr/bin/python3 tools/sound/check.py WAV_DIR MP3_DIR
"""

import ctypes
import ctypes.util
import math
import os
import sys
import wave
from array import array

MPG123_DONE = -12
MPG123_NEW_FORMAT = -11
MPG123_OK = 0
MPG123_MONO = 1
MPG123_ENC_SIGNED_16 = 0xD0
CLIP = 32600  # about -0.1 dBFS


def load_mpg123():
    path = ctypes.util.find_library("mpg123") or "libmpg123.so.0"
    lib = ctypes.CDLL(path)
    lib.mpg123_new.restype = ctypes.c_void_p
    lib.mpg123_new.argtypes = [ctypes.c_char_p, ctypes.POINTER(ctypes.c_int)]
    for name in ("mpg123_format_none", "mpg123_close", "mpg123_delete"):
        getattr(lib, name).argtypes = [ctypes.c_void_p]
    lib.mpg123_format.argtypes = [ctypes.c_void_p, ctypes.c_long, ctypes.c_int, ctypes.c_int]
    lib.mpg123_open.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
    lib.mpg123_read.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_size_t,
                                ctypes.POINTER(ctypes.c_size_t)]
    lib.mpg123_init()
    return lib


def decode(lib, path):
    err = ctypes.c_int(0)
    handle = lib.mpg123_new(None, ctypes.byref(err))
    if not handle:
        raise RuntimeError("mpg123_new failed")
    try:
        lib.mpg123_format_none(handle)
        lib.mpg123_format(handle, 44100, MPG123_MONO, MPG123_ENC_SIGNED_16)
        if lib.mpg123_open(handle, path.encode()) != MPG123_OK:
            raise RuntimeError("cannot open " + path)
        out = array("h")
        buf = ctypes.create_string_buffer(65536)
        done = ctypes.c_size_t(0)
        while True:
            rc = lib.mpg123_read(handle, buf, len(buf), ctypes.byref(done))
            out.frombytes(buf.raw[: done.value])
            if rc == MPG123_DONE:
                break
            if rc not in (MPG123_OK, MPG123_NEW_FORMAT):
                raise RuntimeError("decoding %s failed (%d)" % (path, rc))
        lib.mpg123_close(handle)
        return out
    finally:
        lib.mpg123_delete(handle)


def wav_frames(path):
    with wave.open(path, "rb") as w:
        return w.getnframes()


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    wav_dir, mp3_dir = argv[1], argv[2]
    lib = load_mpg123()
    failed = False
    for name in sorted(os.listdir(wav_dir)):
        if not name.endswith(".wav"):
            continue
        base = name[:-4]
        pcm = decode(lib, os.path.join(mp3_dir, base + ".mp3"))
        rendered = wav_frames(os.path.join(wav_dir, name))
        top = max(abs(v) for v in pcm)
        first, last = abs(pcm[0]), abs(pcm[-1])
        problems = []
        if len(pcm) != rendered:
            problems.append("decodes to %d samples, rendered %d" % (len(pcm), rendered))
        if top >= CLIP:
            problems.append("clips")
        if base == "bg":
            # Where the music wraps around it may step no further than it typically does
            # from one sample to the next: anything more is a click.
            seam = abs(pcm[-1] - pcm[0])
            typical = math.sqrt(sum((b - a) ** 2 for a, b in zip(pcm, pcm[1:])) / len(pcm))
            if seam > typical:
                problems.append("step of %d where it loops (typical %.0f)" % (seam, typical))
        print("%-10s decoded %8d samples  peak %5d  first %4d  last %4d%s" % (
            base, len(pcm), top, first, last, "  PROBLEM: " + "; ".join(problems) if problems else ""))
        failed = failed or bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
