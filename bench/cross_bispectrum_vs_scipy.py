#!/usr/bin/python3
"""The cross-spectrum analyser against the coherence in numpy and scipy.signal.coherence, the
bispectrum analyser against numpy's products of the same frames, in turns on one pinned core.

Orvel's side runs in cross_bispectrum_bench --serve (see bench/cross_bispectrum_bench.cpp), the
peer in this process, the sides alternating round by round:
  60 s at 48 kHz, x and y = (x + x delayed)   numpy, the fast way (coherence_fast): each
  / 2, 4096-sample frames, 50 % overlap,      frame of x and of y transformed once (rfft), the
  the coherence (which averages the cross     sums of |X|^2, |Y|^2 and conj(X) Y over the
  and both power spectra)                     frames, then |P_xy|^2 / (P_xx P_yy); and scipy's
                                              coherence(x, y, fs, window=w, nperseg=4096,
                                              noverlap=2048), whose welch, welch and csd
                                              transform each frame twice; w the Hann window
                                              made once (the analyser keeps its window too;
                                              the analyser's Hann is the symmetric one,
                                              sym=True); all remove each frame's mean
  one 8192-sample frame into the running      numpy, the fast way: X = rfft(frame - mean) of
  modified bicoherence of the whole           4096 lines; over the 2049 x 2048 pairs of the
  principal domain                            principal domain (the analyser's layout, flat index
                                              arrays made once, pairs outside the domain pointing
                                              at an appended zero line) T = X[a] X[b] conj(X[c])
                                              by np.take into buffers made once, running sums of
                                              T and |T|^2 in place, then |sum T|^2 / (n sum |T|^2)
Before timing, the outputs are checked: the coherence line by line (Orvel's against both peers',
and the fast way's against scipy's) and the bicoherence matrix element by element, each within a
first-order bound from the transforms' error (below). The bispectrum line also gives the memory:
the analyser's counters (its matrices and the process's largest resident size) and numpy's arrays
and largest allocation during one frame (tracemalloc).

Usage: /usr/bin/python3 bench/cross_bispectrum_vs_scipy.py [program] [rounds] [core]
The default program is build/bench/cross_bispectrum_bench under the repository; the default
core the last one this process may use.
"""
import tracemalloc

import numpy as np
import scipy.fft as sf
import scipy.signal as ss

from side_by_side import (Served, UNIT_ROUNDOFF, agree, command_line, fft_error, lcg_noise, power_error, print_report,
                          side_by_side)


def principal_domain(lines):
    """Index arrays (a, b, c) of shape (h + 1, h): the pair (a, b) and its sum line c of each
    element of the analyser's folded matrix, and where the pair lies inside the spectrum."""
    h = lines // 2
    a = np.zeros((h + 1, h), dtype=np.intp)
    b = np.zeros((h + 1, h), dtype=np.intp)
    inside = np.zeros((h + 1, h), dtype=bool)
    for i in range(h + 1):
        e = 0 if i == h else 1
        k = np.arange(i + e)
        a[i, k], b[i, k], inside[i, k] = i, k, True
        q = h + i + e
        if q < lines:
            j = np.arange(h - i - e)
            a[i, i + e + j], b[i, i + e + j], inside[i, i + e + j] = q, j, True
    return a, b, a + b, inside


