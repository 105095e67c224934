#!/usr/bin/python3
"""The quote spectrum window's power spectrum against numpy and scipy.fft on the same closes, in turns
on one pinned core.

Orvel's side runs in workbench_spectrum_bench --serve (see bench/workbench_spectrum_bench.cpp),
numpy in this process, the sides alternating round by round, on the 5 000-bar sample history and
on a synthetic history of 10^6 bars, which the program writes into a folder this script gives it
(ORVEL_BENCH_DIR); the peer reads the same closes from those files (bars 0 .. the last, as the
window opens the range).
  the spectrum as "Расчет" computes it   (2 |scipy.fft.rfft(x - x.mean(), n)| / N)^2, its first
  (an analyser of the window's           n / 2 lines, n the smallest power of two >= N: the
  settings on the closes it took)        rectangular window, the mean removed, the same scaling;
                                         scipy's transform, as numpy.fft.rfft of a padded 10^6
                                         runs some twenty times slower here
Before timing, the spectra are checked line by line within the transform's error bound. The
whole "Расчет" (the closes taken, two transforms, the period conversion and both charts painted)
is printed too, as Orvel's own figure: no peer does that work.

Usage: /usr/bin/python3 bench/spectrum_window_vs_numpy.py [program] [rounds] [core]
The default program is build/bench/workbench_spectrum_bench under the repository; the default
core the last one this process may use.
"""
import os
import tempfile

import numpy as np
import scipy.fft as sf

from side_by_side import (Served, UNIT_ROUNDOFF, agree, command_line, fft_error, power_error, print_report, quartiles,
                          side_by_side)


def history_closes(path):
    """The closes of a MetaTrader history file (versions 1 and 400)."""
    data = open(path, 'rb').read()
    version = int.from_bytes(data[:4], 'little')
    if version == 400:
        bar = np.dtype([('time', '<i4'), ('open', '<f8'), ('low', '<f8'), ('high', '<f8'), ('close', '<f8'),
                        ('volume', '<f8')])
        header = 148
    else:
        bar = np.dtype([('time', '<i4'), ('open', '<f8'), ('low', '<f8'), ('high', '<f8'), ('close', '<f8'),
                        ('volume', '<i4')])
        header = 144
    count = (len(data) - header) // bar.itemsize
    return np.frombuffer(data, dtype=bar, count=count, offset=header)['close'].copy()


def power_spectrum(x):
    N = len(x)
    n = 1 << max(1, (N - 1).bit_length())
    return (2 * np.abs(sf.rfft(x - x.mean(), n)[:n // 2]) / N) ** 2


def power_bound(x):
    """|d |X_k|^2| <= 2 |X_k| e + e^2 (power_error) with e = 5 u log2(n) sqrt(n) ||x - mean||_2
    (fft_error: the transform's normwise bound, which bounds each line) plus N |d mean| (a mean
    off by d mean shifts N samples, which moves any line by at most N |d mean|; summed in order,
    |d mean| <= (N - 1) u max |x|), in the spectrum's units, times a margin of 4."""
    N = len(x)
    n = 1 << max(1, (N - 1).bit_length())
    z = x - x.mean()
    e = fft_error(z, n) + 4 * UNIT_ROUNDOFF * N * (N - 1) * np.abs(x).max()
    return power_error(sf.rfft(z, n)[:n // 2], e) * (2 / N) ** 2


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    program, rounds, core = command_line('workbench_spectrum_bench', 15)
    rows, calc, notes = [], [], []
    with tempfile.TemporaryDirectory() as folder:
        with Served(program, env={'ORVEL_BENCH_DIR': folder}) as orvel:
            for history, title in [('sample', 'sample, 5 000 bars'), ('million', 'synthetic, 10^6 bars')]:
                name = 'Spectrum/' + history
                orvel.setup(name)
                orvel.run(name)
                path = (os.path.join(root, 'workbench', 'sample', 'SAMPLE60.hst') if history == 'sample'
                        else os.path.join(folder, 'SYNTH1.hst'))
                closes = history_closes(path)
                bars = int(orvel.info(name)['bars'])
                if bars != len(closes):
                    raise SystemExit('%s: the window took %d closes, the file holds %d' % (
                        name, bars, len(closes)))
                worst = agree(name, orvel.output(name), power_spectrum(closes), power_bound(closes))
                notes.append('%s: %d lines within %.3g' % (title, len(power_spectrum(closes)), worst))
                rows.append((title,) + side_by_side(orvel, name, lambda c=closes: power_spectrum(c), rounds))
                whole = 'Calc/' + history
                orvel.setup(whole)
                orvel.run(whole)
                calc.append((title, [orvel.run(whole)[0] for _ in range(rounds)]))
    print_report(core, rounds, notes, 'power spectrum of the closes', 'scipy', rows)
    print('"Расчет" to both charts painted (Orvel alone), ms: ' + '; '.join(
        '%s %.3f [%.3f, %.3f]' % ((title,) + quartiles([1e3 * t for t in times])) for title, times in calc))


if __name__ == '__main__':
    main()
