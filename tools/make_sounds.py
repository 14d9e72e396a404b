#!/usr/bin/env python3
"""Generates the app's three short sounds as 16-bit mono WAV files in assets/sounds/."""
import math, struct, wave, os, random

RATE = 22050
OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "sounds")

def write(name, samples):
    with wave.open(os.path.join(OUT, name), "wb") as w:
        w.setnchannels(1); w.setsampwidth(2); w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 32000)) for s in samples))

def click():
    n = int(RATE * 0.04)
    rnd = random.Random(7)
    return [math.exp(-i / (RATE * 0.006)) * (0.6 * math.sin(2 * math.pi * 1800 * i / RATE) + 0.3 * (rnd.random() - 0.5)) for i in range(n)]

def tock():
    n = int(RATE * 0.08)
    return [math.exp(-i / (RATE * 0.015)) * math.sin(2 * math.pi * (700 - 2000 * i / RATE) * i / RATE) * 0.8 for i in range(n)]

def intro():
    notes = [523.25, 659.25, 783.99, 1046.5]
    out = []
    for k, f in enumerate(notes):
        n = int(RATE * (0.16 if k < 3 else 0.5))
        for i in range(n):
            env = min(1, i / 200) * math.exp(-i / (RATE * (0.12 if k < 3 else 0.3)))
            out.append(0.45 * env * (math.sin(2 * math.pi * f * i / RATE) + 0.3 * math.sin(4 * math.pi * f * i / RATE)))
    return out

os.makedirs(OUT, exist_ok=True)
write("klick.wav", click())
write("tock.wav", tock())
write("intro.wav", intro())
