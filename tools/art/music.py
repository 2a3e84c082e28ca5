"""The four music tracks, Sound/1.mp3 .. 4.mp3, composed here: chord
progressions, melodies, bass lines and drum patterns, played by the voices of
synth.py. Each track is a whole number of bars that is also a whole number of
MP3 frames (64 or 96 seconds) and is rendered as a circle, so its end flows
into its start.

1  "Neon Rails"     play, A minor, 120 BPM, driving synth-pop
2  "Velorin"        the title theme, D major, 90 BPM, dreamy electric piano and bells
3  "Thirty Goals"   all stages cleared, C major, 120 BPM, brass fanfare and drums
4  "Slow Circuit"   play, D dorian, 100 BPM, a mellow swung groove with marimba
"""

import numpy as np

import synth
from synth import Drums, Loop, chord, melody, pan, voicing

TARGET_DB = -17.0


# ---------------------------------------------------------------- helpers

def bar_chords(progression):
    """['Am', 'F', 'Em7 A', ...] -> [(beat, beats, symbol)], two chords in a bar
    share it evenly."""
    out = []
    for i, bar in enumerate(progression):
        parts = bar.split()
        for k, sym in enumerate(parts):
            out.append((i * 4 + k * 4 / len(parts), 4 / len(parts), sym))
    return out


def drum_bar(loop, stem, bar, pattern, kit, name, gain=1.0, swing=0.0, vel_accent=True):
    """pattern: 16 characters, one per sixteenth: 'x' hit, 'o' soft hit, '.' rest."""
    for i, ch in enumerate(pattern):
        if ch == ".":
            continue
        beat = bar * 4 + i / 4
        if swing and i % 2 == 1:
            beat += swing / 4
        level = 1.0 if ch == "x" else 0.5
        if vel_accent and i % 4 != 0 and ch == "x":
            level *= 0.85
        loop.add(stem, beat, kit.get(name), gain * level)


def arpeggio(loop, stem, chords, voice, pattern, step=0.25, centre=64, vel=0.6, span=None, **kw):
    """Plays chord tones in a pattern of indexes into the voicing (extended an
    octave up), one note per step, over [(beat, beats, symbol)]."""
    prev = None
    for beat, beats, sym in chords:
        if span and not (span[0] <= beat < span[1]):
            continue
        v = voicing(sym, centre, 4, prev)
        prev = v
        tones = v + [m + 12 for m in v]
        k = 0
        t = beat
        while t < beat + beats - 1e-6:
            idx = pattern[k % len(pattern)]
            if idx is not None:
                loop.add(stem, t, voice(tones[idx % len(tones)], loop.seconds(step * 0.9), vel, **kw))
            k += 1
            t += step


def pads(loop, stem, chords, centre=60, vel=0.5, span=None, **kw):
    prev = None
    for beat, beats, sym in chords:
        if span and not (span[0] <= beat < span[1]):
            continue
        v = voicing(sym, centre, 4, prev)
        prev = v
        for m in v:
            loop.add(stem, beat, synth.pad(m, loop.seconds(beats), vel / len(v) * 2, **kw))


def root_of(sym, octave=2):
    _, _, bass_pc = chord(sym)
    return bass_pc + 12 * (octave + 1)


def mix(loop, layout, reverb_seconds=2.2, echo_beats=0.75, echo_feedback=0.35, seed=1):
    """layout: stem -> (gain, pan, reverb send, echo send)."""
    n = loop.length
    dry = np.zeros((2, n))
    rsend = np.zeros((2, n))
    esend = np.zeros((2, n))
    for name, (gain, position, rev, ech) in layout.items():
        if name not in loop.tracks:
            continue
        s = pan(loop.tracks[name] * gain, position)
        dry += s
        rsend += s * rev
        esend += s * ech
    wet = synth.reverb(rsend, reverb_seconds, seed=seed)
    if echo_beats:
        wet += synth.echo(esend, loop.beat(echo_beats), echo_feedback)
    return synth.master(dry + wet, TARGET_DB)


# ---------------------------------------------------------------- 1: Neon Rails

