#!/usr/bin/python3
"""The wavelet response against PyWavelets, in turns on one pinned core.

Each row rebuilds one block of 2^16 samples of the benchmarks' noise (see bench/wavelet_bench.cpp)
from its approximation alone or from its details alone, over 6 levels: Orvel's side is the signal
filter's wavelet response in wavelet_bench --serve, the peer's pywt.wavedec then pywt.waverec with
mode "periodization" and None for the part left out (so that the peer too skips what is zero), in
this process, the sides alternating round by round. Before timing, both outputs are checked equal
within 1e-9 of the block's largest value, the agreement the response's tests ask of it (rounding
on either side is below 1e-13 of it; the symlet tables' twelve published digits move the parts by
about 1e-11).

Usage: /usr/bin/python3 bench/wavelet_vs_pywt.py [program] [rounds] [core]
The default program is build/bench/wavelet_bench under the repository; the default core the last
one this process may use.
"""

import numpy as np
import pywt

from side_by_side import Served, agree, command_line, lcg_noise, print_report, side_by_side

N = 1 << 16
LEVELS = 6
WAVELETS = [('Haar', 'haar'), ('Daublet 4', 'db4'), ('Daublet 10', 'db10'), ('Symlet 7', 'sym7'),
            ('Coiflet 5', 'coif5'), ('BSpline 3.9', 'bior3.9')]


def peer(x, wavelet, part):
    c = pywt.wavedec(x, wavelet, mode='periodization', level=LEVELS)
    kept = [c[0]] + [None] * LEVELS if part == 'approx' else [None] + c[1:]
    return pywt.waverec(kept, wavelet, mode='periodization')


def main():
    program, rounds, core = command_line('wavelet_bench', 15)
    x = lcg_noise(N)
    tolerance = 1e-9 * np.abs(x).max()
    rows, notes = [], []
    with Served(program) as orvel:
        for title, name in WAVELETS:
            wavelet = pywt.Wavelet(name)
            for part in ('approx', 'detail'):
                case = '%s-%s' % (name, part)
                orvel.setup(case)
                orvel.run(case)
                worst = agree('%s %s' % (title, part), orvel.output(case), peer(x, wavelet, part), tolerance)
                notes.append('%s %s: within %.3g (bound %.3g)' % (title, part, worst, tolerance))
                rows.append(('%s %s' % (title, part),) +
                            side_by_side(orvel, case, lambda w=wavelet, p=part: peer(x, w, p), rounds))
    print_report(core, rounds, notes, '2^16 samples, 6 levels', 'pywt', rows)


if __name__ == '__main__':
    main()
