"""The two 128 x 128 background tiles. Both are built from functions with
period 1 on the unit square, so the tiles repeat without seams."""

import math

from .canvas import mix, smoothstep
from .noise import TorusNoise, wave

SIZE = 128


def _grid(fn):
    return [[fn((x + 0.5) / SIZE, (y + 0.5) / SIZE) for x in range(SIZE)] for y in range(SIZE)]


def _to_rgb(c):
    return tuple(max(0, min(255, int(round(v)))) for v in c)


def marble_rows():
    warp = TorusNoise(seed=1101, cells=2, octaves=5)
    fine = TorusNoise(seed=1102, cells=4, octaves=4)
    mottle = TorusNoise(seed=1103, cells=3, octaves=4)
    # A blue-grey stone, dark enough that the light legal-move rings stand
    # out on all of it, veins included.
    stone = (116, 122, 132)
    cloud = (94, 100, 112)
    halo = (74, 78, 90)
    vein = (38, 40, 50)
    thin = (150, 154, 164)

    def colour(u, v):
        main = abs(wave(u, v, 1, 1, 9.0 * warp.fbm(u, v)))
        side = abs(wave(u, v, 2, -1, 4.0 * fine.turbulence(u, v) + 6.0 * warp.fbm(v, u)))
        c = mix(stone, cloud, smoothstep(0.3, 0.8, mottle.fbm(u, v)))
        c = mix(c, thin, 0.55 * (1 - smoothstep(0.0, 0.14, side)))
        c = mix(c, halo, 0.7 * (1 - smoothstep(0.0, 0.45, main)))
        c = mix(c, vein, 1 - smoothstep(0.0, 0.12, main))
        grain = (fine.fbm(u * 4, v * 4) - 0.5) * 8
        return _to_rgb(tuple(ch + grain for ch in c))
    return _grid(colour)


def water_rows():
    warp = TorusNoise(seed=2101, cells=3, octaves=4)
    depth = TorusNoise(seed=2102, cells=2, octaves=4)
    deep = (20, 66, 134)
    shallow = (40, 112, 180)
    crest = (150, 205, 240)
    foam = (214, 240, 252)

    def colour(u, v):
        du = 1.3 * (warp.fbm(u, v) - 0.5)
        dv = 1.3 * (warp.fbm(u + 0.37, v + 0.61) - 0.5)
        # Two families of ripple lines crossing each other: a caustic net.
        a = abs(wave(u, v, 3, 1, 2 * math.pi * du))
        b = abs(wave(u, v, -1, 4, 2 * math.pi * dv))
        swell = 0.5 + 0.25 * (wave(u, v, 2, 3, 2 * math.pi * dv) + wave(u, v, -3, 2, 1.0))
        c = mix(deep, shallow, smoothstep(0.15, 0.85, 0.6 * depth.fbm(u, v) + 0.4 * swell))
        lines = max(1 - smoothstep(0.0, 0.3, a), 1 - smoothstep(0.0, 0.3, b))
        c = mix(c, crest, 0.55 * lines)
        c = mix(c, foam, 0.7 * (1 - smoothstep(0.0, 0.06, a)) * (1 - smoothstep(0.0, 0.5, b))
                + 0.7 * (1 - smoothstep(0.0, 0.06, b)) * (1 - smoothstep(0.0, 0.5, a)))
        return _to_rgb(c)
    return _grid(colour)
