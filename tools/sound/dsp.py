"""Tiny synthesis kit on plain Python lists: oscillators, envelopes, filters, and WAV writing."""
import math
import random
import struct
import wave

RATE = 44100
TAU = 2 * math.pi


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def add(dst, src, at=0, gain=1.0, wrap=False):
    """Mixes src into dst starting at sample `at`; with wrap, what runs past the end comes in at the start."""
    n = len(dst)
    for i, v in enumerate(src):
        j = at + i
        if j >= n:
            if not wrap:
                break
            j %= n
        dst[j] += v * gain
    return dst


def env_ad(n, attack, decay_tau):
    """Attack (seconds) then exponential decay with time constant decay_tau (seconds)."""
    a = max(1, int(attack * RATE))
    out = []
    for i in range(n):
        if i < a:
            out.append(i / a)
        else:
            out.append(math.exp(-(i - a) / (decay_tau * RATE)))
    return out


def tone(freq, seconds, partials=((1, 1.0),), attack=0.003, decay=0.2, bend=0.0, phase=0.0):
    """Sum of sine partials (ratio, amp) under one envelope; bend is octaves per second of glide."""
    n = int(seconds * RATE)
    e = env_ad(n, attack, decay)
    out = [0.0] * n
    for ratio, amp in partials:
        ph = phase
        for i in range(n):
            fr = freq * ratio * (2 ** (bend * i / RATE))
            ph += TAU * fr / RATE
            out[i] += amp * math.sin(ph) * e[i]
    return fade_out(out, 0.012)


def noise(seconds, seed=1):
    rng = random.Random(seed)
    return [rng.uniform(-1, 1) for _ in range(int(seconds * RATE))]


def mul_env(x, e):
    return [a * b for a, b in zip(x, e)]


def lowpass(x, cutoff):
    a = 1 - math.exp(-TAU * cutoff / RATE)
    y, out = 0.0, []
    for v in x:
        y += a * (v - y)
        out.append(y)
    return out


def highpass(x, cutoff):
    lp = lowpass(x, cutoff)
    return [a - b for a, b in zip(x, lp)]


def bandpass(x, f0, q, f1=None):
    """Biquad band-pass (constant peak gain); with f1 the centre glides from f0 to f1."""
    out = []
    x1 = x2 = y1 = y2 = 0.0
    n = len(x)
    for i, v in enumerate(x):
        fc = f0 if f1 is None else f0 * (f1 / f0) ** (i / max(1, n - 1))
        w = TAU * fc / RATE
        alpha = math.sin(w) / (2 * q)
        b0, b2 = alpha, -alpha
        a0, a1, a2 = 1 + alpha, -2 * math.cos(w), 1 - alpha
        y = (b0 * v + b2 * x2 - a1 * y1 - a2 * y2) / a0
        x2, x1 = x1, v
        y2, y1 = y1, y
        out.append(y)
    return out


def fade_out(x, seconds):
    n = min(len(x), int(seconds * RATE))
    for i in range(n):
        x[len(x) - n + i] *= 1 - (i + 1) / n
    return x


def fade_in(x, seconds):
    n = min(len(x), int(seconds * RATE))
    for i in range(n):
        x[i] *= i / n
    return x


def peak(x):
    return max((abs(v) for v in x), default=0.0)


def rms(x):
    return math.sqrt(sum(v * v for v in x) / max(1, len(x)))


def normalise(x, target_rms_db=-18.0, max_peak_db=-1.0):
    """Scales to a common loudness (RMS over the part above -40 dB), never past max_peak_db."""
    p = peak(x)
    if p == 0:
        return x
    active = [v for v in x if abs(v) > p * 0.01]
    r = rms(active)
    g = min(10 ** (target_rms_db / 20) / r, 10 ** (max_peak_db / 20) / p)
    return [v * g for v in x]


def soft_clip(x, drive=1.0):
    return [math.tanh(v * drive) / math.tanh(drive) for v in x]


def write_wav(path, channels):
    """channels: one list (mono) or two (stereo); values -1..1, written as 16-bit PCM."""
    if isinstance(channels[0], float):
        channels = [channels]
    n = min(len(c) for c in channels)
    frames = bytearray()
    for i in range(n):
        for c in channels:
            frames += struct.pack("<h", max(-32767, min(32767, int(round(c[i] * 32767)))))
    with wave.open(path, "wb") as w:
        w.setnchannels(len(channels))
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


def midi(n):
    return 440.0 * 2 ** ((n - 69) / 12)
