#!/usr/bin/python3
"""Writes the stand-in for the short adhan clip: a soft three-note chime.

usage: make_chime.py OUTPUT.wav

The host plays assets/sounds/azan_short.wav with the system's sound player,
which takes plain PCM WAVE files. Until a recording is added to the
repository under that name, the build writes this chime there, so that the
alert's sound path works end to end. Only the standard library is used, and
the output is the same on every run.
"""

import math
import struct
import sys
import wave

RATE = 22050
SECONDS = 4.0
# A falling bell-like line; each note rings on under the next.
NOTES = [(0.0, 587.33), (0.9, 440.0), (1.8, 293.66)]
PARTIALS = [(1.0, 1.0), (2.0, 0.35), (3.0, 0.12)]
DECAY_SECONDS = 0.9
ATTACK_SECONDS = 0.01
PEAK = 0.5  # of full scale: an alert, not an alarm


def sample(t):
    value = 0.0
    for start, frequency in NOTES:
        age = t - start
        if age < 0:
            continue
        envelope = math.exp(-age / DECAY_SECONDS) * min(1.0, age / ATTACK_SECONDS)
        for ratio, amplitude in PARTIALS:
            value += amplitude * envelope * math.sin(2 * math.pi * frequency * ratio * age)
    # The last quarter second fades to silence, so the clip ends without a click.
    remaining = SECONDS - t
    if remaining < 0.25:
        value *= max(0.0, remaining / 0.25)
    return value


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    values = [sample(i / RATE) for i in range(int(SECONDS * RATE))]
    scale = PEAK * 32767 / max(abs(v) for v in values)
    frames = b"".join(struct.pack("<h", int(round(v * scale))) for v in values)
    with wave.open(sys.argv[1], "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


if __name__ == "__main__":
    main()
