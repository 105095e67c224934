#!/usr/bin/python3
"""The spectrum analyser against scipy on the same data, in turns on one pinned core.

Orvel's side runs in spectrum_analyzer_bench --serve (see bench/spectrum_analyzer_bench.cpp), the
peer in this process, the sides alternating round by round. Both sides keep their window from
call to call (the analyser rebuilds it only when it changes; the peer makes it once and hands
scipy the array; the analyser's Hann is the symmetric one, sym=True) and both remove the mean
first (the analyser's DCDump, scipy's detrend):
  power, 2^20 and 10^6 samples over 2^20   periodogram(x, fs, window=w, nfft=2^20,
                                           detrend='constant', scaling='spectrum')
  amplitude and phase, 2^20                scipy.fft.rfft((x - mean) w), then abs and angle
                                           in degrees (as the analyser's pm360)
  Welch, 60 s at 48 kHz, 4096-sample       welch(x, fs, window=w, nperseg=4096, noverlap=2048,
  frames with 50 % overlap                 detrend='constant', scaling='spectrum')
  ten largest peaks of 2^20 samples        rfft of the mean-free frame, its ten largest local
  refined to 1e-8 line, amplitude and      maxima, each refined by Newton's method on |X(f)|^2
  phase there                              from the parabola through its three lines (X, X', X''
                                           of the frame's transform at f in one pass each) until
                                           a step is below 1e-9 line, then |X| and the sine's
                                           phase in degrees there (the analyser's units)
Outputs are checked before timing: the spectra line by line within the transforms' error bound,
the peaks' frequencies, amplitudes and phases within the bound of locating a maximum of |X(f)|
whose values are known to a few units of rounding times sum |x| (see tolerances below). The
analyser's power line is A^2 for a sine of amplitude A, twice scipy's one-sided 'spectrum' line,
but its window correction takes the Hann window's nominal mean 1/2, where scipy divides by the
window's own sum (N - 1) / 2: scipy's lines are rescaled by that before the comparison.

Usage: /usr/bin/python3 bench/spectrum_analyzer_vs_scipy.py [program] [rounds] [core]
The default program is build/bench/spectrum_analyzer_bench under the repository; the default
core the last one this process may use.
"""

import numpy as np
import scipy.fft as sf
import scipy.signal as ss

from side_by_side import (Served, UNIT_ROUNDOFF, agree, command_line, fft_error, lcg_noise, power_error, print_report,
                          side_by_side)

FS = 48000.0
NFFT = 1 << 20


def ten_tones(x):
    """The frame of LargestPeaks: the noise times 1e-3 and ten tones."""
    n = len(x)
    j = np.arange(n)
    y = 1e-3 * x
    for k in range(10):
        y = y + np.sin(2 * np.pi * (1000 + 40000 * k + 0.37 * k) * j / n) / (k + 1)
    return y


