"""The five sound effects, synthesised. Every sound has a fixed length in
samples and a fixed seed, so the output is the same on every run."""

import math

from . import dsp

# name -> (rate, bits, samples, trailing chunk)
FORMATS = {
    "SLIDE": (44100, 16, 17369, True),
    "DOWN": (11025, 8, 543, True),
    "CLAP": (11025, 8, 30720, False),
    "LAUGH": (11025, 8, 14241, False),
    "GONG": (8000, 8, 24026, True),
}


def slide(rate, n):
    """A disc pushed across the board: a friction swoosh that slows down,
    then a soft tap as it settles."""
    rng = dsp.seeded(301)
    src = dsp.noise(rng, n)
    band, body = dsp.Biquad(), dsp.Biquad().lowpass(rate, 5000)
    tap_at = int(0.30 * rate)
    out = []
    for i, x in enumerate(src):
        t = i / rate
        if i % 32 == 0:
            band.bandpass(rate, 2600 - 1900 * min(t / 0.3, 1.0), 1.4)
        swell = min(t / 0.06, 1.0) * max(0.0, 1 - t / 0.33) ** 1.3
        out.append(body(band(x)) * swell * 0.9)
    knock_lo, knock_hi = dsp.Biquad().bandpass(rate, 240, 3), dsp.Biquad().bandpass(rate, 1300, 4)
    for i in range(tap_at, n):
        t = (i - tap_at) / rate
        click = src[i] * math.exp(-t / 0.002)
        tone = 0.5 * math.sin(2 * math.pi * 210 * t) * math.exp(-t / 0.018)
        out[i] += 1.6 * knock_lo(click) + 0.8 * knock_hi(click) + 0.7 * tone
    return dsp.fade_out(dsp.normalise(out, 0.8), int(0.01 * rate))


def down(rate, n):
    """A short wooden tick: a noise spark over two quickly damped tones."""
    rng = dsp.seeded(302)
    src = dsp.noise(rng, n)
    bp = dsp.Biquad().bandpass(rate, 2200, 2)
    out = []
    for i in range(n):
        t = i / rate
        spark = bp(src[i]) * math.exp(-t / 0.0025)
        tone = (math.sin(2 * math.pi * 1650 * t) * math.exp(-t / 0.006)
                + 0.7 * math.sin(2 * math.pi * 620 * t) * math.exp(-t / 0.012))
        out.append(2.0 * spark + tone)
    return dsp.fade_out(dsp.normalise(out, 0.85), 40)


def clap(rate, n):
    """Applause: a crowd of single claps, each a short burst of band-passed
    noise, thickening and then thinning out."""
    rng = dsp.seeded(303)
    out = [0.0] * n
    length = int(0.06 * rate)
    total = n / rate
    t = 0.0
    while t < total - 0.06:
        density = 110 * min(t / 0.25, 1.0) * (1.0 if t < 1.7 else max(0.05, 1 - (t - 1.7) / 1.0))
        t += rng.expovariate(max(density, 3.0))
        start = int(t * rate)
        if start + length >= n:
            break
        bp = dsp.Biquad().bandpass(rate, rng.uniform(800, 2400), rng.uniform(1.0, 2.2))
        gain = rng.uniform(0.3, 1.0) * (1.0 if t < 1.7 else max(0.2, 1 - (t - 1.7) / 1.1))
        decay = rng.uniform(0.006, 0.016)
        for k in range(length):
            env = min(k / 8.0, 1.0) * math.exp(-k / rate / decay)
            out[start + k] += gain * env * bp(rng.uniform(-1, 1))
    # A faint murmur of the room under the claps.
    lp = dsp.Biquad().lowpass(rate, 900)
    peak = max(abs(s) for s in out)
    for i in range(n):
        out[i] += 0.04 * peak * lp(rng.uniform(-1, 1)) * math.sin(math.pi * i / n)
    out = dsp.soft_limit(dsp.fade_in(out, 100), 1.8)
    return dsp.fade_out(dsp.normalise(out, 0.9), int(0.2 * rate))


def laugh(rate, n):
    """"Ha-ha-ha-ha-ha": voiced pulses through the formants of an open "a",
    each syllable breathed in with an "h", the pitch falling as it goes."""
    rng = dsp.seeded(304)
    formants = [(780, 90, 1.0), (1220, 110, 0.55), (2550, 160, 0.25)]
    filters = [dsp.Biquad().resonator(rate, f, bw) for f, bw, _ in formants]
    out = [0.0] * n
    syllables = [(0.04, 300, 1.0), (0.27, 282, 0.95), (0.50, 262, 0.88), (0.73, 240, 0.78),
                 (0.96, 214, 0.62)]
    phase = 0.0
    for i in range(n):
        t = i / rate
        voice = breath = pitch = 0.0
        for start, f0, gain in syllables:
            s = t - start
            if -0.04 <= s < 0.0:
                breath = gain * math.exp(-((s + 0.01) / 0.02) ** 2)
            elif 0.0 <= s < 0.17:
                breath = gain * 0.3 * math.exp(-s / 0.02)
                voice = gain * min(s / 0.012, 1.0) * (1 - s / 0.17) ** 0.8
                pitch = f0 * (1 - 0.18 * s / 0.17)
        source = 0.5 * breath * rng.uniform(-1, 1)
        if voice:
            phase += 2 * math.pi * pitch / rate
            harmonics = int(3500 / pitch)
            source += voice * sum(math.sin(k * phase) / k ** 1.2 for k in range(1, harmonics + 1))
        out[i] = sum(g * f(source) for f, (_, _, g) in zip(filters, formants))
    return dsp.fade_out(dsp.normalise(out, 0.9), 200)


def gong(rate, n):
    """A struck gong: inharmonic partials that decay at their own rates, close
    pairs beating slowly, the upper ones blooming a moment after the strike."""
    rng = dsp.seeded(305)
    base = 132.0
    # ratio, amplitude, decay time (s), bloom time (s)
    partials = [(1.000, 1.00, 2.4, 0.0), (1.006, 0.70, 2.2, 0.0),
                (1.520, 0.62, 1.9, 0.05), (1.531, 0.40, 1.7, 0.05),
                (2.160, 0.50, 1.5, 0.10), (2.780, 0.42, 1.2, 0.15),
                (3.430, 0.34, 1.0, 0.20), (3.455, 0.26, 0.9, 0.20),
                (4.120, 0.26, 0.75, 0.25), (5.310, 0.20, 0.55, 0.25),
                (6.720, 0.14, 0.40, 0.20), (8.050, 0.10, 0.30, 0.15)]
    phases = [rng.uniform(0, 2 * math.pi) for _ in partials]
    strike = dsp.Biquad().lowpass(rate, 1200)
    out = []
    for i in range(n):
        t = i / rate
        s = 0.0
        for (ratio, amp, decay, bloom), ph in zip(partials, phases):
            env = math.exp(-t / decay)
            if bloom:
                env *= 0.35 + 0.65 * (1 - math.exp(-t / bloom))
            s += amp * env * math.sin(2 * math.pi * base * ratio * t + ph)
        s *= min(t / 0.004, 1.0)
        s += 1.5 * strike(rng.uniform(-1, 1)) * math.exp(-t / 0.02)
        out.append(s)
    return dsp.fade_out(dsp.normalise(out, 0.9), int(0.25 * rate))


SYNTHS = {"SLIDE": slide, "DOWN": down, "CLAP": clap, "LAUGH": laugh, "GONG": gong}
