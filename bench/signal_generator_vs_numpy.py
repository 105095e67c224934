#!/usr/bin/python3
"""The formula generator's sum of two tones against numpy's, in turns on one pinned core.

Both sides make blocks of 10^6 samples at 48 kHz of 1.5 sin(2 pi 1000.3 n / fs + 30 deg) +
sin(2 pi 50.7 n / fs + 10 deg), n running on from block to block (see
bench/signal_generator_bench.cpp). numpy computes it the fast way: each tone as one vectorised
sin of w n + phase over a sample index kept from call to call, in place in buffers made once.
Before timing, the first block of both sides is checked to agree within the error bound of the
peer's phase w n + phase (the larger one: the generator reduces the cycles to one period).

Usage: /usr/bin/python3 bench/signal_generator_vs_numpy.py [program] [rounds] [core]
The default program is build/bench/signal_generator_bench under the repository; the default
core the last one this process may use.
"""

import numpy as np

from side_by_side import Served, UNIT_ROUNDOFF, agree, command_line, print_report, side_by_side

N = 1000000
FS = 48000.0
TONES = [(1000.3, 30.0, 1.5), (50.7, 10.0, 1.0)]


class TwoTones:
    """Blocks of the sum of the tones, each block after the last."""

    def __init__(self):
        self.index = np.arange(N, dtype=np.float64)
        self.phase = np.empty(N)
        self.out = np.empty(N)
        self.start = 0

    def block(self):
        out, phase = self.out, self.phase
        for k, (f, degrees, amplitude) in enumerate(TONES):
            np.add(self.index, float(self.start), out=phase)
            phase *= 2 * np.pi * f / FS
            phase += np.deg2rad(degrees)
            np.sin(phase, out=phase)
            if k == 0:
                np.multiply(phase, amplitude, out=out)
            else:
                phase *= amplitude
                out += phase
        self.start += N
        return out


def tolerance(start):
    """The bound on the difference of one sample: for each tone, amplitude x (the rounding of the
    phase, 6 u |w n + phase|: 2 pi, f and fs rounded into w, w n, the phase added, and the
    generator's own f / fs; plus that of sin and of the products, 4 u), and the sum's own
    rounding; times a margin of 4."""
    n = start + np.arange(N, dtype=np.float64)
    bound = np.zeros(N)
    for f, degrees, amplitude in TONES:
        bound += amplitude * (6 * UNIT_ROUNDOFF * np.abs(2 * np.pi * f / FS * n + np.deg2rad(degrees))
                              + 4 * UNIT_ROUNDOFF)
    bound += UNIT_ROUNDOFF * sum(a for _, _, a in TONES)
    return 4 * bound


def main():
    program, rounds, core = command_line('signal_generator_bench', 21)
    peer = TwoTones()
    with Served(program) as orvel:
        orvel.setup('TwoSines')
        orvel.run('TwoSines')
        worst = agree('first block of the two tones', orvel.output('TwoSines'), peer.block(), tolerance(0))
        mine, theirs = side_by_side(orvel, 'TwoSines', peer.block, rounds)
    print_report(core, rounds, ['first block, largest difference %.3g' % worst], '10^6 samples at 48 kHz', 'numpy',
                 [('sum of two tones, blocks running on', mine, theirs)])


if __name__ == '__main__':
    main()
