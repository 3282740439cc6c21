#!/usr/bin/env python3
"""Renders the game's sound effects to assets/Sounds/*.wav (mono, 44.1 kHz, 16-bit).

Every clip is short, soft-edged and normalised to the same loudness with its peak below -1 dBFS.
Run: python3 tools/sound/make_sounds.py (the .wav files are committed)."""
import math
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dsp import *  # noqa: E402,F403

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Sounds")

BELL = ((1, 1.0), (2.01, 0.35), (3.0, 0.12), (4.2, 0.06))
MARIMBA = ((1, 1.0), (3.98, 0.25), (9.2, 0.05))


def knock(f1, f2, length, noise_band, seed, body=0.6):
    """A hard, woody hit: a pitched body plus a short band-passed noise click."""
    n = int(length * RATE)
    out = silence(length)
    add(out, tone(f1, length, ((1, 1.0),), attack=0.0005, decay=length / 5, bend=-0.6), gain=body)
    add(out, tone(f2, length, ((1, 1.0),), attack=0.0005, decay=length / 9), gain=body * 0.5)
    click = mul_env(bandpass(bandpass(noise(0.03, seed), noise_band, 1.5), noise_band, 1.5), env_ad(int(0.03 * RATE), 0.0003, 0.006))
    add(out, click, gain=2.5)
    return fade_out(out[:n], 0.01)


def home_button():
    out = silence(0.16)
    add(out, tone(midi(81), 0.14, ((1, 1), (2, 0.2)), attack=0.002, decay=0.04, bend=-1.5))
    add(out, tone(midi(88), 0.1, ((1, 1),), attack=0.002, decay=0.03), at=int(0.03 * RATE), gain=0.5)
    return out


def play_button():
    out = silence(0.45)
    add(out, tone(midi(72), 0.3, BELL, decay=0.09))
    add(out, tone(midi(79), 0.35, BELL, decay=0.12), at=int(0.07 * RATE))
    add(out, tone(midi(84), 0.3, BELL, decay=0.12), at=int(0.14 * RATE), gain=0.8)
    return out


def shop_button():
    out = silence(0.5)
    add(out, knock(1400, 2600, 0.08, 4000, 3, 0.3))
    add(out, tone(midi(88), 0.4, BELL, decay=0.12), at=int(0.04 * RATE))
    add(out, tone(midi(95), 0.4, BELL, decay=0.14), at=int(0.11 * RATE), gain=0.8)
    return out


def settings():
    out = silence(0.12)
    add(out, knock(1800, 3200, 0.05, 5000, 4, 0.4))
    add(out, knock(1500, 2900, 0.05, 4500, 5, 0.3), at=int(0.05 * RATE), gain=0.7)
    return out


def impact():
    return knock(1650, 820, 0.14, 3200, 6)


def side_impact():
    out = silence(0.22)
    add(out, tone(150, 0.22, ((1, 1), (2.3, 0.3)), attack=0.001, decay=0.05, bend=-0.8))
    thud = fade_out(mul_env(lowpass(noise(0.08, 7), 900), env_ad(int(0.08 * RATE), 0.0005, 0.015)), 0.02)
    add(out, thud, gain=1.6)
    add(out, knock(620, 1250, 0.1, 1800, 8, 0.4), gain=0.6)
    return out


def foul():
    out = silence(0.62)
    for k, (note, at) in enumerate(((64, 0.0), (60, 0.22))):
        seg = tone(midi(note), 0.36, ((1, 1), (2, 0.5), (3, 0.33), (4, 0.2), (5, 0.12)), attack=0.01, decay=0.2)
        seg = lowpass(seg, 2200)
        # A gentle wobble makes it read as "uh-oh" rather than an alarm.
        seg = [v * (0.85 + 0.15 * math.sin(TAU * 9 * i / RATE)) for i, v in enumerate(seg)]
        add(out, seg, at=int(at * RATE))
    return fade_out(out, 0.05)


