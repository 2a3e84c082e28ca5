"""A small synthesizer and sequencer in NumPy for the game's music and sound
effects: additive and FM voices, drums made from noise bursts and pitch
sweeps, a circular mix bus (so a loop's tails wrap into its head and the
track loops without a seam), reverb, echo, loudness matching and MP3/WAV
output through lame. All noise comes from seeded generators."""

import math
import os
import subprocess
import tempfile
import wave

import numpy as np

SR = 44100
MP3_FRAME = 1152

NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def midi(name):
    """'A4' -> 69, 'C#5' -> 73, 'Bb3' -> 58."""
    pc = NOTE_NAMES[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        pc += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return pc + 12 * (int(rest) + 1)


def freq(m):
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


CHORD_SHAPES = {
    "": [0, 4, 7], "m": [0, 3, 7], "7": [0, 4, 7, 10], "maj7": [0, 4, 7, 11], "m7": [0, 3, 7, 10],
    "m9": [0, 3, 7, 10, 14], "9": [0, 4, 7, 10, 14], "maj9": [0, 4, 7, 11, 14], "add9": [0, 4, 7, 14],
    "sus2": [0, 2, 7], "sus4": [0, 5, 7], "7sus4": [0, 5, 7, 10], "6": [0, 4, 7, 9], "m6": [0, 3, 7, 9],
    "dim": [0, 3, 6], "13": [0, 4, 7, 10, 21], "m7b5": [0, 3, 6, 10],
}


def chord(symbol):
    """'F#m7' -> (root pitch class, intervals, bass pitch class)."""
    bass = None
    if "/" in symbol:
        symbol, b = symbol.split("/")
        bass = NOTE_NAMES[b[0]] + (1 if b[1:2] == "#" else -1 if b[1:2] == "b" else 0)
    root = NOTE_NAMES[symbol[0]]
    rest = symbol[1:]
    if rest[:1] in ("#", "b"):
        root += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    root %= 12
    return root, CHORD_SHAPES[rest], (root if bass is None else bass % 12)


def voicing(symbol, centre=62, spread=4, previous=None):
    """Chord tones placed near a centre pitch (or near the previous voicing,
    for smooth voice leading), lowest first."""
    root, shape, _ = chord(symbol)
    pcs = [(root + i) % 12 for i in shape][:spread]
    notes = []
    for k, pc in enumerate(pcs):
        target = previous[k % len(previous)] if previous else centre + (k - len(pcs) / 2) * 3.5
        best = min((pc + 12 * o for o in range(2, 9)), key=lambda m: abs(m - target))
        notes.append(best)
    return sorted(set(notes))


def melody(text, start=0.0):
    """'E5:1.5 D5:.5 r:1 ...' -> [(beat, length, midi)], from a start beat."""
    out, t = [], start
    for token in text.split():
        if token == "|":
            continue
        name, _, length = token.partition(":")
        length = float(length) if length else 1.0
        if name != "r":
            out.append((t, length, midi(name)))
        t += length
    return out


# ---------------------------------------------------------------- envelopes and oscillators

def times(n):
    return np.arange(n) / SR


def adsr(n, attack, decay, sustain, release, gate):
    """Attack-decay-sustain-release over n samples; the gate (seconds) ends
    the sustain, the release follows it."""
    t = times(n)
    env = np.where(t < attack, t / max(attack, 1e-6),
                   sustain + (1 - sustain) * np.exp(-(t - attack) / max(decay, 1e-6)))
    level_at_gate = float(np.interp(gate, t, env)) if n else 0.0
    after = t >= gate
    env[after] = level_at_gate * np.exp(-(t[after] - gate) / max(release, 1e-6))
    return env


def additive(f, n, amps, vibrato=0.0, vib_rate=5.5, vib_delay=0.25, detune_cents=0.0, phase=0.0):
    """Sum of harmonics k = 1.. with amplitudes amps[k-1] (constant or arrays of
    length n); above half the sample rate harmonics are dropped."""
    t = times(n)
    f0 = f * 2 ** (detune_cents / 1200)
    if vibrato:
        depth = vibrato * np.clip((t - vib_delay) / 0.3, 0, 1)
        inst = f0 * (1 + depth * np.sin(2 * math.pi * vib_rate * t))
        ph = 2 * math.pi * np.cumsum(inst) / SR + phase
    else:
        ph = 2 * math.pi * f0 * t + phase
    out = np.zeros(n)
    for k, a in enumerate(amps, start=1):
        if f0 * k >= SR / 2 - 500:
            break
        if np.isscalar(a) and abs(a) < 1e-4:
            continue
        out += a * np.sin(k * ph)
    return out


def lowpass_gains(f, count, cutoff, slope=2.0):
    """Harmonic amplitudes of a saw (1/k) through a soft low-pass at cutoff Hz
    (cutoff may be an array: a filter sweep)."""
    gains = []
    for k in range(1, count + 1):
        g = 1.0 / k / (1.0 + (k * f / cutoff) ** slope)
        gains.append(g)
    return gains


def harmonic_count(f, cutoff, limit=60):
    return int(max(1, min(limit, (SR / 2 - 500) / f, 6 * np.max(cutoff) / f + 2)))


def fm(f, n, ratio, index, phase_mod_only=False):
    """Two-operator FM: a carrier at f modulated by ratio * f with an index
    (constant or an array)."""
    t = times(n)
    mod = np.sin(2 * math.pi * f * ratio * t)
    return np.sin(2 * math.pi * f * t + index * mod)


# ---------------------------------------------------------------- instruments (mono voices)

def epiano(m, dur, vel=0.8):
    f = freq(m)
    n = int((dur + 1.2) * SR)
    t = times(n)
    index = 1.4 * np.exp(-t / 0.35) + 0.25
    body = fm(f, n, 1.0, index)
    tine = fm(f, n, 14.0, 0.6) * np.exp(-t / 0.05) * 0.25
    env = adsr(n, 0.004, 1.1, 0.0, 0.25, dur)
    decay = np.exp(-t / (1.6 + 400 / f))
    return (body * decay + tine) * env * vel * 0.5


def bell(m, dur, vel=0.8):
    f = freq(m)
    n = int((dur + 2.0) * SR)
    t = times(n)
    index = 2.2 * np.exp(-t / 0.4) + 0.3
    tone = fm(f, n, 3.5, index) * 0.6 + np.sin(2 * math.pi * f * t) * 0.5
    env = adsr(n, 0.003, 0.8, 0.0, 0.5, dur + 0.4) * np.exp(-t / 1.8)
    return tone * env * vel * 0.45


def marimba(m, dur, vel=0.8):
    f = freq(m)
    n = int((min(dur, 1.0) + 0.9) * SR)
    t = times(n)
    tone = (np.sin(2 * math.pi * f * t) + 0.35 * np.sin(2 * math.pi * f * 4.0 * t) * np.exp(-t / 0.05)
            + 0.12 * np.sin(2 * math.pi * f * 10.0 * t) * np.exp(-t / 0.015))
    env = np.minimum(t / 0.002, 1) * np.exp(-t / (0.35 + 60 / f))
    return tone * env * vel * 0.55


def pluck(m, dur, vel=0.8, bright=10.0, decay=0.25):
    f = freq(m)
    n = int((dur + 0.4) * SR)
    t = times(n)
    cutoff = f * (1.5 + bright * np.exp(-t / 0.09))
    count = harmonic_count(f, cutoff, 40)
    tone = additive(f, n, lowpass_gains(f, count, cutoff))
    env = adsr(n, 0.002, decay, 0.0, 0.08, dur)
    return tone * env * vel * 0.6


def pad(m, dur, vel=0.6, cutoff=1600.0, attack=0.5, release=1.2):
    f = freq(m)
    n = int((dur + release * 3) * SR)
    count = harmonic_count(f, cutoff, 30)
    gains = lowpass_gains(f, count, cutoff)
    tone = sum(additive(f, n, gains, detune_cents=d, phase=p)
               for d, p in ((-9, 0.0), (0, 1.3), (8, 2.1))) / 3
    env = adsr(n, attack, 1.0, 0.85, release, dur)
    return tone * env * vel * 0.5


def bass(m, dur, vel=0.8, cutoff=500.0, sub=0.7):
    f = freq(m)
    n = int((dur + 0.25) * SR)
    t = times(n)
    cut = cutoff * (1 + 2.5 * np.exp(-t / 0.06))
    count = harmonic_count(f, cut, 30)
    tone = additive(f, n, lowpass_gains(f, count, cut)) + sub * np.sin(2 * math.pi * f * t)
    env = adsr(n, 0.004, 0.3, 0.7, 0.05, dur)
    return tone * env * vel * 0.55


def lead(m, dur, vel=0.8, cutoff=2800.0, vibrato=0.006):
    f = freq(m)
    n = int((dur + 0.35) * SR)
    count = harmonic_count(f, cutoff, 30)
    # A square-ish voice: strong odd harmonics, some even.
    gains = [g * (1.0 if k % 2 == 1 else 0.35) for k, g in
             enumerate(lowpass_gains(f, count, cutoff), start=1)]
    tone = additive(f, n, gains, vibrato=vibrato, vib_delay=0.18)
    tone += 0.5 * additive(f, n, gains, detune_cents=6, vibrato=vibrato, vib_delay=0.18, phase=0.7)
    env = adsr(n, 0.012, 0.4, 0.75, 0.12, dur)
    return tone * env * vel * 0.4


def brass(m, dur, vel=0.8):
    f = freq(m)
    n = int((dur + 0.3) * SR)
    t = times(n)
    cut = 400 + 2600 * (1 - np.exp(-t / 0.07)) * (0.75 + 0.25 * np.exp(-t / 0.5))
    count = harmonic_count(f, cut, 30)
    gains = lowpass_gains(f, count, cut, slope=2.5)
    tone = additive(f, n, gains, vibrato=0.005, vib_delay=0.25)
    tone += additive(f, n, gains, detune_cents=-7, vibrato=0.005, vib_delay=0.25, phase=1.1)
    env = adsr(n, 0.03, 0.3, 0.8, 0.12, dur)
    return tone * env * vel * 0.35


# ---------------------------------------------------------------- drums

class Drums:
    """Drum voices from seeded noise, each rendered once and reused."""

    def __init__(self, seed):
        self.g = np.random.default_rng(seed)
        self.cache = {}

    def noise(self, n):
        return self.g.standard_normal(n)

    def get(self, name):
        if name not in self.cache:
            self.cache[name] = getattr(self, "_" + name)()
        return self.cache[name]

    def _kick(self):
        n = int(0.45 * SR)
        t = times(n)
        f = 45 + 110 * np.exp(-t / 0.035)
        body = np.sin(2 * math.pi * np.cumsum(f) / SR) * np.exp(-t / 0.22)
        click = band(self.noise(n), 1500, 8000) * np.exp(-t / 0.004) * 0.4
        return np.tanh(1.6 * (body + click)) * 0.9

    def _soft_kick(self):
        n = int(0.4 * SR)
        t = times(n)
        f = 48 + 70 * np.exp(-t / 0.03)
        return np.sin(2 * math.pi * np.cumsum(f) / SR) * np.exp(-t / 0.18) * 0.75

    def _snare(self):
        n = int(0.3 * SR)
        t = times(n)
        noise = band(self.noise(n), 900, 9000) * np.exp(-t / 0.09)
        tone = np.sin(2 * math.pi * 185 * t) * np.exp(-t / 0.05)
        return (noise * 0.7 + tone * 0.5) * 0.8

    def _clap(self):
        n = int(0.35 * SR)
        t = times(n)
        noise = band(self.noise(n), 800, 6000)
        env = np.zeros(n)
        for k, off in enumerate((0.0, 0.011, 0.022)):
            env += (t >= off) * np.exp(-np.clip(t - off, 0, None) / (0.008 if k < 2 else 0.12))
        return noise * env * 0.6

    def _rim(self):
        n = int(0.08 * SR)
        t = times(n)
        return (np.sin(2 * math.pi * 1700 * t) * 0.5 + band(self.noise(n), 2000, 8000) * 0.5) * np.exp(-t / 0.012) * 0.6

    def _hat(self):
        n = int(0.09 * SR)
        t = times(n)
        return band(self.noise(n), 7000, 16000) * np.exp(-t / 0.022) * 0.45

    def _open_hat(self):
        n = int(0.4 * SR)
        t = times(n)
        return band(self.noise(n), 6500, 16000) * np.exp(-t / 0.14) * 0.35

    def _shaker(self):
        n = int(0.12 * SR)
        t = times(n)
        env = np.minimum(t / 0.015, 1) * np.exp(-t / 0.035)
        return band(self.noise(n), 5000, 14000) * env * 0.3

    def _tom(self):
        n = int(0.5 * SR)
        t = times(n)
        f = 95 + 80 * np.exp(-t / 0.08)
        return np.sin(2 * math.pi * np.cumsum(f) / SR) * np.exp(-t / 0.25) * 0.8

    def _crash(self):
        n = int(2.2 * SR)
        t = times(n)
        return band(self.noise(n), 3000, 16000) * np.exp(-t / 0.7) * np.minimum(t / 0.003, 1) * 0.35

    def _timpani(self):
        n = int(1.4 * SR)
        t = times(n)
        f = 65 + 8 * np.exp(-t / 0.1)
        ph = 2 * math.pi * np.cumsum(f) / SR
        tone = np.sin(ph) + 0.4 * np.sin(1.5 * ph) + 0.2 * np.sin(2 * ph)
        return (tone * np.exp(-t / 0.5) + band(self.noise(n), 100, 1200) * np.exp(-t / 0.03) * 0.4) * 0.7


def band(x, lo, hi):
    """A band-pass through the spectrum, with soft edges."""
    spectrum = np.fft.rfft(x)
    f = np.fft.rfftfreq(len(x), 1 / SR)
    gain = 1 / (1 + (lo / np.maximum(f, 1)) ** 4) / (1 + (f / hi) ** 4)
    out = np.fft.irfft(spectrum * gain, len(x))
    return out / (np.sqrt(np.mean(out ** 2)) + 1e-12) * 0.3


# ---------------------------------------------------------------- the loop bus

class Loop:
    """A loop of whole bars rendered circularly: whatever rings past the end
    (note releases, echoes, reverb) comes back in at the start."""

    def __init__(self, bpm, bars, beats_per_bar=4):
        self.bpm, self.bars, self.bpb = bpm, bars, beats_per_bar
        self.length = int(round(bars * beats_per_bar * 60.0 / bpm * SR))
        assert self.length % MP3_FRAME == 0, "the loop should be a whole number of MP3 frames"
        self.tracks = {}

    def beat(self, b):
        return int(round(b * 60.0 / self.bpm * SR))

    def seconds(self, beats):
        return beats * 60.0 / self.bpm

    def stem(self, name):
        if name not in self.tracks:
            self.tracks[name] = np.zeros(self.length)
        return self.tracks[name]

    def add(self, name, at_beat, sound, gain=1.0):
        """Adds a mono sound at a beat, wrapping around the loop's end. The
        sound's last 15 ms fade out, so that no voice ends in a click."""
        buf = self.stem(name)
        sound = end_fade(sound)
        start = self.beat(at_beat) % self.length
        pos = 0
        while pos < len(sound):
            chunk = min(len(sound) - pos, self.length - start)
            buf[start:start + chunk] += sound[pos:pos + chunk] * gain
            pos += chunk
            start = 0

    def play(self, name, voice, notes, vel=0.8, **kw):
        """notes: [(beat, length in beats, midi)]."""
        for b, length, m in notes:
            self.add(name, b, voice(m, self.seconds(length), vel, **kw))


def end_fade(sound, seconds=0.015):
    n = min(len(sound), int(seconds * SR))
    if n == 0:
        return sound
    out = sound.copy()
    out[-n:] *= np.linspace(1.0, 0.0, n)
    return out


def pan(mono, position):
    """Constant-power pan, position -1 (left) .. 1 (right)."""
    a = (position + 1) * math.pi / 4
    return np.stack([mono * math.cos(a), mono * math.sin(a)])


def circular_convolve(x, ir):
    n = len(x)
    h = np.zeros(n)
    h[:len(ir)] = ir
    return np.fft.irfft(np.fft.rfft(x) * np.fft.rfft(h), n)


def reverb_ir(seconds, seed, bright=5000.0):
    g = np.random.default_rng(seed)
    n = int(seconds * SR)
    t = times(n)
    irs = []
    for _ in range(2):
        noise = g.standard_normal(n) * np.exp(-t / (seconds / 6.9) * 1.0)
        noise = np.fft.irfft(np.fft.rfft(noise) / (1 + (np.fft.rfftfreq(n, 1 / SR) / bright) ** 2), n)
        noise[:int(0.012 * SR)] *= np.linspace(0, 1, int(0.012 * SR))
        irs.append(noise / np.sqrt(np.sum(noise ** 2)))
    return irs


def reverb(stereo, seconds=2.2, seed=7, bright=5000.0):
    irs = reverb_ir(seconds, seed, bright)
    return np.stack([circular_convolve(stereo[0], irs[0]), circular_convolve(stereo[1], irs[1])])


def echo(stereo, delay_samples, feedback=0.4, taps=6):
    """Ping-pong echo around the loop."""
    out = np.zeros_like(stereo)
    left, right = stereo[0].copy(), stereo[1].copy()
    g = 1.0
    for k in range(1, taps + 1):
        g *= feedback
        left, right = np.roll(right, delay_samples), np.roll(left, delay_samples)
        out[0] += left * g
        out[1] += right * g
    return out


def highpass(stereo, cutoff=30.0):
    n = stereo.shape[1]
    f = np.fft.rfftfreq(n, 1 / SR)
    gain = 1 / (1 + (cutoff / np.maximum(f, 0.1)) ** 4)
    return np.stack([np.fft.irfft(np.fft.rfft(c) * gain, n) for c in stereo])


def pump(loop, depth=0.35, release_beats=0.45):
    """A gain curve that ducks on every beat, the way a side-chained pad breathes."""
    n = loop.length
    t_beats = np.arange(n) / SR * loop.bpm / 60.0
    phase = t_beats % 1.0
    return 1 - depth * np.exp(-phase / release_beats * 3)


# ---------------------------------------------------------------- loudness and output

def rms_db(stereo):
    weighted = highpass(stereo, 80.0)
    return 20 * math.log10(np.sqrt(np.mean(weighted ** 2)) + 1e-12)


def soft_limit(x, threshold=0.7):
    a = np.abs(x)
    over = a > threshold
    y = x.copy()
    y[over] = np.sign(x[over]) * (threshold + (1 - threshold) *
                                  np.tanh((a[over] - threshold) / (1 - threshold)))
    return y


def master(stereo, target_db=-17.0):
    """Removes rumble, brings the loudness to the target and keeps the peaks
    below full scale with a soft knee."""
    stereo = highpass(stereo, 28.0)
    for _ in range(3):
        gain = 10 ** ((target_db - rms_db(stereo)) / 20)
        stereo = soft_limit(stereo * gain, 0.72) * 0.98
    return stereo


def write_wav(path, stereo):
    data = np.clip(np.round(stereo.T * 32767), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(stereo.shape[0])
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(data.tobytes())


def write_mp3(path, stereo, quality=4):
    """Encodes with lame (VBR). The loops are whole MP3 frames long and lame
    records its encoder delay and padding, so gapless decoders loop cleanly."""
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "in.wav")
        write_wav(wav, stereo)
        subprocess.run(["lame", "--silent", "-V", str(quality), "-q", "2", "--noreplaygain",
                        wav, path], check=True)
