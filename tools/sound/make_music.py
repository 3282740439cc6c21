#!/usr/bin/env python3
"""Renders the two music loops to assets/Music/*.ogg (stereo, 44.1 kHz).

Each loop is rendered into a circular buffer exactly a whole number of bars long: a note that
rings past the end continues at the start, so the file loops without a gap or a click.
Needs oggenc (vorbis-tools) at authoring time only. Run: python3 tools/sound/make_music.py"""
import math
import os
import random
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dsp import *  # noqa: E402,F403

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Music")

EPIANO = ((1, 1.0), (2, 0.28), (3, 0.07), (4.01, 0.03))
MARIMBA = ((1, 1.0), (3.98, 0.22), (9.2, 0.04))
PLUCK = ((1, 1.0), (2, 0.5), (3, 0.25), (4, 0.12), (5, 0.06))


class Track:
    def __init__(self, bpm, bars, beats=4):
        self.beat = 60.0 / bpm
        self.length = int(round(bars * beats * self.beat * RATE))
        self.L = [0.0] * self.length
        self.R = [0.0] * self.length

    def at(self, beat_pos):
        return int(round(beat_pos * self.beat * RATE)) % self.length

    def put(self, sig, beat_pos, gain=1.0, pan=0.0):
        """pan -1 (left) .. 1 (right), constant power."""
        a = (pan + 1) * math.pi / 4
        s = self.at(beat_pos)
        add(self.L, sig, s, gain * math.cos(a), wrap=True)
        add(self.R, sig, s, gain * math.sin(a), wrap=True)


def sustained(freq, seconds, partials, attack, release, detune=0.0):
    """A held note (pad): attack, hold, release; two slightly detuned voices for width."""
    n = int((seconds + release) * RATE)
    a, h = int(attack * RATE), int(seconds * RATE)
    out = [0.0] * n
    for voice, dt in ((0, -detune), (1, detune)):
        for ratio, amp in partials:
            w = TAU * freq * ratio * (1 + dt) / RATE
            ph = voice * 1.3
            for i in range(n):
                ph += w
                out[i] += amp * math.sin(ph)
    for i in range(n):
        if i < a:
            e = i / a
        elif i < h:
            e = 1.0
        else:
            e = max(0.0, 1 - (i - h) / (n - h))
        out[i] *= e * 0.5
    return out


def kick():
    k = tone(120, 0.32, ((1, 1),), attack=0.001, decay=0.09, bend=-2.2)
    add(k, mul_env(lowpass(noise(0.01, 31), 3000), env_ad(int(0.01 * RATE), 0.0002, 0.002)), gain=0.6)
    return k


def hat(seed):
    return fade_out(mul_env(highpass(noise(0.05, seed), 7000), env_ad(int(0.05 * RATE), 0.0005, 0.012)), 0.01)


def shaker(seed):
    return fade_out(mul_env(bandpass(noise(0.09, seed), 6000, 1.0), env_ad(int(0.09 * RATE), 0.02, 0.02)), 0.02)


def clap(seed):
    out = silence(0.22)
    for k in range(3):
        burst = mul_env(bandpass(noise(0.2, seed + k), 1400, 1.4), env_ad(int(0.2 * RATE), 0.001, 0.02 if k < 2 else 0.06))
        add(out, fade_out(burst, 0.03), at=int(k * 0.011 * RATE), gain=1.0 if k == 2 else 0.6)
    return out


def tabla(freq, seed, low=False):
    if low:
        t = tone(freq, 0.4, ((1, 1), (2, 0.2)), attack=0.002, decay=0.12, bend=0.5)
    else:
        t = tone(freq, 0.25, ((1, 1), (2, 0.45), (3, 0.25), (4.1, 0.1)), attack=0.0008, decay=0.06, bend=0.05)
    add(t, mul_env(bandpass(noise(0.015, seed), 2500, 1.5), env_ad(int(0.015 * RATE), 0.0002, 0.003)), gain=0.5)
    return t