class Bicoherence:
    """The running modified bicoherence of frames."""

    def __init__(self, lines):
        a, b, c, inside = principal_domain(lines)
        # Pairs outside the domain read line `lines`, a zero appended to X.
        self.ia, self.ib, self.ic = (np.where(inside, v, lines).ravel() for v in (a, b, c))
        self.lines = lines
        size = self.ia.size
        self.T, self.tmp = np.empty(size, complex), np.empty(size, complex)
        self.P, self.out = np.empty(size), np.empty(size)
        self.ST, self.SP = np.zeros(size, complex), np.zeros(size)
        self.X = np.zeros(lines + 1, complex)
        self.count = 0

    def frame(self, x):
        self.X[:self.lines] = sf.rfft(x - x.mean())[:self.lines]
        T, tmp = self.T, self.tmp
        np.take(self.X, self.ia, out=T)
        np.take(self.X, self.ib, out=tmp)
        T *= tmp
        np.take(self.X.conj(), self.ic, out=tmp)
        T *= tmp
        self.ST += T
        np.multiply(T.real, T.real, out=self.P)
        np.multiply(T.imag, T.imag, out=self.out)
        self.P += self.out
        self.SP += self.P
        self.count += 1
        np.multiply(self.ST.real, self.ST.real, out=self.out)
        np.multiply(self.ST.imag, self.ST.imag, out=self.P)
        self.out += self.P
        np.multiply(self.SP, self.count, out=self.P)
        np.divide(self.out, self.P, out=self.out, where=self.P > 0)
        self.out[self.P == 0] = 0
        return self.out


def bicoherence_bound(frames, peer):
    """First order: each frame's lines are off by at most e (fft_error), so T by
    e (|Xa||Xb| + |Xa||Xc| + |Xb||Xc|) = dT; sum T by D = sum dT, sum |T|^2 by E = sum 2 |T| dT;
    the result |ST|^2 / (n SP) by (2 |ST| D + D^2) / (n SP) + b E / SP, plus 4 n u b for the
    running averages' rounding; times a margin of 4."""
    ia, ib, ic = peer.ia, peer.ib, peer.ic
    D, E = np.zeros(ia.size), np.zeros(ia.size)
    for x in frames:
        z = x - x.mean()
        X = np.append(np.abs(sf.rfft(z)[:peer.lines]), 0.0)
        e = fft_error(z)
        Xa, Xb, Xc = X[ia], X[ib], X[ic]
        dT = e * (Xa * Xb + Xa * Xc + Xb * Xc)
        D += dT
        E += 2 * Xa * Xb * Xc * dT
    n = len(frames)
    b = peer.out
    with np.errstate(divide='ignore', invalid='ignore'):
        bound = (2 * np.abs(peer.ST) * D + D * D) / (n * peer.SP) + b * E / peer.SP + 4 * n * UNIT_ROUNDOFF * b
    return 4 * np.where(peer.SP > 0, bound, 0.0)


