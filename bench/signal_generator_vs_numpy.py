#!/usr/bin/python3
"""The formula generator's waveforms against numpy's, in turns on one pinned core.

Both sides make blocks of 10^6 samples at 48 kHz, n running on from block to block (see
bench/signal_generator_bench.cpp):
  two sines      1.5 sin(2 pi 1000.3 n / fs + 30 deg) + sin(2 pi 50.7 n / fs + 10 deg)
  five lines     the 1000.3 Hz sine above + 0.4 x (a 50.7 Hz square of amplitude 1, phase 10 deg,
                 DC 0.25)
  sine, impulse, triangle, square, chirp: each waveform alone, as the generator defines it:
    impulse      a trapezoid of period P = 7 ms: rising over 0.5 ms to 2, high for 2 ms, falling
                 over 1.5 ms, low for 3 ms
    triangle     1.5 at 1000.3 Hz from phase 30 deg, falling over pi + 0.5 rad of each turn and
                 rising over the rest
    square       1.25 over the first half of each turn, -0.75 over the second
    chirp        sin(m (a m / 2 + b)) ((Ls - m) + 0.5 m) / Ls + 0.1, m = n mod Ls, sweeps of
                 Ls = 250000 samples from 100 Hz to 5000 Hz
  Gaussian noise, mean 0, deviation 1   numpy.random.default_rng().standard_normal(out=...)
  uniform noise in [0, 1)               numpy.random.default_rng().random(out=...)
numpy computes each the fast way a competent user would: vectorised, in place in buffers made
once, the sample index kept from call to call; the tones as sin of w n + phase; the other
waveforms from the phase in cycles (n f + start, whole cycles taken away by floor), the square by
a comparison, the triangle as the larger of its two lines, the impulse as its two edges clipped
to [0, height].
Before timing, the first two blocks of both sides are checked to agree within a bound derived
from both computations (the functions below). Where the waveform jumps (the square), a sample
whose phase lies within rounding of the jump may fall on either level: such samples are counted,
and only they may differ, by the step. Noise cannot agree sample by sample: each side's blocks must
pass a Kolmogorov-Smirnov test against the exact distribution (p > 10^-4) and have a mean and a
variance within six standard errors of the distribution's.

Usage: /usr/bin/python3 bench/signal_generator_vs_numpy.py [program] [rounds] [core]
The default program is build/bench/signal_generator_bench under the repository; the default
core the last one this process may use.
"""

import numpy as np
from scipy import stats

from side_by_side import Served, UNIT_ROUNDOFF, agree, command_line, print_report, side_by_side

N = 1000000
FS = 48000.0
U = UNIT_ROUNDOFF
# The generator's lines: frequency Hz, phase degrees, amplitude (and DC offset, asymmetry).
TONE = (1000.3, 30.0, 1.5)
TONES = [TONE, (50.7, 10.0, 1.0)]
SQUARE = (50.7, 10.0, 1.0, 0.25)
CONSTANT = 0.4
IMPULSE = (0.002, 0.003, 0.0005, 0.0015, 2.0)  # high, low, rise, fall (s), height
TRIANGLE = (1000.3, 30.0, 1.5, 0.5)
CHIRP = (100.0, 1.0, 0.1, 5000.0, 0.5, 0.25)  # from Hz, amplitude, DC, to Hz, amplitude, duty
# The generator's angles stand within five ulps of 2 pi of the exact angle of its frequency
# (platform/spl/PhaseRamp.h); in cycles.
RAMP_CYCLES = 5 * np.spacing(2 * np.pi) / (2 * np.pi)


class Blocks:
    """A block of N samples a call, each after the last: the sample index and buffers made once."""

    def __init__(self):
        self.index = np.arange(N, dtype=np.float64)
        self.x = np.empty(N)
        self.out = np.empty(N)
        self.start = 0

    def block(self):
        self.fill(self.out, self.start)
        self.start += N
        return self.out

    def cycles(self, f, phase, start):
        """The phases in cycles of the block from sample start, within [0, 1), into self.x:
        n f + phase, the whole cycles of the block's start taken away before the index is
        added."""
        offset = start * f + phase
        np.multiply(self.index, f, out=self.x)
        self.x += offset - np.floor(offset)
        np.subtract(self.x, np.floor(self.x), out=self.x)
        return self.x


