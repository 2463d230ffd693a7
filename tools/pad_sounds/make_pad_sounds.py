#!/usr/bin/env python3
"""Synthesises the six sounds the studio ships for its sound pads.

Everything is made here from oscillators and seeded noise; nothing is sampled or taken from
elsewhere. The WAV files are 48 kHz 16-bit stereo and the same bytes on every run; the MP3
files are encoded from such a WAV by the ffmpeg program (libmp3lame, 192 kbit/s).

Usage: make_pad_sounds.py OUTPUT_FOLDER
"""

import math
import os
import random
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 48000
PEAK = 0.79  # about -2 dBFS, so the MP3 encoder's overshoot stays clear of full scale


def silence(seconds):
    n = int(seconds * RATE)
    return [0.0] * n, [0.0] * n


def one_pole_lowpass(samples, cutoff):
    a = math.exp(-2 * math.pi * cutoff / RATE)
    out, y = [], 0.0
    for x in samples:
        y = (1 - a) * x + a * y
        out.append(y)
    return out


def biquad(samples, b0, b1, b2, a1, a2):
    out, x1, x2, y1, y2 = [], 0.0, 0.0, 0.0, 0.0
    for x in samples:
        y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out.append(y)
    return out


def band_pass(samples, centre, q):
    w = 2 * math.pi * centre / RATE
    alpha = math.sin(w) / (2 * q)
    a0 = 1 + alpha
    return biquad(samples, alpha / a0, 0.0, -alpha / a0, -2 * math.cos(w) / a0, (1 - alpha) / a0)


def high_pass(samples, cutoff, q=0.707):
    w = 2 * math.pi * cutoff / RATE
    alpha = math.sin(w) / (2 * q)
    cos = math.cos(w)
    a0 = 1 + alpha
    return biquad(samples, (1 + cos) / 2 / a0, -(1 + cos) / a0, (1 + cos) / 2 / a0, -2 * cos / a0, (1 - alpha) / a0)


def saw(phase):
    return 2.0 * (phase - math.floor(phase + 0.5))


def add(target, start, samples, gain=1.0):
    for i, value in enumerate(samples):
        j = start + i
        if 0 <= j < len(target):
            target[j] += gain * value


def normalise(left, right):
    peak = max(max(abs(v) for v in left), max(abs(v) for v in right))
    scale = PEAK / peak if peak > 0 else 1.0
    return [v * scale for v in left], [v * scale for v in right]


def fanfare():
    """A detuned sawtooth brass: G4, C5, E5 in turn, then a held C major chord."""
    left, right = silence(2.5)
    notes = [(0.00, 0.25, [392.00]), (0.25, 0.50, [523.25]), (0.50, 0.75, [659.26]),
             (0.75, 2.50, [523.25, 659.26, 783.99])]
    for start, end, freqs in notes:
        n = int((end - start) * RATE)
        voice = [0.0] * n
        for freq in freqs:
            for detune, side in ((0.997, 0), (1.003, 1)):
                phase = 0.0
                step = freq * detune / RATE
                for i in range(n):
                    voice[i] += saw(phase) * (0.6 if side == 0 else 0.4)
                    phase += step
        release = int(0.4 * RATE) if end >= 2.5 else int(0.03 * RATE)
        attack = int(0.02 * RATE)
        for i in range(n):
            gain = min(1.0, i / attack) * min(1.0, (n - i) / release)
            voice[i] *= gain / len(freqs)
        voice = one_pole_lowpass(one_pole_lowpass(voice, 3000), 3000)
        add(left, int(start * RATE), voice, 1.0)
        add(right, int(start * RATE), voice, 0.9)
    return normalise(left, right)


def gameshow():
    """A correct-answer chime: bell partials on E6 and then C7, each dying away."""
    left, right = silence(1.5)
    for start, freq in ((0.0, 1318.51), (0.22, 2093.00)):
        n = int((1.5 - start) * RATE)
        bell = [0.0] * n
        for ratio, gain, decay in ((1.0, 1.0, 0.45), (2.76, 0.5, 0.25), (5.4, 0.25, 0.12)):
            step = 2 * math.pi * freq * ratio / RATE
            for i in range(n):
                bell[i] += gain * math.sin(step * i) * math.exp(-i / (decay * RATE))
        attack = int(0.004 * RATE)
        for i in range(attack):
            bell[i] *= i / attack
        add(left, int(start * RATE), bell, 1.0 if start == 0 else 0.8)
        add(right, int(start * RATE), bell, 0.8 if start == 0 else 1.0)
    return normalise(left, right)