def welch_frames(v, w):
    """The frames of v as welch makes them: len(w) samples, half of them overlapping, each
    frame's mean removed, times w."""
    n = len(w)
    frames = np.lib.stride_tricks.sliding_window_view(v, n)[::n // 2]
    z = frames - frames.mean(axis=1, keepdims=True)
    z *= w
    return z


def welch_sums(X, Y):
    """The sums over the frames of |X|^2, |Y|^2 and conj(X) Y, line by line (einsum sums the
    real products without the temporaries of (X.conj() * Y).sum(0))."""
    def dot(a, b):
        return np.einsum('ij,ij->j', a, b)
    return (dot(X.real, X.real) + dot(X.imag, X.imag), dot(Y.real, Y.real) + dot(Y.imag, Y.imag),
            (dot(X.real, Y.real) + dot(X.imag, Y.imag)) + 1j * (dot(X.real, Y.imag) - dot(X.imag, Y.real)))


def coherence_fast(x, y, w):
    """scipy.signal.coherence(x, y, window=w, nperseg=len(w), noverlap=len(w) // 2) the fast
    way: one transform of each frame of each signal (coherence's welch, welch and csd transform
    each frame twice) and the sums of their products; welch's scale factors and one-sided
    doubling cancel in |P_xy|^2 / (P_xx P_yy)."""
    Pxx, Pyy, Pxy = welch_sums(sf.rfft(welch_frames(x, w), axis=1), sf.rfft(welch_frames(y, w), axis=1))
    return (Pxy.real ** 2 + Pxy.imag ** 2) / (Pxx * Pyy)


def coherence_bound(x, y, w):
    """Welch sums over the frames of P_xx, P_yy and P_xy with first-order bounds on each
    (|d(X conj Y)| <= |X| e_y + |Y| e_x + e_x e_y); the coherence |P_xy|^2 / (P_xx P_yy) is off
    by at most C (2 dP_xy / |P_xy| + dP_xx / P_xx + dP_yy / P_yy); times a margin of 4."""
    zx, zy = welch_frames(x, w), welch_frames(y, w)
    X, Y = sf.rfft(zx, axis=1), sf.rfft(zy, axis=1)
    ex = np.array([fft_error(z) for z in zx])[:, None]
    ey = np.array([fft_error(z) for z in zy])[:, None]
    Pxx, Pyy, Pxy = welch_sums(X, Y)
    dxx = power_error(X, ex).sum(0)
    dyy = power_error(Y, ey).sum(0)
    dxy = (np.abs(X) * ey + np.abs(Y) * ex + ex * ey).sum(0)
    C = coherence_fast(x, y, w)
    return 4 * C * (2 * dxy / np.abs(Pxy) + dxx / Pxx + dyy / Pyy + 4 * len(zx) * UNIT_ROUNDOFF)


def main():
    program, rounds, core = command_line('cross_bispectrum_bench', 15)
    x = lcg_noise(60 * 48000)
    y = (x + np.concatenate(([0.0], x[:-1]))) / 2
    w = ss.windows.hann(4096, sym=True)
    opts = dict(fs=48000.0, window=w, nperseg=4096, noverlap=2048)
    rows, notes = [], []
    with Served(program) as orvel:
        orvel.setup('CrossWelch')
        orvel.run('CrossWelch')
        mine = orvel.output('CrossWelch')
        _, C = ss.coherence(x, y, **opts)
        fast = coherence_fast(x, y, w)
        bound = coherence_bound(x, y, w)
        agree('coherence, the fast way against scipy\'s', fast, C, bound)
        worst = max(agree('coherence against scipy\'s', mine, C[:len(mine)], bound[:len(mine)]),
                    agree('coherence against the fast way', mine, fast[:len(mine)], bound[:len(mine)]))
        notes.append('coherence: %d lines within %.3g of scipy\'s coherence and of its fast way, which agree '
                     'within the bound' % (len(mine), worst))
        for peer, call in [('numpy', lambda: coherence_fast(x, y, w)),
                           ('scipy', lambda: ss.coherence(x, y, **opts))]:
            rows.append(('60 s two channels: coherence, %s' % peer,) + side_by_side(orvel, 'CrossWelch', call,
                                                                                   rounds))

        frames = lcg_noise(8192 * 64).reshape(64, 8192)
        peer = Bicoherence(4096)
        orvel.setup('BispectrumFrame')
        orvel.run('BispectrumFrame')
        seen = int(orvel.info('BispectrumFrame')['slice'])
        for s in range(seen):
            peer.frame(frames[s % 64])
        mine = orvel.output('BispectrumFrame')
        worst = agree('bicoherence after %d frames' % seen, mine, peer.out,
                      bicoherence_bound([frames[s % 64] for s in range(seen)], peer))
        notes.append('bicoherence: %d x %d pairs after %d frames within %.3g of numpy\'s' % (
            2049, 2048, seen, worst))
        state = {'slice': seen}

        def one_frame():
            peer.frame(frames[state['slice'] % 64])
            state['slice'] += 1

        rows.append(('8192-sample frame: bicoherence',) + side_by_side(orvel, 'BispectrumFrame', one_frame, rounds))
        record = orvel.info('BispectrumFrame')
    tracemalloc.start()
    one_frame()
    _, numpy_peak = tracemalloc.get_traced_memory()
    tracemalloc.stop()
    held = sum(v.nbytes for v in (peer.T, peer.tmp, peer.P, peer.out, peer.ST, peer.SP, peer.ia, peer.ib, peer.ic))
    print_report(core, rounds, notes, '', 'peer', rows)
    print('memory: Orvel matrices %.0f MB, process peak %.0f MB; numpy arrays %.0f MB, one frame\'s peak '
          'allocation %.0f MB' % (record['MatrixMB'], record['PeakRssMB'], held / 2 ** 20, numpy_peak / 2 ** 20))


if __name__ == '__main__':
    main()