class Tones(Blocks):
    """The sum of tones (frequency, phase degrees, amplitude): each the sin of w i + (w start +
    phase) for the block's sample i, the whole turns of w start taken away."""

    def __init__(self, tones):
        super().__init__()
        self.tones = tones

    def fill(self, out, start):
        phase = self.x
        for k, (f, degrees, amplitude) in enumerate(self.tones):
            w = 2 * np.pi * f / FS
            np.multiply(self.index, w, out=phase)
            phase += np.fmod(start * w + np.deg2rad(degrees), 2 * np.pi)
            np.sin(phase, out=phase)
            if k == 0:
                np.multiply(phase, amplitude, out=out)
            else:
                phase *= amplitude
                out += phase


class Square(Blocks):
    """The square times scale: amplitude + DC over the first half of each turn, -amplitude + DC
    over the second."""

    def __init__(self, f, degrees, amplitude, dc, scale=1.0):
        super().__init__()
        self.f, self.phase = f / FS, degrees / 360
        self.upper, self.lower = (amplitude + dc) * scale, (-amplitude + dc) * scale
        self.first_half = np.empty(N, dtype=bool)

    def fill(self, out, start):
        np.less(self.cycles(self.f, self.phase, start), 0.5, out=self.first_half)
        out.fill(self.lower)
        np.copyto(out, self.upper, where=self.first_half)


class FiveLines(Blocks):
    """The tone plus the constant times the square."""

    def __init__(self):
        super().__init__()
        self.tone = Tones([TONE])
        self.square = Square(*SQUARE, scale=CONSTANT)

    def fill(self, out, start):
        self.tone.fill(out, start)
        self.square.fill(self.square.out, start)
        out += self.square.out


class Impulse(Blocks):
    """The trapezoid: the smaller of its rising and falling edges, clipped to [0, height]."""

    def __init__(self, high, low, rise, fall, height):
        super().__init__()
        period = high + low + rise + fall
        self.f = 1 / (period * FS)
        self.rise_slope, self.fall_slope = height * period / rise, height * period / fall
        self.end = (rise + high + fall) / period
        self.height = height
        self.y = np.empty(N)

    def fill(self, out, start):
        x = self.cycles(self.f, 0.0, start)
        np.multiply(x, self.rise_slope, out=out)
        np.subtract(self.end, x, out=self.y)
        self.y *= self.fall_slope
        np.minimum(out, self.y, out=out)
        np.clip(out, 0.0, self.height, out=out)


class Triangle(Blocks):
    """The triangle: the larger of its falling line (amplitude at the turn's start to -amplitude
    at pi + asymmetry) and its rising line."""

    def __init__(self, f, degrees, amplitude, asymmetry):
        super().__init__()
        self.f, self.phase, self.amplitude = f / FS, degrees / 360, amplitude
        self.fall = (np.pi + asymmetry) / (2 * np.pi)
        self.y = np.empty(N)

    def fill(self, out, start):
        x, a = self.cycles(self.f, self.phase, start), self.amplitude
        np.multiply(x, -2 * a / self.fall, out=out)
        out += a
        np.subtract(x, self.fall, out=self.y)
        self.y *= 2 * a / (1 - self.fall)
        self.y -= a
        np.maximum(out, self.y, out=out)


class Chirp(Blocks):
    """Sweeps of Ls samples: sin(m (a m / 2 + b)) times the amplitude going from its first to its
    last value, plus the DC, m = n mod Ls."""

    def __init__(self, f0, a0, dc, f1, a1, duty):
        super().__init__()
        self.sweep = float(round(N * duty))
        seconds = N / FS * duty
        self.a = 2 * np.pi * (f1 - f0) * seconds / self.sweep ** 2
        self.b = 2 * np.pi * f0 * seconds / self.sweep
        self.a0, self.slope, self.dc = a0, (a1 - a0) / self.sweep, dc
        self.m = np.empty(N)

    def fill(self, out, start):
        m, x = self.m, self.x
        np.add(self.index, float(start % self.sweep), out=m)
        np.divide(m, self.sweep, out=x)
        np.floor(x, out=x)
        x *= self.sweep
        m -= x
        np.multiply(m, self.a / 2, out=out)
        out += self.b
        out *= m
        np.sin(out, out=out)
        np.multiply(m, self.slope, out=x)
        x += self.a0
        out *= x
        out += self.dc

    def angles(self, start):
        m = (start + np.arange(N, dtype=np.float64)) % self.sweep
        return m * (self.a * m / 2 + self.b)


def samples(start):
    return start + np.arange(N, dtype=np.float64)