def pellmar():
    """Calm loop for the home screen and trick-shot play: soft keys, pad, marimba tune."""
    bpm, bars = 84, 16
    t = Track(bpm, bars)
    C, D, E, F, G, A, B = 60, 62, 64, 65, 67, 69, 71
    prog = [(C, [0, 4, 7, 11]), (A - 12, [0, 3, 7, 10]), (F - 12, [0, 4, 7, 11]), (G - 12, [0, 4, 7, 9]),
            (E - 12, [0, 3, 7, 10]), (A - 12, [0, 3, 7, 10]), (D - 12, [0, 3, 7, 10]), (G - 12, [0, 5, 7, 10])]
    scale = [C, D, E, G, A, C + 12, D + 12, E + 12, G + 12]
    rng = random.Random(84)
    rhythms = [[0, 1, 1.5, 2, 3], [0, 1.5, 2, 2.5, 3.5], [0, 0.5, 1, 2.5], [0.5, 1, 2, 3, 3.5], [0, 2, 2.5, 3]]
    for bar in range(bars):
        root, chord = prog[bar % 8]
        b0 = bar * 4
        notes = [root + 12 + c for c in chord]
        for n in notes[:3]:
            t.put(sustained(midi(n), 4 * t.beat, ((1, 1), (2, 0.15)), 0.6, 0.8, detune=0.002), b0, 0.05, pan=-0.3)
        t.put(tone(midi(root - 12), 1.9 * t.beat, ((1, 1), (2, 0.25)), attack=0.008, decay=0.7), b0, 0.32)
        t.put(tone(midi(root - 12 + 7), 1.9 * t.beat, ((1, 1), (2, 0.25)), attack=0.008, decay=0.6), b0 + 2, 0.25)
        arp = [0, 2, 1, 2, 3, 2, 1, 2]
        for k, idx in enumerate(arp):
            t.put(tone(midi(notes[idx]), 1.2, EPIANO, attack=0.004, decay=0.5), b0 + k * 0.5, 0.085,
                  pan=0.35 if k % 2 else 0.15)
        # Melody in bars 2-8 of each half, resting on the first bar so the loop breathes.
        if bar % 8 != 0:
            for pos in rhythms[rng.randrange(len(rhythms))]:
                target = [n for n in scale if (n - root) % 12 in [c % 12 for c in chord]] or scale
                n = rng.choice(target if rng.random() < 0.7 else scale)
                t.put(tone(midi(n), 0.9, MARIMBA, attack=0.002, decay=0.28), b0 + pos, 0.16, pan=-0.1)
        for k in range(8):
            t.put(shaker(100 + bar * 8 + k), b0 + k * 0.5 + 0.25, 0.05 if k % 2 else 0.03, pan=0.5)
    return t


def carrom():
    """Livelier loop for the classic match: tabla-like drums, plucked tune, bass on eighths."""
    bpm, bars = 120, 24
    t = Track(bpm, bars)
    D, E, F, G, A, Bb, C = 62, 64, 65, 67, 69, 70, 72
    prog = [(D - 12, [0, 3, 7]), (Bb - 24, [0, 4, 7]), (C - 24, [0, 4, 7]), (A - 24, [0, 3, 7])]
    penta = [D, F, G, A, C, D + 12, F + 12, G + 12, A + 12]
    rng = random.Random(120)
    motif = [(0, 0), (0.5, 2), (1, 3), (1.5, 2), (2.5, 4), (3, 3), (3.5, 1)]
    for bar in range(bars):
        root, chord = prog[bar % 4]
        b0 = bar * 4
        section = bar // 8  # A, B, A'
        for n in chord:
            t.put(sustained(midi(root + 24 + n), 4 * t.beat, ((1, 1), (3, 0.08)), 0.25, 0.5, detune=0.003), b0, 0.035,
                  pan=0.25)
        for k, (pos, step) in enumerate(((0, 0), (0.75, 0), (1.5, 12), (2, 0), (2.75, 7), (3.5, 12))):
            t.put(tone(midi(root + step), 0.35, ((1, 1), (2, 0.4), (3, 0.1)), attack=0.004, decay=0.12), b0 + pos, 0.28)
        # Drums: kick, claps on 2 and 4, hats on eighths, tabla fills.
        for pos in (0, 1.5, 2):
            t.put(kick(), b0 + pos, 0.55)
        for pos in (1, 3):
            t.put(clap(200 + bar * 2 + int(pos)), b0 + pos, 0.22, pan=-0.1)
        for k in range(8):
            t.put(hat(300 + bar * 8 + k), b0 + k * 0.5, 0.07 if k % 2 == 0 else 0.11, pan=0.4)
        for pos, fr, low in ((0.25, 380, False), (0.75, 380, False), (1.75, 95, True), (2.5, 420, False),
                             (3.25, 380, False), (3.75, 420, False)):
            t.put(tabla(fr, 400 + bar, low), b0 + pos, 0.16 if not low else 0.3, pan=-0.35)
        # Tune: a motif shifted to the chord, with more notes in the middle section.
        base = penta.index(D) if root % 12 in (2, 9) else penta.index(F)
        for pos, step in motif:
            if section == 1 or rng.random() < 0.75:
                n = penta[min(len(penta) - 1, base + step + (bar % 2))] + 12
                t.put(tone(midi(n), 0.5, PLUCK, attack=0.002, decay=0.13), b0 + pos, 0.11, pan=0.1)
        if section == 1 and bar % 2 == 1:
            for k in range(4):
                n = penta[min(len(penta) - 1, base + 4 - k)] + 12
                t.put(tone(midi(n), 0.3, PLUCK, attack=0.002, decay=0.08), b0 + 3 + k * 0.25, 0.08, pan=0.2)
    return t


def master(t, name):
    L, R = t.L, t.R
    p = max(peak(L), peak(R))
    g = 0.85 / p
    L = soft_clip([v * g for v in L], 1.2)
    R = soft_clip([v * g for v in R], 1.2)
    g = 10 ** (-2.5 / 20) / max(peak(L), peak(R))
    L = [v * g for v in L]
    R = [v * g for v in R]
    os.makedirs(OUT, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, name + ".wav")
        write_wav(wav, [L, R])
        subprocess.run(["oggenc", "-Q", "-q", "4", "-o", os.path.join(OUT, name + ".ogg"), wav], check=True)
    print("%s: %.2f s, seam jump %.5f" % (name, len(L) / RATE, max(abs(L[-1] - L[0]), abs(R[-1] - R[0]))))


if __name__ == "__main__":
    master(pellmar(), "PellmarClip")
    master(carrom(), "CarromClip")