class Peaks:
    """The ten largest peaks of a frame, refined to 1e-9 line by Newton's method."""

    def __init__(self, y):
        n = len(y)
        self.n = n
        self.j = np.arange(n, dtype=np.float64)
        self.y = y

    def transform_at(self, z, jz, j2z, f):
        """X(f) = sum z_j exp(-2 pi i f j / n) and its first two derivatives in f."""
        theta = self.j * (-2 * np.pi * f / self.n)
        c, s = np.cos(theta), np.sin(theta)
        w = -2j * np.pi / self.n
        X = complex(z @ c, z @ s)
        return X, w * complex(jz @ c, jz @ s), w * w * complex(j2z @ c, j2z @ s)

    def __call__(self):
        z = self.y - self.y.mean()
        jz = self.j * z
        j2z = self.j * jz
        a = np.abs(sf.rfft(z)[:self.n // 2])
        i = np.nonzero((a[:-2] <= a[1:-1]) & (a[2:] < a[1:-1]))[0] + 1
        marks = []
        for line in i[np.argsort(a[i])[-10:]]:
            lo, mid, hi = a[line - 1], a[line], a[line + 1]
            f = line + 0.5 * (lo - hi) / (lo - 2 * mid + hi)
            for _ in range(20):
                X, d1, d2 = self.transform_at(z, jz, j2z, f)
                g1 = 2 * (X.conjugate() * d1).real
                g2 = 2 * (abs(d1) ** 2 + (X.conjugate() * d2).real)
                step = -g1 / g2
                f += step
                if abs(step) < 1e-9:
                    break
            X = self.transform_at(z, jz, j2z, f)[0]
            # As the analyser reads a mark: the sine's phase (a quarter turn from the cosine's),
            # in degrees.
            sine_phase = np.remainder(np.angle(X) + 1.5 * np.pi, 2 * np.pi) - np.pi
            marks.append((f, 2 * abs(X) / self.n, np.degrees(sine_phase)))
        return np.array(sorted(marks))


def peak_tolerances(y, marks):
    """Each value |X(f)| is known to e = 8 u sum |z| (the analyser's exact path states a few units
    of rounding times the sum; the peer's dot products the same); near the top |X| falls as
    |X0| (1 - c d^2 / 2) with c = pi^2 / 3 per line^2 (the rectangular window's main lobe), so
    two searches may stop up to sqrt(4 e / (c |X0|)) apart, plus the analyser's own step of
    1e-8 line. The amplitude differs by c |X0| df^2 / 2 + e (in the units of 2 |X| / n) and the
    phase by pi df (its slope across the lobe) + e / |X0|; all times a margin of 2."""
    n = len(y)
    e = 8 * UNIT_ROUNDOFF * np.abs(y - y.mean()).sum()
    c = np.pi ** 2 / 3
    X0 = marks[:, 1] * n / 2
    df = 2e-8 + np.sqrt(4 * e / (c * X0))
    da = (c * X0 * df * df / 2 + e) * 2 / n
    dp = np.pi * df + e / X0
    return 2 * np.stack([df, da, dp], axis=1)


def main():
    program, rounds, core = command_line('spectrum_analyzer_bench', 15)
    big = lcg_noise(60 * 48000)
    rows, notes = [], []
    with Served(program) as orvel:
        # Power and amplitude-phase spectra of one update.
        for name, N, with_phase in [('PowerHann/1048576', 1 << 20, False), ('PowerHann/1000000', 1000000, False),
                                    ('AmpltPhaseHann/1048576', 1 << 20, True)]:
            x = big[:N]
            w = ss.windows.hann(N, sym=True)
            s = w.sum()
            nominal = N / 2
            orvel.setup(name)
            orvel.run(name)
            mine = orvel.output(name)
            lines = NFFT // 2
            z = (x - x.mean()) * w
            X = sf.rfft(z, NFFT)[:lines]
            e = fft_error(z, NFFT)
            if with_phase:
                amplt, phase = mine[:lines], mine[lines:]
                worst = agree(name + ' amplitude', amplt, 2 * np.abs(X) / nominal, 2 * e / nominal)
                # The phase of a line is known to e / |X_k| (at most pi).
                # The analyser's phase is in degrees (pm360).
                d = np.angle(np.exp(1j * (np.deg2rad(phase) - np.angle(X))))
                agree(name + ' phase', d, np.zeros_like(d), np.minimum(np.pi, 2 * e / np.abs(X)))
                notes.append('%s: amplitude within %.3g, phase within its bound e / |X_k|' % (name, worst))

                def call(x=x, w=w, s=s):
                    Y = sf.rfft((x - x.mean()) * w, NFFT)[:lines]
                    return np.abs(Y) * (2 / s), np.angle(Y, deg=True)

                title = 'amplitude and phase, Hann, 2^20'
            else:
                _, P = ss.periodogram(x, FS, window=w, nfft=NFFT, detrend='constant', scaling='spectrum')
                theirs = np.concatenate(([4 * P[0]], 2 * P[1:lines])) * (s / nominal) ** 2
                worst = agree(name, mine, theirs, 4 / (nominal * nominal) * power_error(X, e))
                notes.append('%s: power within %.3g of 2 x periodogram (largest line %.3g)' % (name, worst, mine.max()))

                def call(x=x, w=w):
                    return ss.periodogram(x, FS, window=w, nfft=NFFT, detrend='constant', scaling='spectrum')

                title = 'power, Hann, %s' % ('2^20' if N == 1 << 20 else '10^6 over 2^20')
            rows.append((title,) + side_by_side(orvel, name, call, rounds))

        # Welch.
        w = ss.windows.hann(4096, sym=True)
        s, nominal = w.sum(), 4096 / 2
        orvel.setup('Welch')
        orvel.run('Welch')
        frames = int(orvel.info('Welch')['frames'])
        mine = orvel.output('Welch')
        _, P = ss.welch(big, FS, window=w, nperseg=4096, noverlap=2048, detrend='constant', scaling='spectrum')
        theirs = np.concatenate(([4 * P[0]], 2 * P[1:2048])) * (s / nominal) ** 2
        segments = np.lib.stride_tricks.sliding_window_view(big, 4096)[::2048]
        if len(segments) != frames:
            raise SystemExit('Welch: Orvel averaged %d frames, scipy %d' % (frames, len(segments)))
        # The mean of the frames' bounds; the averaging adds a rounding of u per frame at most.
        bound = np.zeros(2048)
        for seg in segments:
            zs = (seg - seg.mean()) * w
            bound += 4 / (nominal * nominal) * power_error(sf.rfft(zs)[:2048], fft_error(zs, 4096))
        bound = bound / frames + 4 * frames * UNIT_ROUNDOFF * np.abs(theirs)
        worst = agree('Welch', mine, theirs, bound)
        notes.append('Welch: %d frames both, power within %.3g of 2 x welch' % (frames, worst))
        rows.append(('Welch, 60 s at 48 kHz, 1405 frames',) + side_by_side(
            orvel, 'Welch', lambda: ss.welch(big, FS, window=w, nperseg=4096, noverlap=2048, detrend='constant',
                                             scaling='spectrum'), rounds))

        # Ten largest peaks.
        tones = ten_tones(big[:1 << 20])
        peer = Peaks(tones)
        orvel.setup('LargestPeaks')
        orvel.run('LargestPeaks')
        mine = orvel.output('LargestPeaks').reshape(-1, 3)
        mine = mine[np.argsort(mine[:, 0])]
        theirs = peer()
        tol = peak_tolerances(tones, theirs)
        d = mine - theirs
        d[:, 2] = np.angle(np.exp(1j * np.deg2rad(d[:, 2])))
        agree('ten peaks (frequency in lines, amplitude, phase)', d, np.zeros_like(d), tol)
        worst = np.abs(d).max(axis=0)
        notes.append('ten peaks: frequencies within %.3g line (bound %.3g), amplitudes within %.3g, phases within '
                     '%.3g rad' % (worst[0], tol[:, 0].max(), worst[1], worst[2]))
        rows.append(('ten peaks of 2^20 to 1e-8 line',) + side_by_side(orvel, 'LargestPeaks', peer, rounds))

    print_report(core, rounds, notes, '', 'scipy', rows)


if __name__ == '__main__':
    main()