def track_neon_rails():
    loop = Loop(120, 32)
    kit = Drums(101)
    prog = (["Am", "F", "C", "G"] +                                   # intro
            ["Am", "F", "C", "G", "Am", "F", "Dm", "E"] +              # A
            ["F", "G", "Em", "Am", "F", "G", "C", "E"] +               # B
            ["Am", "F", "C", "G", "Am", "F", "Dm", "E"] +              # A again
            ["Dm", "F", "G", "Esus4 E"])                               # bridge back
    chords = bar_chords(prog)
    theme_a = ("E5:1.5 D5:.5 C5:1 B4:.5 C5:.5 | A4:2 r:.5 A4:.5 C5:.5 F5:.5 | "
               "E5:1.5 D5:.5 C5:1 G4:1 | B4:2 D5:1 B4:1 | "
               "E5:1.5 D5:.5 C5:1 E5:1 | A5:1.5 G5:.5 F5:1 E5:1 | "
               "F5:1 E5:.5 D5:.5 C5:1 D5:1 | B4:2 G#4:1 B4:1")
    theme_b = ("A5:1.5 G5:.5 F5:.5 G5:.5 A5:1 | B5:1.5 A5:.5 G5:1 D5:1 | "
               "E5:1.5 G5:.5 B5:1 G5:1 | A5:3 r:1 | "
               "A5:1.5 G5:.5 F5:.5 G5:.5 A5:1 | B5:1 C6:1 D6:1 B5:1 | "
               "C6:1.5 B5:.5 G5:1 E5:1 | G#5:2 B5:2")
    bridge = "D5:2 F5:2 | A5:2 C6:2 | B5:1.5 A5:.5 G5:2 | E5:3 r:1"
    loop.play("lead", synth.lead, melody(theme_a, 16), 0.8)
    loop.play("lead", synth.lead, melody(theme_b, 48), 0.8)
    loop.play("lead", synth.lead, melody(theme_a, 80), 0.8)
    # The second A carries a harmony a third or so below, from the chord.
    for b, length, m in melody(theme_a, 80):
        sym = [c for c in chords if c[0] <= b < c[0] + c[1]][0][2]
        root, shape, _ = chord(sym)
        pcs = {(root + i) % 12 for i in shape}
        below = next(m - d for d in range(3, 6) if (m - d) % 12 in pcs) if any(
            (m - d) % 12 in pcs for d in range(3, 6)) else m - 5
        loop.add("harmony", b, synth.lead(below, loop.seconds(length), 0.45))
    loop.play("bell", synth.bell, melody(bridge, 112), 0.6)

    arpeggio(loop, "arp", chords, synth.pluck, [0, 1, 2, 3, 4, 3, 2, 1], 0.25, 64, 0.5)
    pads(loop, "pad", chords, 60, 0.45, span=(16, 128), cutoff=1400)
    for beat, beats, sym in chords:
        r = root_of(sym, 2)
        pattern = [0, 0, 12, 0, 0, 12, 0, 7] if beat < 112 else [0, None, None, 0, None, None, 0, None]
        for k in range(int(beats * 2)):
            off = pattern[(int(beat * 2) + k) % 8]
            if off is not None:
                loop.add("bass", beat + k / 2, synth.bass(r + off, loop.seconds(0.45), 0.85))

    for bar in range(32):
        kick = "x...x...x...x..." if bar < 28 else ("x.........x....." if bar < 31 else "x...x...x...x.x.")
        drum_bar(loop, "drums", bar, kick, kit, "kick")
        hats = "..x...x...x...x." if bar < 4 else "o.x.o.x.o.x.o.xo"
        if bar < 28 or bar == 31:
            drum_bar(loop, "hats", bar, hats, kit, "hat")
        if 4 <= bar < 28:
            drum_bar(loop, "drums", bar, "....x.......x...", kit, "snare")
        if 20 <= bar < 28:
            drum_bar(loop, "drums", bar, "....x.......x...", kit, "clap", 0.7)
        if bar in (11, 19, 27):
            drum_bar(loop, "drums", bar, "............xxxx", kit, "snare", 0.6)
        if bar == 31:
            drum_bar(loop, "drums", bar, "........x.x.xxxx", kit, "snare", 0.7)
        if bar in (4, 12, 20):
            drum_bar(loop, "drums", bar, "x...............", kit, "crash", 0.5)
        if bar % 2 == 1 and bar < 28:
            drum_bar(loop, "hats", bar, "..............x.", kit, "open_hat", 0.7)

    duck = synth.pump(loop, 0.4)
    for name in ("pad", "arp", "bass"):
        loop.tracks[name] *= duck
    return mix(loop, {
        "lead": (0.55, 0.0, 0.25, 0.25), "harmony": (0.6, -0.3, 0.3, 0.2), "bell": (1.2, 0.2, 0.4, 0.3),
        "arp": (0.45, 0.35, 0.25, 0.3), "pad": (0.6, -0.2, 0.5, 0.0), "bass": (0.3, 0.0, 0.0, 0.0),
        "drums": (0.55, 0.0, 0.1, 0.0), "hats": (1.9, 0.25, 0.1, 0.0)},
        reverb_seconds=2.0, echo_beats=0.75, seed=11)


