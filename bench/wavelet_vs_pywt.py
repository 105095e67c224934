#!/usr/bin/python3
"""The wavelet response against PyWavelets on a block of 2^16 samples at 6 levels.

Each case rebuilds the block from its approximation alone or from its details alone: on
Orvel's side dsp::WaveletFilter (bench/wavelet_bench.cpp, the state set up once as the signal
filter keeps it), on the peer's pywt.wavedec then pywt.waverec with mode "periodization" and
None for the parts left out (so the peer skips them as Orvel does). Before any timing both
outputs are checked equal to 1e-9 of the block's scale. Then the sides take turns on one core
(this process and the program pinned to it), which goes first alternating round by round; each
turn is a batch of calls lasting about 0.2 s, and each side's time per call is given as the
median and quartiles over the rounds, with the ratio of the medians (below 1: Orvel is faster).

Usage: /usr/bin/python3 bench/wavelet_vs_pywt.py [program] [rounds] [core]
The default program is build/bench/wavelet_bench under the repository, 15 rounds, the core the
last one this process may use.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

import numpy as np
import pywt

LENGTH = 1 << 16
LEVELS = 6
BATCH_SECONDS = 0.2

# (title, TWaveletType ordinal, p1, p2, PyWavelets' name)
WAVELETS = [('Haar', 0, 1, 1, 'haar'), ('Daublet 4', 1, 4, 1, 'db4'), ('Daublet 10', 1, 10, 1, 'db10'),
            ('Symlet 7', 2, 7, 1, 'sym7'), ('Coiflet 5', 3, 5, 1, 'coif5'), ('BSpline 3.9', 5, 3, 9, 'bior3.9')]
PARTS = [('approx', 0), ('detail', 1)]


def block():
    """100 + 10 v over s := (1103515245 s + 12345) mod 2^31, v = s / 2^30 - 1, from s = 1."""
    s = 1
    x = np.empty(LENGTH)
    for i in range(LENGTH):
        s = (1103515245 * s + 12345) % (1 << 31)
        x[i] = 100 + 10 * (s / (1 << 30) - 1.0)
    return x


def peer(x, wavelet, part):
    c = pywt.wavedec(x, wavelet, mode='periodization', level=LEVELS)
    kept = [c[0]] + [None] * LEVELS if part == 0 else [None] + c[1:]
    return pywt.waverec(kept, wavelet, mode='periodization')


class Orvel:
    def __init__(self, program, block_path):
        self.process = subprocess.Popen([program, block_path], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        text=True, bufsize=1)

    def ask(self, line):
        self.process.stdin.write(line + '\n')
        answer = self.process.stdout.readline().strip()
        if not answer or answer.startswith('error'):
            raise RuntimeError('wavelet_bench: %s -> %s' % (line, answer))
        return answer

    def close(self):
        self.process.stdin.close()
        self.process.wait()


def quartiles(values):
    q = statistics.quantiles(values, n=4)
    return q[0], statistics.median(values), q[2]


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    program = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, 'build', 'bench', 'wavelet_bench')
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    core = int(sys.argv[3]) if len(sys.argv) > 3 else max(os.sched_getaffinity(0))
    # The program, started after this, inherits the core.
    os.sched_setaffinity(0, {core})
    x = block()
    scale = np.max(np.abs(x))
    with tempfile.TemporaryDirectory() as folder:
        block_path = os.path.join(folder, 'block.f64')
        x.tofile(block_path)
        orvel = Orvel(program, block_path)
        try:
            print('core %d, %d samples, %d levels, %d rounds; ms per call: lower quartile / median / upper quartile'
                  % (core, LENGTH, LEVELS, rounds))
            print('%-22s %26s %26s %12s' % ('', 'Orvel', 'PyWavelets', 'Orvel/pywt'))
            for title, family, p1, p2, name in WAVELETS:
                wavelet = pywt.Wavelet(name)
                for part_title, part in PARTS:
                    case = '%d %d %d %d %d' % (family, p1, p2, LEVELS, part)
                    out_path = os.path.join(folder, 'out.f64')
                    orvel.ask('check %s %s' % (case, out_path))
                    mine = np.fromfile(out_path)
                    theirs = peer(x, wavelet, part)
                    worst = np.max(np.abs(mine - theirs))
                    if mine.shape != theirs.shape or worst > 1e-9 * scale:
                        raise SystemExit('%s %s: outputs differ by %g' % (title, part_title, worst))
                    # Calls per batch from one timed call of each side.
                    start = time.perf_counter()
                    peer(x, wavelet, part)
                    peer_calls = max(1, int(BATCH_SECONDS / (time.perf_counter() - start)))
                    our_calls = max(1, int(BATCH_SECONDS / float(orvel.ask('time %s 1' % case))))
                    ours, peers = [], []

                    def our_turn():
                        ours.append(float(orvel.ask('time %s %d' % (case, our_calls))) * 1e3)

                    def peer_turn():
                        start = time.perf_counter()
                        for _ in range(peer_calls):
                            peer(x, wavelet, part)
                        peers.append((time.perf_counter() - start) / peer_calls * 1e3)

                    for r in range(rounds):
                        for turn in ((our_turn, peer_turn) if r % 2 == 0 else (peer_turn, our_turn)):
                            turn()
                    a, b = quartiles(ours), quartiles(peers)
                    print('%-22s %8.3f /%8.3f /%8.3f %8.3f /%8.3f /%8.3f %11.2fx'
                          % ('%s %s' % (title, part_title), *a, *b, a[1] / b[1]))
        finally:
            orvel.close()


if __name__ == '__main__':
    main()