def tones_bound(tones, start):
    """The bound on the difference of one sample: for each tone, amplitude x (the rounding of the
    phase, 8 u |w n + phase|: 2 pi, f and fs rounded into w (3), w start and w i (1 together, both
    of one sign), the phase added to w start (1), the whole turns taken away as multiples of the
    rounded 2 pi (1), w i added (1), and the generator's own f / fs (1); plus that of sin and of
    the products, 4 u), and the sum's own rounding; times a margin of 4."""
    n = samples(start)
    bound = np.zeros(N)
    for f, degrees, amplitude in tones:
        bound += amplitude * (8 * U * np.abs(2 * np.pi * f / FS * n + np.deg2rad(degrees)) + 4 * U)
    bound += U * sum(a for _, _, a in tones)
    return 4 * bound


def phase_gap(f, phase, start):
    """How far apart, in cycles, the two sides' phases of sample n may lie, c = n f + phase: on
    each side at most 8 roundings of numbers up to |c| (the frequency or period and the sampling
    rate rounded into the step per sample, 360 and the phase in degrees, the product by n and the
    sum with the phase), 2 u in taking the whole cycles away (the generator's trunc may come out
    one cycle off, its sum then rounded), and the generator's angle ramp's own error."""
    return 2 * (8 * U * np.abs(samples(start) * f + phase) + 2 * U) + RAMP_CYCLES


def triangle_bound(start):
    """The steeper slope (2 amplitude per its shorter side, in cycles) times the phase gap, and
    each side's arithmetic on the phase (the slope, the product, the difference and the
    amplitude: 4 roundings of numbers up to 2 amplitude); times a margin of 4."""
    f, degrees, amplitude, asymmetry = TRIANGLE
    fall = (np.pi + asymmetry) / (2 * np.pi)
    slope = 2 * amplitude / min(fall, 1 - fall)
    return 4 * (slope * phase_gap(f / FS, degrees / 360, start) + 2 * 4 * U * 2 * amplitude)


def impulse_bound(start):
    """The impulse's edges have widths, so it has no jump: the steeper edge's slope (height per
    its width in cycles) times the phase gap, and each side's arithmetic on the phase (the
    edges' slopes, a product, a difference: 4 roundings of numbers up to the height); times a
    margin of 4."""
    high, low, rise, fall, height = IMPULSE
    period = high + low + rise + fall
    slope = height * period / min(rise, fall)
    return 4 * (slope * phase_gap(1 / (period * FS), 0.0, start) + 2 * 4 * U * height)


def chirp_bound(peer, start):
    """numpy's angle m (a m / 2 + b) carries at most 9 roundings of numbers up to its size (2 pi,
    the frequency, the sweep time and its length into a and into b: 6; a m / 2 + b and the product
    by m: 3); the generator's the 6 of its a and b, the rest exact but for 4 u once its whole turns
    are taken away (platform/spl/VectorTrig.h); the sines differ by at most 7.5 ulps (the
    generator's 3.5, numpy's 4) and the amplitudes (at most 1) and the DC's sum by 4 roundings on
    each side; times a margin of 4."""
    largest = max(CHIRP[1], CHIRP[4])
    angle = (9 + 6) * U * np.abs(peer.angles(start)) + 4 * U
    return 4 * (largest * (angle + 7.5 * 2 * U) + 2 * 4 * U * (largest + CHIRP[2]))


def jump_distance(f, phase, start):
    """How far, in cycles, the phase of each sample of the square lies from its nearer jump (the
    start and the middle of a turn)."""
    c = samples(start) * f + phase
    turn = c - np.floor(c)
    return np.minimum(np.minimum(turn, np.abs(turn - 0.5)), 1 - turn)


def agree_but_jumps(what, ours, theirs, tolerance, near, step):
    """As agree, except that a sample near a jump may differ by the step, the two levels' distance:
    returns the largest difference elsewhere, the samples near a jump and how many of them
    differ."""
    worst = agree(what, ours[~near], theirs[~near], tolerance[~near])
    agree(what + ', near a jump', ours[near], theirs[near], tolerance[near] + step)
    flipped = int(np.count_nonzero(np.abs(ours[near] - theirs[near]) > tolerance[near]))
    return worst, int(np.count_nonzero(near)), flipped


class Noise:
    """numpy's noise of the default generator, written into a buffer made once."""

    def __init__(self, gaussian):
        self.rng = np.random.default_rng()
        self.out = np.empty(N)
        self.gaussian = gaussian

    def block(self):
        if self.gaussian:
            self.rng.standard_normal(out=self.out)
        else:
            self.rng.random(out=self.out)
        return self.out


