"""The three sound effects: KeyPush.mp3 (a short bright blip for a menu
confirm), Clear.mp3 (a rising arpeggio with a shimmer when the piece reaches
the goal) and Hit.wav (a crunchy impact when an obstacle touches the piece)."""

import math

import numpy as np

import synth
from synth import SR, band, freq, times

EFFECT_DB = -15.0


def fit(stereo, target_db=EFFECT_DB, peak=0.9):
    """Brings an effect to a loudness close to the music's, peaks below `peak`."""
    rms = np.sqrt(np.mean(stereo ** 2)) + 1e-12
    stereo = stereo * (10 ** (target_db / 20) / rms)
    top = np.max(np.abs(stereo))
    if top > peak:
        stereo = synth.soft_limit(stereo / top * 1.05, 0.75) * peak
    return stereo


def fade_tail(x, seconds=0.02):
    n = int(seconds * SR)
    x[..., -n:] *= np.linspace(1, 0, n)
    return x


def key_push():
    n = int(0.16 * SR)
    t = times(n)
    tone = np.zeros(n)
    for start, m in ((0.0, 84), (0.035, 91)):
        tt = np.clip(t - start, 0, None)
        on = t >= start
        f = freq(m)
        voice = np.sin(2 * math.pi * f * tt + 0.8 * np.sin(2 * math.pi * f * 2 * tt) * np.exp(-tt / 0.03))
        tone += on * voice * np.exp(-tt / 0.045)
    click = band(np.random.default_rng(5).standard_normal(n), 3000, 12000) * np.exp(-t / 0.003)
    mono = tone * 0.8 + click * 0.5
    mono *= np.minimum(t / 0.001, 1)
    return fit(fade_tail(np.stack([mono, mono])), -16.0)


def clear():
    n = int(1.9 * SR)
    t = times(n)
    left = np.zeros(n)
    right = np.zeros(n)
    notes = [72, 76, 79, 84, 88, 91, 96]
    for k, m in enumerate(notes):
        start = k * 0.075
        s = synth.bell(m, 0.25 if k < len(notes) - 1 else 0.9, 0.7)
        s = s[: n - int(start * SR)]
        p = -0.6 + 1.2 * k / (len(notes) - 1)
        a = (p + 1) * math.pi / 4
        i0 = int(start * SR)
        left[i0:i0 + len(s)] += s * math.cos(a)
        right[i0:i0 + len(s)] += s * math.sin(a)
    # A held major chord under the top of the run, and a sparkle of high noise.
    for m in (72, 76, 79, 84):
        s = synth.pad(m, 0.9, 0.35, cutoff=3000, attack=0.25, release=0.35)
        i0 = int(0.45 * SR)
        s = s[: n - i0]
        left[i0:i0 + len(s)] += s
        right[i0:i0 + len(s)] += s
    g = np.random.default_rng(6)
    sparkle = band(g.standard_normal(n), 6000, 15000) * np.clip((t - 0.4) / 0.3, 0, 1) * np.exp(-np.clip(t - 0.7, 0, None) / 0.35)
    sparkle *= 0.5 + 0.5 * np.sin(2 * math.pi * 18 * t)
    left += sparkle * 0.25
    right += np.roll(sparkle, 300) * 0.25
    stereo = np.stack([left, right])
    stereo += synth.reverb(np.pad(stereo, ((0, 0), (0, SR))), 1.4, seed=9)[:, :n] * 0.3
    return fit(fade_tail(stereo, 0.15), -16.0)


def hit():
    n = int(0.6 * SR)
    t = times(n)
    g = np.random.default_rng(7)
    f = 40 + 160 * np.exp(-t / 0.03)
    thump = np.sin(2 * math.pi * np.cumsum(f) / SR) * np.exp(-t / 0.16)
    crunch = band(g.standard_normal(n), 300, 5000) * np.exp(-t / 0.07) * 3
    # Crush the noise into coarse steps for grit.
    crunch = np.round(crunch * 6) / 6
    hold = 6
    crunch = np.repeat(crunch[::hold], hold)[:n]
    clang = sum(np.sin(2 * math.pi * fr * t) for fr in (523.0, 781.0, 1187.0, 1630.0)) * np.exp(-t / 0.12) * 0.25
    mono = np.tanh(2.2 * (thump * 1.1 + crunch * 0.5 + clang))
    mono *= np.minimum(t / 0.0008, 1)
    left = mono + np.roll(clang, 200) * 0.2
    right = mono - np.roll(clang, 300) * 0.2
    return fit(fade_tail(np.stack([left, right]), 0.05), -14.0)


EFFECTS = [("KeyPush.mp3", key_push), ("Clear.mp3", clear), ("Hit.wav", hit)]