def victory():
    out = silence(1.6)
    notes = [(72, 0.0), (76, 0.11), (79, 0.22), (84, 0.33)]
    for n, at in notes:
        add(out, tone(midi(n), 0.6, BELL, decay=0.18), at=int(at * RATE), gain=0.8)
    for n in (72, 76, 79, 84, 88):
        add(out, tone(midi(n), 1.15, BELL, attack=0.01, decay=0.45), at=int(0.46 * RATE), gain=0.45)
    sparkle = fade_out(mul_env(highpass(noise(1.0, 9), 6000), env_ad(int(1.0 * RATE), 0.05, 0.25)), 0.3)
    add(out, sparkle, at=int(0.46 * RATE), gain=0.15)
    return fade_out(out, 0.2)


def coin_knock():
    return knock(2300, 4100, 0.08, 5200, 10, 0.5)


def wall_knock():
    return knock(310, 720, 0.16, 1400, 11, 0.8)


def target_ring():
    out = silence(0.9)
    add(out, tone(midi(81), 0.9, ((1, 1), (2.76, 0.4), (5.4, 0.15), (8.9, 0.05)), attack=0.001, decay=0.28))
    add(out, tone(midi(88), 0.6, ((1, 1),), attack=0.002, decay=0.15), gain=0.3)
    return fade_out(out, 0.1)


def obstacle_break():
    out = silence(0.5)
    crunch = fade_out(mul_env(bandpass(noise(0.3, 12), 1800, 0.8), env_ad(int(0.3 * RATE), 0.001, 0.06)), 0.05)
    add(out, crunch, gain=2.0)
    add(out, tone(120, 0.2, ((1, 1),), attack=0.001, decay=0.04, bend=-1), gain=0.7)
    import random
    rng = random.Random(13)
    for k in range(7):
        at = 0.05 + k * 0.045 + rng.uniform(0, 0.02)
        add(out, knock(rng.uniform(1500, 3200), rng.uniform(3000, 5000), 0.05, rng.uniform(3000, 6000), 20 + k, 0.4),
            at=int(at * RATE), gain=0.55 * (1 - k / 9))
    return fade_out(out, 0.05)


def star_reveal():
    out = silence(0.7)
    for k, n in enumerate((84, 88, 91, 96)):
        add(out, tone(midi(n), 0.4, ((1, 1), (2, 0.25), (3, 0.1)), attack=0.002, decay=0.1), at=int(k * 0.06 * RATE),
            gain=0.6)
    shimmer = fade_out(mul_env(bandpass(noise(0.5, 14), 7000, 2.0), env_ad(int(0.5 * RATE), 0.08, 0.12)), 0.1)
    add(out, shimmer, at=int(0.1 * RATE), gain=0.6)
    return fade_out(out, 0.1)


def portal_whoosh():
    length = 0.65
    n = int(length * RATE)
    e = [math.sin(math.pi * min(1, i / n)) ** 1.5 for i in range(n)]
    air = mul_env(bandpass(bandpass(noise(length, 15), 300, 3, 2400), 300, 3, 2400), e)
    out = [v * 2.5 for v in air]
    add(out, mul_env(tone(220, length, ((1, 1), (1.5, 0.3)), attack=0.05, decay=1.0, bend=1.6), e), gain=0.25)
    return fade_in(fade_out(out, 0.05), 0.02)


CLIPS = {
    "HomeButton": home_button, "PlayButton": play_button, "ShopButton": shop_button, "Settings": settings,
    "Impact": impact, "striker side impact option_new": side_impact, "Foul": foul, "Victory": victory,
    "coin_knock": coin_knock, "wall_knock": wall_knock, "target_ring": target_ring,
    "obstacle_break": obstacle_break, "star_reveal": star_reveal, "portal_whoosh": portal_whoosh,
}

if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name, fn in CLIPS.items():
        x = normalise(fade_in(fn(), 0.001), target_rms_db=-17.0, max_peak_db=-1.5)
        write_wav(os.path.join(OUT, name + ".wav"), x)
        print("%-34s %.2f s  peak %.1f dBFS" % (name, len(x) / RATE, 20 * math.log10(peak(x))))
