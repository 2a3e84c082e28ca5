#!/usr/bin/python3
"""Makes every file of the game's artwork under data/ (and the window icon
with the desktop's icons under dist/icons/),
from nothing but code: pictures with Pillow and NumPy, models as Metasequoia
documents, music and sounds synthesized with NumPy and encoded with lame.
Deterministic: every random choice is seeded, so a re-run writes the same
pictures, models and sounds.

    /usr/bin/python3 tools/art/make_art.py [models] [backgrounds] [pictures] [icons] [sounds] [music]

With no arguments it makes everything (models first: the pictures draw them).
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import numpy as np  # noqa: E402

from common import DATA, data_path  # noqa: E402


def make_models():
    import models
    models.build_models()


def make_backgrounds():
    import backgrounds
    backgrounds.build_backgrounds()


def make_pictures():
    import pictures
    pictures.build_pictures()


def make_icons():
    import pictures
    pictures.build_icons()


def make_sounds():
    import sounds
    import synth
    for name, make in sounds.EFFECTS:
        stereo = make()
        path = data_path(name)
        if name.endswith(".wav"):
            synth.write_wav(path, stereo)
        else:
            synth.write_mp3(path, stereo, quality=2)
        print("  %-12s %.2f s  %7d bytes" % (name, stereo.shape[1] / synth.SR, os.path.getsize(path)))


def make_music():
    import music
    import synth
    for name, make in music.TRACKS:
        started = time.time()
        stereo = make()
        path = data_path("Sound", name)
        synth.write_mp3(path, stereo, quality=4)
        print("  Sound/%s  %.1f s, loudness %.1f dB, peak %.2f, %d bytes (%.0f s to make)" % (
            name, stereo.shape[1] / synth.SR, synth.rms_db(stereo), np.max(np.abs(stereo)),
            os.path.getsize(path), time.time() - started))


STEPS = [("models", make_models), ("backgrounds", make_backgrounds), ("pictures", make_pictures),
         ("icons", make_icons), ("sounds", make_sounds), ("music", make_music)]


def folder_size(path):
    return sum(os.path.getsize(os.path.join(root, f)) for root, _, files in os.walk(path) for f in files)


def main(argv):
    wanted = argv or [name for name, _ in STEPS]
    unknown = set(wanted) - {name for name, _ in STEPS}
    if unknown:
        print("make_art: unknown step %s; the steps are %s" % (
            ", ".join(sorted(unknown)), ", ".join(name for name, _ in STEPS)), file=sys.stderr)
        return 2
    for name, step in STEPS:
        if name in wanted:
            print("%s:" % name)
            step()
    print("data/ holds %.1f MB" % (folder_size(DATA) / 1e6))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