# ---------------------------------------------------------------- 2: Velorin (title)

def track_title():
    loop = Loop(90, 24)
    kit = Drums(202)
    prog = (["Dmaj7", "Bm7", "Gmaj7", "Asus4 A"] +
            ["Dmaj7", "F#m7", "Gmaj7", "A", "Bm7", "F#m7", "Gmaj7", "Em7 A"] +
            ["Gmaj7", "A", "F#m7", "Bm7", "Em7", "A", "Dmaj7", "D7"] +
            ["Gmaj7", "Gm6", "Dmaj7/F#", "Asus4 A"])
    chords = bar_chords(prog)
    theme = ("F#5:1.5 E5:.5 D5:1 A4:1 | C#5:2 E5:1 A5:1 | B5:1.5 A5:.5 F#5:1 D5:1 | E5:3 r:1 | "
             "D5:1.5 C#5:.5 D5:1 F#5:1 | A5:1.5 F#5:.5 E5:1 C#5:1 | D5:1 E5:1 F#5:1 B5:1 | "
             "A5:2 G5:1 E5:1")
    theme_b = ("B5:1.5 D6:.5 B5:1 A5:1 | C#6:2 A5:1 E5:1 | F#5:1.5 A5:.5 C#6:1 A5:1 | D6:3 r:1 | "
               "G5:1.5 F#5:.5 E5:1 B5:1 | A5:1.5 G5:.5 E5:1 C#5:1 | D5:1 F#5:1 A5:1 C#6:1 | "
               "C6:2 A5:2")
    outro = "B5:2 A5:2 | Bb5:2 G5:2 | F#5:4 | r:2 E5:1 C#5:1"
    loop.play("bell", synth.bell, melody(theme, 16), 0.7)
    loop.play("bell", synth.bell, melody(theme_b, 48), 0.7)
    loop.play("bell", synth.bell, melody(outro, 80), 0.55)
    # The electric piano breaks each chord upwards on the beats.
    arpeggio(loop, "keys", chords, synth.epiano, [0, 2, 1, 3, 2, 4, 3, 1], 0.5, 60, 0.55)
    pads(loop, "pad", chords, 57, 0.5, cutoff=1100, attack=0.9, release=1.6)
    for beat, beats, sym in chords:
        loop.add("bass", beat, synth.bass(root_of(sym, 2), loop.seconds(beats * 0.95), 0.7,
                                          cutoff=300, sub=0.9))
    for bar in range(24):
        if 4 <= bar < 20:
            drum_bar(loop, "drums", bar, "x.........x.....", kit, "soft_kick")
            drum_bar(loop, "drums", bar, "....x.......x...", kit, "rim", 0.45)
        if 4 <= bar < 22:
            drum_bar(loop, "shaker", bar, "o.x.o.x.o.x.o.x.", kit, "shaker")
        if bar in (4, 12):
            drum_bar(loop, "drums", bar, "x...............", kit, "crash", 0.35)
    return mix(loop, {
        "bell": (0.8, 0.15, 0.45, 0.35), "keys": (0.6, -0.25, 0.35, 0.15), "pad": (0.55, 0.0, 0.6, 0.0),
        "bass": (0.3, 0.0, 0.05, 0.0), "drums": (0.6, 0.0, 0.2, 0.0), "shaker": (3.0, 0.35, 0.2, 0.0)},
        reverb_seconds=3.2, echo_beats=1.5, echo_feedback=0.3, seed=22)


