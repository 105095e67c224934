#!/usr/bin/python3
"""The equiripple design against scipy.signal.remez on the same low-pass requirements, in turns
on one pinned core.

Orvel's side runs in remez_bench --serve (see bench/remez_bench.cpp), scipy.signal.remez (grid
density 16) in this process, the sides alternating round by round. Both sides make the band
edges alike (millionths divided by 10^6, the stop edge as fp + t), and the script checks that the
program designed the very doubles handed to scipy. Before timing, both designs are checked to
agree: on a dense grid of both bands their responses differ by no more than the two deviations
added (each design lies within its own deviation of the ideal response), so a design of other
edges, length or gains fails; and, the equiripple optimum being unique, the deviation the program
reports and both designs' largest errors on that grid lie within the few per cent that the design
grids' density leaves between them (deviation_spread), so a design short of the optimum fails.
The last set of requirements cannot be levelled in double precision: there both time how long
they take to give up (scipy raises an error), and the check is that both do give up.

Usage: /usr/bin/python3 bench/remez_vs_scipy.py [program] [rounds] [core]
The default program is build/bench/remez_bench under the repository; the default core the last
one this process may use.
"""
import sys

import numpy as np
from scipy.signal import freqz, remez

from side_by_side import Served, UNIT_ROUNDOFF, agree, command_line, print_report, side_by_side

GRID_DENSITY = 16

# Taps, pass edge and transition width in millionths of the sample rate.
SPECS = [(101, 100000, 20000), (501, 100000, 4000), (1001, 100000, 2000), (2001, 100000, 1000),
         (1001, 200000, 20000)]


def edges(fp, t):
    """The pass and stop edges as remez_bench.cpp makes them."""
    f1 = fp / 1e6
    return f1, f1 + t / 1e6


def band_response(h, f1, f2):
    """|H| on 10 points a tap in each band, and the ideal there."""
    grid = np.concatenate((np.linspace(0, f1, 10 * len(h)), np.linspace(f2, 0.5, 10 * len(h))))
    _, H = freqz(h, worN=grid, fs=1.0)
    return np.abs(H), (grid <= f1).astype(float)


def deviation_spread(taps, f1, f2):
    """How far apart (largest / smallest - 1) the deviation a design reports and the largest
    errors band_response finds in two designs on grids of GRID_DENSITY points a coefficient may
    lie, times a margin of 4. The equiripple optimum d of the continuous bands is unique. The
    exchange levels the error on its grid, so its deviation d_g is at most d (the optimum's error
    on the grid is no larger) and at least c times its own largest error, which is at least d:
    between grid points the error rises only as far as its ripple turns within half a grid step.
    About an extremum the error goes as d cos(v dw), v = pi (M + 2) / W, the M + 1 cosines'
    at most M + 3 extremals spread over the bands' width W, so c = cos(v h / 2), h the step of
    the coarser design grid. band_response's grid, of step h', finds the largest error to a
    factor c' = cos(v h' / 2) likewise. So the reported deviation lies in [c d, d] and the
    errors found in [c' d, d / c]: largest / smallest <= 1 / (c^2 c'). The margin also covers
    the ripple's running faster than v near the band edges."""
    m = (taps - 1) // 2
    v = np.pi * (m + 2) / (2 * np.pi * (f1 + 0.5 - f2))
    # The program's grid step, 0.5 / (density (taps // 2)); scipy's divides by taps // 2 + 1.
    h = 2 * np.pi * 0.5 / (GRID_DENSITY * (taps // 2))
    h_check = 2 * np.pi * max(f1, 0.5 - f2) / (10 * taps - 1)
    c, c_check = np.cos(v * h / 2), np.cos(v * h_check / 2)
    return 4 * (1 / (c * c * c_check) - 1)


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
                theirs = remez(taps, bands, [1, 0], grid_density=GRID_DENSITY)
            except ValueError:
                theirs = None
            if theirs is None or not record['converged']:
                if theirs is not None or record['converged']:
                    sys.exit('%s: one side gave up, the other did not' % name)
                check = 'both give up'
            else:
                mine = orvel.output(name)
                mine_h, ideal = band_response(mine, f1, f2)
                their_h, _ = band_response(theirs, f1, f2)
                dev = np.abs(their_h - ideal).max()
                worst = agree(name + ' response', mine_h, their_h, record['deviation'] + dev)
                # The optimum is unique: both designs' errors and the reported deviation must lie
                # close together, within the grids' reach (and the responses' rounding).
                found = [record['deviation'], np.abs(mine_h - ideal).max(), dev]
                spread = deviation_spread(taps, f1, f2)
                rounding = 4 * taps * UNIT_ROUNDOFF * (np.abs(mine).sum() + np.abs(theirs).sum())
                if not max(found) - min(found) <= spread * min(found) + rounding:
                    sys.exit('%s: deviation reported %r, largest errors Orvel %r, scipy %r: more than %.3g apart' % (
                        name, found[0], found[1], found[2], spread))
                check = ('responses within %.3g; deviation reported %.4g, errors %.4g, %.4g (spread %.2g, bound %.2g)'
                         % (worst, found[0], found[1], found[2], max(found) / min(found) - 1, spread))

            def call():
                try:
                    remez(taps, bands, [1, 0], grid_density=GRID_DENSITY)
                except ValueError:
                    pass

            rows.append(('%5d taps, fp %g, t %g' % (taps, f1, t / 1e6),) + side_by_side(orvel, name, call, rounds) +
                        ('  ' + check,))
    print_report(core, rounds, [], '', 'scipy', rows)


if __name__ == '__main__':
    main()
