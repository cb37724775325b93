"""Tiny signal helpers: filters, noise and normalisation on lists of floats."""

import math
import random


class Biquad:
    """Second-order filter (the usual audio cookbook forms); coefficients can
    be changed between samples for sweeps."""

    def __init__(self):
        self.x1 = self.x2 = self.y1 = self.y2 = 0.0
        self.set(1.0, 0.0, 0.0, 0.0, 0.0)

    def set(self, b0, b1, b2, a1, a2):
        self.b0, self.b1, self.b2, self.a1, self.a2 = b0, b1, b2, a1, a2

    def bandpass(self, rate, freq, q):
        w = 2 * math.pi * freq / rate
        alpha = math.sin(w) / (2 * q)
        a0 = 1 + alpha
        self.set(alpha / a0, 0.0, -alpha / a0, -2 * math.cos(w) / a0, (1 - alpha) / a0)
        return self

    def lowpass(self, rate, freq, q=0.707):
        w = 2 * math.pi * freq / rate
        alpha = math.sin(w) / (2 * q)
        cw = math.cos(w)
        a0 = 1 + alpha
        self.set((1 - cw) / 2 / a0, (1 - cw) / a0, (1 - cw) / 2 / a0, -2 * cw / a0, (1 - alpha) / a0)
        return self

    def resonator(self, rate, freq, bandwidth):
        """Two-pole formant resonator with unit gain at its centre."""
        r = math.exp(-math.pi * bandwidth / rate)
        c = 2 * r * math.cos(2 * math.pi * freq / rate)
        self.set(1 - c + r * r, 0.0, 0.0, -c, r * r)
        return self

    def __call__(self, x):
        y = self.b0 * x + self.b1 * self.x1 + self.b2 * self.x2 - self.a1 * self.y1 - self.a2 * self.y2
        self.x2, self.x1, self.y2, self.y1 = self.x1, x, self.y1, y
        return y


def noise(rng, n):
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def normalise(samples, peak):
    top = max(abs(s) for s in samples)
    return [s * peak / top for s in samples] if top else samples


def soft_limit(samples, drive):
    """Gentle saturation after scaling the peak to 1: lifts the quiet parts
    without clipping the loud ones."""
    top = max(abs(s) for s in samples) or 1.0
    return [math.tanh(drive * s / top) for s in samples]


def fade_out(samples, count):
    """Linear fade over the last count samples, ending in silence."""
    n = len(samples)
    for i in range(max(0, n - count), n):
        samples[i] *= (n - 1 - i) / count
    return samples


def fade_in(samples, count):
    for i in range(min(count, len(samples))):
        samples[i] *= i / count
    return samples


def seeded(seed):
    return random.Random(seed)
