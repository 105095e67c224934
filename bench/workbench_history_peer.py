#!/usr/bin/python3
"""The peer of bench/workbench_history_bench: numpy and scipy doing what the windows do over a
history, each run in a fresh process as a first call, timed inside Python around that work alone.

  run FILE TAPS   prints "load MS", "fir MS" and "fft MS", in the order a user's first session
                  asks for the same work (the Open, "Сравнить >>", then "Расчет"), then the same work
                  once more in the same process as "load-again MS", "fir-again MS" and "fft-again MS"
                  (each result of the first kept until the second replaces it, as the windows keep
                  theirs), and "huge-kib KIB", the huge pages the process holds at its end:
                  load  np.fromfile of the history file, then its five float64 columns (open, high,
                        low, close, volume) and its int32 times, each an array of its own, as the
                        program holds a history (the generator's File > Open);
                  fir   scipy.signal.lfilter of all closes by the designed taps (TAPS, doubles),
                        as "Сравнить >>" and the MQL import compute a row over the candles;
                  fft   scipy.fft.rfft of the closes of bars 0 .. the last (the range "Расчет"
                        takes over all bars) at the next power of two, and |X|^2.
                  Each first call finds only the memory the work before it in a session left, as
                  the program's steps do: lfilter no longer follows the transform, whose freed
                  blocks it took before.
  check FILE DIR  checks the program's outputs that one of its runs wrote into DIR against the
                  same computed here, and prints one line a check; stops the bench on a difference:
                  closes.f64          the closes column of the loaded history: bit for bit;
                  taps.f64, filter_bars.f64, filter.f64
                                      the first comparison row's output at its bars, each the
                                      taps' sum over the closes: within both sums' error bound;
                  spectrum_closes.f64, spectrum.f64
                                      the closes "Расчет" took (bit for bit against the file's)
                                      and its power spectrum (2 |X_k| / N)^2 of them, the mean
                                      removed: within the transform's error bound
                                      (bench/spectrum_window_vs_numpy.py).

The bench starts it with the huge pages the system gives every process (numpy asks for them on
large arrays; in the kernel's mode "always" the heap of scipy's transform gets them too).
"""
import os
import sys
import time

import numpy as np
import scipy.fft as sf
from scipy import signal

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from side_by_side import UNIT_ROUNDOFF  # noqa: E402
from spectrum_window_vs_numpy import power_bound, power_spectrum  # noqa: E402


def history_dtype(version):
    """The header size and the bar of a history file of the version (1 or 400)."""
    volume = '<f8' if version == 400 else '<i4'
    return (148 if version == 400 else 144), np.dtype([('time', '<i4'), ('open', '<f8'), ('low', '<f8'),
                                                       ('high', '<f8'), ('close', '<f8'), ('volume', volume)])


def load(path):
    """The history's columns as the program holds them: (times, open, high, low, close, volume)."""
    raw = np.fromfile(path, dtype=np.uint8)
    header, bar = history_dtype(int(raw[:4].view('<i4')[0]))
    count = (raw.size - header) // bar.itemsize
    bars = raw[header:header + count * bar.itemsize].view(bar)
    times = np.ascontiguousarray(bars['time'])
    return (times,) + tuple(np.ascontiguousarray(bars[k], dtype=np.float64)
                            for k in ('open', 'high', 'low', 'close', 'volume'))


def power(closes):
    n = 1 << max(1, (len(closes) - 1).bit_length())
    x = sf.rfft(closes, n)
    return x.real * x.real + x.imag * x.imag


def run(path, taps_path):
    taps = np.fromfile(taps_path, dtype='<f8')
    columns = spectrum = output = None
    for suffix in ('', '-again'):
        start = time.perf_counter()
        columns = load(path)
        loaded = time.perf_counter()
        closes = columns[4]
        output = signal.lfilter(taps, [1.0], closes)
        filtered = time.perf_counter()
        spectrum = power(closes)
        transformed = time.perf_counter()
        assert spectrum.size and output.size == closes.size
        print('load%s %.3f' % (suffix, (loaded - start) * 1e3))
        print('fir%s %.3f' % (suffix, (filtered - loaded) * 1e3))
        print('fft%s %.3f' % (suffix, (transformed - filtered) * 1e3))
    # The huge pages the system gave the process, as it holds them at the end.
    with open('/proc/self/smaps_rollup') as rollup:
        for line in rollup:
            if line.startswith('AnonHugePages:'):
                print('huge-kib %s' % line.split()[1])


def agree(what, ours, theirs, tolerance):
    difference = np.abs(ours - theirs)
    if ours.shape != theirs.shape or not np.all(difference <= tolerance):
        worst = int(np.argmax(difference - tolerance)) if ours.shape == theirs.shape else -1
        raise SystemExit('%s: the program and numpy disagree (%s values against %s; at %d)' % (
            what, ours.shape, theirs.shape, worst))
    return float(difference.max()) if difference.size else 0.0


def check(path, folder):
    def dumped(name):
        return np.fromfile(os.path.join(folder, name), dtype='<f8')

    closes = load(path)[4]
    ours = dumped('closes.f64')
    if ours.shape != closes.shape or not np.array_equal(ours.view('<u8'), closes.view('<u8')):
        raise SystemExit('closes: the loaded history holds other closes than the file')
    print('closes: %d, bit for bit' % closes.size)

    # The row's output at bar i (i above the taps' count) is sum_k c_k close_{i-k}, as lfilter's;
    # each side's sum of m terms is off by at most gamma_m sum_k |c_k| |close_{i-k}|, so both
    # by twice that, times a margin of 2.
    taps = dumped('taps.f64')
    bars = dumped('filter_bars.f64').astype(np.int64)
    output = dumped('filter.f64')
    if bars.size == 0 or bars.min() <= taps.size:
        raise SystemExit('filter: no bars, or bars before the taps reach back')
    expected = signal.lfilter(taps, [1.0], closes)[bars]
    m = taps.size
    gamma = m * UNIT_ROUNDOFF / (1 - m * UNIT_ROUNDOFF)
    magnitude = signal.lfilter(np.abs(taps), [1.0], np.abs(closes))[bars]
    worst = agree('filter', output, expected, 2 * 2 * gamma * magnitude)
    print('filter: %d taps, %d bars, within %.3g' % (m, bars.size, worst))

    taken = dumped('spectrum_closes.f64')
    if taken.shape != closes.shape or not np.array_equal(taken.view('<u8'), closes.view('<u8')):
        raise SystemExit('spectrum: "Расчет" took other closes than bars 0 .. the last')
    worst = agree('spectrum', dumped('spectrum.f64'), power_spectrum(taken), power_bound(taken))
    print('spectrum: %d lines, within %.3g' % (taken.size, worst))


def main():
    if len(sys.argv) == 4 and sys.argv[1] == 'run':
        run(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 4 and sys.argv[1] == 'check':
        check(sys.argv[2], sys.argv[3])
    else:
        raise SystemExit(__doc__)


if __name__ == '__main__':
    main()