# ---------------------------------------------------------------- 3: Thirty Goals (all cleared)

def track_fanfare():
    loop = Loop(120, 32)
    kit = Drums(303)
    prog = (["C", "F/C", "G/C", "C"] +
            ["C", "G/B", "Am", "F", "C", "G", "F", "G"] +
            ["F", "G", "Em", "Am", "Dm", "G", "C", "C7"] +
            ["Ab", "Bb", "C", "Am", "F", "G", "Ab Bb", "C"] +
            ["F", "G", "Ab Bb", "G"])
    chords = bar_chords(prog)
    fanfare = ("G4:.5 G4:.25 G4:.25 C5:1 E5:1 G5:1 | A5:1.5 G5:.5 F5:1 A5:1 | "
               "G5:.5 G5:.25 G5:.25 D5:1 B4:1 G4:1 | C5:2 E5:.5 G5:.5 C6:1")
    theme_a = ("G4:1 C5:1 E5:1.5 D5:.5 | D5:1.5 C5:.5 B4:1 G4:1 | C5:1 E5:1 A5:1.5 G5:.5 | "
               "F5:2 A5:1 F5:1 | E5:1 G5:1 C6:1.5 B5:.5 | B5:1 A5:.5 G5:.5 D5:2 | "
               "C6:1.5 A5:.5 F5:1 A5:1 | G5:3 r:1")
    theme_b = ("A5:1 G5:.5 F5:.5 C5:2 | B4:1 C5:.5 D5:.5 G5:2 | B5:1 A5:.5 G5:.5 E5:2 | "
               "A5:1 B5:.5 C6:.5 E6:2 | F6:1.5 E6:.5 D6:1 A5:1 | B5:1 D6:1 G6:2 | "
               "E6:3 D6:.5 C6:.5 | C6:2 Bb5:2")
    theme_c = ("C6:2 Eb6:2 | D6:2 F6:2 | G6:1.5 E6:.5 C6:2 | A5:1 C6:1 E6:2 | "
               "F6:1.5 E6:.5 D6:1 C6:1 | B5:1 C6:1 D6:2 | C6:1 Eb6:1 D6:1 F6:1 | E6:3 r:1")
    outro = "A5:1.5 G5:.5 F5:1 C5:1 | B4:1 D5:1 G5:2 | C6:2 D6:2 | B5:2 G5:1 F5:.5 D5:.5"
    loop.play("brass", synth.brass, melody(fanfare, 0), 0.8)
    loop.play("lead", synth.lead, melody(theme_a, 16), 0.75, cutoff=3200)
    loop.play("brass", synth.brass, melody(theme_a, 16), 0.45)
    loop.play("lead", synth.lead, melody(theme_b, 48), 0.75, cutoff=3200)
    loop.play("brass", synth.brass, melody(theme_c, 80), 0.8)
    loop.play("lead", synth.lead, melody(theme_c, 80), 0.5, cutoff=2400)
    loop.play("brass", synth.brass, melody(outro, 112), 0.7)
    # Brass chords on the off-beats under the themes, sustained in the fanfare.
    for beat, beats, sym in chords:
        v = voicing(sym, 60, 3)
        if beat < 16 or beat >= 112:
            for m in v:
                loop.add("chords", beat, synth.brass(m, loop.seconds(beats * 0.9), 0.35))
        else:
            for k in range(int(beats)):
                for m in v:
                    loop.add("chords", beat + k + 0.5, synth.brass(m, loop.seconds(0.35), 0.3))
    pads(loop, "pad", chords, 64, 0.4, span=(16, 128), cutoff=2200, attack=0.3)
    arpeggio(loop, "arp", chords, synth.pluck, [0, 1, 2, 3, 4, 5, 4, 3], 0.25, 67, 0.35,
             span=(48, 112))
    for beat, beats, sym in chords:
        r = root_of(sym, 2)
        for k in range(int(beats * 2)):
            m = r + (12 if k % 2 else 0)
            loop.add("bass", beat + k / 2, synth.bass(m, loop.seconds(0.4), 0.8, cutoff=600))
    for bar in range(32):
        if bar < 4:
            drum_bar(loop, "drums", bar, "x.......x.......", kit, "timpani", 0.9)
            drum_bar(loop, "drums", bar, "....x.x.....xxxx" if bar == 3 else "....x.......x...", kit, "snare", 0.6)
        elif bar < 28:
            drum_bar(loop, "drums", bar, "x.....x.x.......", kit, "kick")
            drum_bar(loop, "drums", bar, "....x.......x...", kit, "snare")
            drum_bar(loop, "hats", bar, "x.x.x.x.x.x.x.x.", kit, "hat", 0.8)
            if bar % 4 == 3:
                drum_bar(loop, "drums", bar, "..........x.x.xx", kit, "tom", 0.7)
        else:
            drum_bar(loop, "drums", bar, "x.......x.......", kit, "timpani", 0.9)
            drum_bar(loop, "drums", bar, "x.x.x.x.x.x.xxxx" if bar == 31 else "....x.......x...", kit, "snare", 0.55)
        if bar in (4, 12, 20, 28):
            drum_bar(loop, "drums", bar, "x...............", kit, "crash", 0.55)
    return mix(loop, {
        "brass": (0.6, -0.1, 0.35, 0.1), "lead": (0.6, 0.15, 0.3, 0.2), "chords": (0.45, 0.25, 0.4, 0.0),
        "pad": (0.45, -0.25, 0.5, 0.0), "arp": (0.6, 0.4, 0.2, 0.3), "bass": (0.3, 0.0, 0.0, 0.0),
        "drums": (0.6, 0.0, 0.2, 0.0), "hats": (1.9, -0.2, 0.1, 0.0)},
        reverb_seconds=2.6, echo_beats=0.5, echo_feedback=0.25, seed=33)