def noise_check(gaussian):
    """Both sides' blocks against the exact distribution: the KS test, and the mean and the
    variance within six standard errors (for a variance s^2, that of the sample variance is
    sqrt((mu4 - s^4) / N): 2 s^4 normal, s^4 4/5 uniform)."""
    cdf, mean, var, mu4 = ((stats.norm.cdf, 0.0, 1.0, 3.0) if gaussian else
                           (stats.uniform.cdf, 0.5, 1 / 12, 1 / 80))

    def outcome(start, ours, theirs):
        notes = []
        for side, x in (('Orvel', ours), ('numpy', theirs)):
            p = stats.kstest(x, cdf).pvalue
            dm, dv = abs(x.mean() - mean), abs(x.var() - var)
            if p <= 1e-4 or dm > 6 * np.sqrt(var / N) or dv > 6 * np.sqrt((mu4 - var * var) / N):
                raise SystemExit('%s noise of %s: KS p %.3g, mean off by %.3g, variance by %.3g' % (
                    'Gaussian' if gaussian else 'uniform', side, p, dm, dv))
            notes.append('%s KS p %.3g' % (side, p))
        return 0.0, '%s noise, %s' % ('Gaussian' if gaussian else 'uniform', ', '.join(notes))
    return outcome


def check(orvel, name, peer, outcome):
    """Makes the case afresh and checks that the first two blocks of both sides agree
    (outcome(start, ours, theirs) stops the script unless they do, else gives the largest
    difference and a note); returns the note of the block of the larger difference."""
    orvel.setup(name)
    notes = []
    for start in (0, N):
        orvel.run(name)
        notes.append(outcome(start, orvel.output(name), peer.block()))
    return max(notes)[1]


def main():
    program, rounds, core = command_line('signal_generator_bench', 21)
    f, degrees, amplitude, dc = SQUARE
    square_step = 2 * amplitude
    chirp = Chirp(*CHIRP)

    def square_check(what, scale, tones):
        def outcome(start, ours, theirs):
            tolerance = tones_bound(tones, start) if tones else np.zeros(N)
            # The levels times the constant and their sum with the tone: 2 roundings of numbers
            # up to 2, each side, times a margin of 4.
            tolerance = tolerance + 4 * 2 * 2 * U * 2
            # Within rounding of a jump: 4 phase gaps (a margin of 4).
            distance = jump_distance(f / FS, degrees / 360, start)
            near = distance <= 4 * phase_gap(f / FS, degrees / 360, start)
            worst, count, flipped = agree_but_jumps(what, ours, theirs, tolerance, near, square_step * scale)
            return worst, '%s, largest difference %.3g away from the jumps; %d samples within rounding of a ' \
                'jump, %d of them on the other level; the nearest sample %.3g cycles from a jump' % (
                    what, worst, count, flipped, distance.min())
        return outcome

    def bounded(what, bound):
        def outcome(start, ours, theirs):
            worst = agree(what, ours, theirs, bound(start))
            return worst, '%s, largest difference %.3g' % (what, worst)
        return outcome

    cases = [
        ('TwoSines', 'sum of two tones', Tones(TONES), bounded('two tones', lambda start: tones_bound(TONES, start))),
        ('FiveLines', 'tone + 0.4 square', FiveLines(), square_check('five lines', CONSTANT, [TONE])),
        ('Sine', 'sine', Tones([TONE]), bounded('sine', lambda start: tones_bound([TONE], start))),
        ('Impulse', 'trapezoid impulse', Impulse(*IMPULSE), bounded('impulse', impulse_bound)),
        ('Triangle', 'triangle', Triangle(*TRIANGLE), bounded('triangle', triangle_bound)),
        ('Square', 'square', Square(*SQUARE), square_check('square', 1.0, [])),
        ('Chirp', 'chirp', chirp, bounded('chirp', lambda start: chirp_bound(chirp, start))),
        ('Gauss', 'Gaussian noise', Noise(True), noise_check(True)),
        ('Uniform', 'uniform noise', Noise(False), noise_check(False)),
    ]
    notes, rows = [], []
    with Served(program) as orvel:
        for name, title, peer, outcome in cases:
            notes.append('first two blocks, ' + check(orvel, name, peer, outcome))
            rows.append(('%s, blocks running on' % title,) + side_by_side(orvel, name, peer.block, rounds))
    print_report(core, rounds, notes, '10^6 samples at 48 kHz', 'numpy', rows)


if __name__ == '__main__':
    main()