def applause(rng):
    """About two thousand claps of band-passed noise whose density swells and fades."""
    seconds = 3.0
    left, right = silence(seconds)
    claps = 0
    while claps < 2000:
        t = rng.uniform(0.0, seconds)
        density = math.sin(math.pi * t / seconds) ** 0.7
        if rng.random() > density:
            continue
        claps += 1
        length = int(rng.uniform(0.005, 0.015) * RATE)
        gain = rng.uniform(0.2, 1.0)
        pan = rng.random()
        decay = length / 4
        burst = [rng.uniform(-1, 1) * math.exp(-i / decay) for i in range(length)]
        start = int(t * RATE)
        add(left, start, burst, gain * math.cos(pan * math.pi / 2))
        add(right, start, burst, gain * math.sin(pan * math.pi / 2))
    left = band_pass(band_pass(left, 1700, 0.9), 1700, 0.9)
    right = band_pass(band_pass(right, 1700, 0.9), 1700, 0.9)
    return normalise(left, right)


def baby_laugh(rng):
    """Six "ha" syllables: a falling glottal pulse train through two formant filters."""
    left, right = silence(1.5)
    for syllable in range(6):
        start = int((0.05 + syllable * 0.2) * RATE)
        n = int(0.12 * RATE)
        top = 450 - syllable * 8
        source = [0.0] * n
        phase = 0.0
        for i in range(n):
            pitch = top - (top - 380) * i / n
            phase += pitch / RATE
            if phase >= 1.0:
                phase -= 1.0
            pulse = math.exp(-phase * 12)
            source[i] = pulse + 0.15 * rng.uniform(-1, 1)
        voiced = [a + 0.7 * b for a, b in zip(band_pass(source, 1000, 5), band_pass(source, 1600, 6))]
        for i in range(n):
            voiced[i] *= math.sin(math.pi * i / n) ** 0.6
        add(left, start, voiced)
        add(right, start, voiced)
    return normalise(left, right)


def glass_break(rng):
    """A bright noise crack and twenty inharmonic tinkles scattered over 0.8 s."""
    left, right = silence(1.0)
    n = int(0.2 * RATE)
    crack = high_pass([rng.uniform(-1, 1) * math.exp(-i / (0.03 * RATE)) for i in range(n)], 4000)
    add(left, 0, crack)
    add(right, 0, crack)
    for _ in range(20):
        start = int(rng.uniform(0.0, 0.8) * RATE)
        freq = rng.uniform(3000, 9000)
        decay = rng.uniform(0.05, 0.3)
        gain = rng.uniform(0.15, 0.5)
        length = min(int(decay * 5 * RATE), len(left) - start)
        step = 2 * math.pi * freq / RATE
        tinkle = [math.sin(step * i) * math.exp(-i / (decay * RATE)) for i in range(length)]
        pan = rng.random()
        add(left, start, tinkle, gain * (1 - pan))
        add(right, start, tinkle, gain * pan)
    return normalise(left, right)


def shotgun(rng):
    """A click, a decaying low noise blast, a falling 60 to 35 Hz thump and a short tail."""
    seconds = 1.0
    n = int(seconds * RATE)
    dry = [0.0] * n
    for i in range(int(0.002 * RATE)):
        dry[i] += 1.0 - i / (0.002 * RATE)
    noise = [rng.uniform(-1, 1) * math.exp(-i / (0.12 * RATE)) for i in range(n)]
    noise = one_pole_lowpass(one_pole_lowpass(noise, 1800), 1800)
    phase = 0.0
    for i in range(n):
        freq = 35 + 25 * math.exp(-i / (0.15 * RATE))
        phase += 2 * math.pi * freq / RATE
        dry[i] += 2.5 * noise[i] + 0.9 * math.sin(phase) * math.exp(-i / (0.25 * RATE))
    left, right = list(dry), list(dry)
    for delay, gain, side in ((0.031, 0.35, 0), (0.047, 0.3, 1), (0.073, 0.22, 0), (0.101, 0.18, 1), (0.139, 0.12, 0)):
        offset = int(delay * RATE)
        add(left if side == 0 else right, offset, dry[: n - offset], gain)
    return normalise(left, right)


def write_wav(path, channels):
    left, right = channels
    frames = bytearray()
    for a, b in zip(left, right):
        frames += struct.pack("<hh", int(round(a * 32767)), int(round(b * 32767)))
    with wave.open(path, "wb") as out:
        out.setnchannels(2)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(frames))


def write_mp3(path, channels):
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "source.wav")
        write_wav(source, channels)
        subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-i", source, "-map_metadata", "-1",
                        "-c:a", "libmp3lame", "-b:a", "192k", "-fflags", "+bitexact", "-flags:a", "+bitexact", path],
                       check=True)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().splitlines()[-1])
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    sounds = [
        ("effect_fanfare.wav", lambda: fanfare()),
        ("effect_gameshow.mp3", lambda: gameshow()),
        ("effect_applause.wav", lambda: applause(random.Random(30301))),
        ("effect_baby_laugh.mp3", lambda: baby_laugh(random.Random(30302))),
        ("effect_glass_break.wav", lambda: glass_break(random.Random(30303))),
        ("effect_shotgun_blast.mp3", lambda: shotgun(random.Random(30304))),
    ]
    for name, make in sounds:
        path = os.path.join(folder, name)
        (write_mp3 if name.endswith(".mp3") else write_wav)(path, make())
        print(path)


if __name__ == "__main__":
    main()