# ---------------------------------------------------------------- 4: Slow Circuit

def track_groove():
    loop = Loop(100, 40)
    kit = Drums(404)
    swing = 0.18
    a = ["Dm9", "G7", "Cmaj9", "Am7"]
    b = ["Fmaj9", "Em7", "Dm9", "G7sus4 G7"]
    bridge = ["Bbmaj7", "Am7", "Gm7", "A7"]
    prog = a + a * 2 + b * 2 + a * 2 + bridge * 2 + a
    chords = bar_chords(prog)
    theme_a = ("A4:.5 C5:.5 E5:.5 F5:1 E5:.5 D5:1 | r:.5 B4:.5 D5:.5 F5:.5 E5:1 D5:1 | "
               "E5:1.5 G5:.5 B5:1 G5:1 | A5:2 G5:.5 E5:.5 C5:1 | "
               "F5:.5 E5:.5 F5:.5 A5:1 G5:.5 F5:1 | D5:1.5 F5:.5 G5:1 B4:1 | "
               "C5:.5 D5:.5 E5:.5 G5:1.5 E5:1 | A4:3 r:1")
    theme_b = ("A5:1 G5:.5 A5:.5 C6:1 A5:1 | G5:1.5 E5:.5 D5:1 B4:1 | "
               "C5:.5 D5:.5 F5:.5 A5:1.5 G5:1 | F5:2 D5:2 | "
               "E5:1 F5:.5 G5:.5 A5:1 C6:1 | B5:1.5 G5:.5 E5:1 G5:1 | "
               "F5:1 E5:.5 D5:.5 C5:1 A4:1 | B4:2 D5:1 G5:1")
    theme_bridge = ("D5:2 F5:1 A5:1 | G5:2 E5:2 | F5:1.5 D5:.5 Bb4:1 D5:1 | C#5:2 E5:1 G5:1 | "
                    "F5:1 A5:1 D6:2 | C6:1.5 A5:.5 E5:2 | D5:1 F5:1 Bb5:1 A5:1 | A5:2 C#6:1 E5:1")

    def swung(notes):
        out = []
        for t, length, m in notes:
            if abs((t * 2) % 2 - 1) < 1e-6:      # an off-beat eighth
                t += swing / 2
            out.append((t, length, m))
        return out

    loop.play("lead", synth.marimba, swung(melody(theme_a, 16)), 0.8)
    loop.play("lead", synth.marimba, swung(melody(theme_b, 48)), 0.8)
    loop.play("lead", synth.marimba, swung(melody(theme_a, 80)), 0.8)
    loop.play("bell", synth.bell, swung(melody(theme_a, 80)), 0.25)
    loop.play("lead", synth.epiano, melody(theme_bridge, 112), 0.75)
    # Chords: electric piano stabs on a syncopated rhythm.
    rhythm = [(0.0, 1.2), (1.5, 0.4), (2.5 + swing / 2, 1.2)]
    prev = None
    for beat, beats, sym in chords:
        v = voicing(sym, 60, 4, prev)
        prev = v
        for off, length in rhythm:
            if off < beats:
                for m in v:
                    loop.add("keys", beat + off, synth.epiano(m, loop.seconds(min(length, beats - off)), 0.35))
    pads(loop, "pad", chords, 55, 0.35, span=(112, 144), cutoff=1000, attack=0.8)
    # Bass: root, a walk up to the fifth and an approach note into the next chord.
    for i, (beat, beats, sym) in enumerate(chords):
        r = root_of(sym, 2)
        nxt = root_of(chords[(i + 1) % len(chords)][2], 2)
        steps = [(0.0, 0.9, r), (1.5 + swing / 2, 0.4, r), (2.0, 0.9, r + 7)]
        if beats >= 4:
            steps.append((3.5 + swing / 2, 0.45, nxt - 1 if nxt > r else nxt + 1))
        for off, length, m in steps:
            if off < beats:
                loop.add("bass", beat + off, synth.bass(m, loop.seconds(length), 0.8, cutoff=450))
    for bar in range(40):
        intro = bar < 4 or bar >= 36
        drum_bar(loop, "drums", bar, "x.....x...x....." if not intro else "x.........x.....", kit,
                 "soft_kick", swing=swing)
        drum_bar(loop, "drums", bar, "....x.......x...", kit, "snare" if 12 <= bar < 28 else "rim",
                 0.6 if 12 <= bar < 28 else 0.5)
        drum_bar(loop, "hats", bar, "x.x.x.x.x.x.x.x." if not intro else "x...x...x...x...", kit,
                 "hat", 0.7, swing=swing)
        drum_bar(loop, "shaker", bar, "oxoxoxoxoxoxoxox", kit, "shaker", 0.6, swing=swing)
        if bar in (11, 27, 35):
            drum_bar(loop, "drums", bar, "............x.xx", kit, "snare", 0.4, swing=swing)
    return mix(loop, {
        "lead": (0.6, 0.1, 0.35, 0.3), "bell": (1.0, -0.3, 0.4, 0.3), "keys": (0.55, -0.2, 0.3, 0.1),
        "pad": (1.0, 0.2, 0.5, 0.0), "bass": (0.35, 0.0, 0.0, 0.0), "drums": (0.7, 0.0, 0.15, 0.0),
        "hats": (1.6, 0.3, 0.1, 0.0), "shaker": (2.5, -0.35, 0.15, 0.0)},
        reverb_seconds=2.0, echo_beats=0.75, echo_feedback=0.3, seed=44)


TRACKS = [("1.mp3", track_neon_rails), ("2.mp3", track_title), ("3.mp3", track_fanfare),
          ("4.mp3", track_groove)]
