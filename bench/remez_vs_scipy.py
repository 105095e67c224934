#!/usr/bin/python3
"""The equiripple design against scipy.signal.remez on the same low-pass requirements, in turns
on one pinned core.

Orvel's side runs in remez_bench --serve (see bench/remez_bench.cpp), scipy.signal.remez (grid
density 16) in this process, the sides alternating round by round. Both sides make the band
edges alike (millionths divided by 10^6, the stop edge as fp + t), and the script checks that the
program designed the very doubles handed to scipy. Before timing, both designs are checked to
agree: on a dense grid of both bands their responses differ by no more than the two deviations
added (each design lies within its own deviation of the ideal response), so a design of other
edges, length or gains fails. The last set of requirements cannot be levelled in double
precision: there both time how long they take to give up (scipy raises an error), and the check
is that both do give up.

Usage: /usr/bin/python3 bench/remez_vs_scipy.py [program] [rounds] [core]
The default program is build/bench/remez_bench under the repository; the default core the last
one this process may use.
"""
import sys

import numpy as np
from scipy.signal import freqz, remez

from side_by_side import Served, agree, command_line, print_report, side_by_side

# Taps, pass edge and transition width in millionths of the sample rate.
SPECS = [(101, 100000, 20000), (501, 100000, 4000), (1001, 100000, 2000), (2001, 100000, 1000),
         (1001, 200000, 20000)]


def edges(fp, t):
    """The pass and stop edges as remez_bench.cpp makes them."""
    f1 = fp / 1e6
    return f1, f1 + t / 1e6


def band_response(h, f1, f2):
    """|H| on 20 points a tap in each band, and the ideal there."""
    grid = np.concatenate((np.linspace(0, f1, 10 * len(h)), np.linspace(f2, 0.5, 10 * len(h))))
    _, H = freqz(h, worN=grid, fs=1.0)
    return np.abs(H), (grid <= f1).astype(float)


def main():
    program, rounds, core = command_line('remez_bench', 9)
    rows = []
    with Served(program) as orvel:
        for taps, fp, t in SPECS:
            f1, f2 = edges(fp, t)
            bands = [0, f1, f2, 0.5]
            name = 'Remez/%d/%d/%d' % (taps, fp, t)
            orvel.setup(name)
            orvel.run(name)
            record = orvel.info(name)
            if (record['f1'], record['f2']) != (f1, f2):
                sys.exit('%s designed the edges %r, %r; scipy got %r, %r' % (name, record['f1'], record['f2'], f1, f2))
            try:
                theirs = remez(taps, bands, [1, 0], grid_density=16)
            except ValueError:
                theirs = None
            if theirs is None or not record['converged']:
                if theirs is not None or record['converged']:
                    sys.exit('%s: one side gave up, the other did not' % name)
                check = 'both give up'
            else:
                mine_h, ideal = band_response(orvel.output(name), f1, f2)
                their_h, _ = band_response(theirs, f1, f2)
                dev = np.abs(their_h - ideal).max()
                worst = agree(name + ' response', mine_h, their_h, record['deviation'] + dev)
                check = 'responses within %.3g (deviations %.3g, %.3g)' % (worst, record['deviation'], dev)

            def call():
                try:
                    remez(taps, bands, [1, 0], grid_density=16)
                except ValueError:
                    pass

            rows.append(('%5d taps, fp %g, t %g' % (taps, f1, t / 1e6),) + side_by_side(orvel, name, call, rounds) +
                        ('  ' + check,))
    print_report(core, rounds, [], '', 'scipy', rows)


if __name__ == '__main__':
    main()
