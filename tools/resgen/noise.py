"""Tileable value noise on the unit torus: every function repeats with
period 1 in u and v, so textures sampled over [0, 1) tile seamlessly."""

import math
import random


class TorusNoise:
    def __init__(self, seed, cells, octaves):
        rng = random.Random(seed)
        self.layers = []
        for o in range(octaves):
            n = cells << o
            self.layers.append((n, [[rng.random() for _ in range(n)] for _ in range(n)]))

    @staticmethod
    def _layer(n, grid, u, v):
        x, y = (u % 1.0) * n, (v % 1.0) * n
        ix, iy = int(x), int(y)
        fx, fy = x - ix, y - iy
        fx = fx * fx * (3 - 2 * fx)
        fy = fy * fy * (3 - 2 * fy)
        x0, y0, x1, y1 = ix % n, iy % n, (ix + 1) % n, (iy + 1) % n
        top = grid[y0][x0] + (grid[y0][x1] - grid[y0][x0]) * fx
        bottom = grid[y1][x0] + (grid[y1][x1] - grid[y1][x0]) * fx
        return top + (bottom - top) * fy

    def fbm(self, u, v, gain=0.5):
        """Sum of the octaves, weights halving, normalised to 0..1."""
        total, weight, norm = 0.0, 1.0, 0.0
        for n, grid in self.layers:
            total += weight * self._layer(n, grid, u, v)
            norm += weight
            weight *= gain
        return total / norm

    def turbulence(self, u, v, gain=0.5):
        """Like fbm, but of |2n - 1|: creased, for veins."""
        total, weight, norm = 0.0, 1.0, 0.0
        for n, grid in self.layers:
            total += weight * abs(2 * self._layer(n, grid, u, v) - 1)
            norm += weight
            weight *= gain
        return total / norm


def wave(u, v, kx, ky, phase=0.0):
    """A plane wave with whole numbers of periods across the tile."""
    return math.sin(2 * math.pi * (kx * u + ky * v) + phase)
