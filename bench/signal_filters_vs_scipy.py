#!/usr/bin/python3
"""The signal filter and the rate converter against scipy.signal, in turns on one pinned core.

Each row times one block of 10^6 samples of the benchmarks' noise (see
bench/signal_filters_bench.cpp), Orvel's side in signal_filters_bench --serve and the peer in
this process, the sides alternating round by round:
  2001 FIR taps, h[k] = sin(0.3 (k + 1)) / (k + 1)   lfilter(h, 1, x) (direct form) and
        oaconvolve(x, h)[:N] (overlap-add FFT convolution, as Orvel's long filter)
  Butterworth order 8 at 0.2                         lfilter(b, a, x) with the very coefficients
        that Orvel designed (its running filter is the same direct-form recursion)
  rate 3/2, 48 kHz to 72 kHz                          resample_poly(x, 3, 2, window=h) with h a
        133-tap Kaiser low-pass at 1/3 whose beta is chosen for the sharpness of Orvel's
        converter (the level of the 26 kHz image of a 22 kHz tone), and resample_poly's default
        (61 taps, Kaiser beta 5)
Before timing, the outputs are checked: the filters' outputs sample by sample within their
error bounds (below), the converters by their gains at in-band tones, which must agree within
the two designs' passband ripples, and by their lengths; a table of both converters' gains and
image levels shows how sharp each is.

Usage: /usr/bin/python3 bench/signal_filters_vs_scipy.py [program] [rounds] [core]
The default program is build/bench/signal_filters_bench under the repository; the default core
the last one this process may use.
"""

import numpy as np
import scipy.signal as ss

from side_by_side import (Served, after_blocks, agree, command_line, fir_bound, iir_bound, iir_last_block,
                          lcg_noise, print_report, side_by_side)

N = 1000000
FS = 48000.0
OUT_FS = 72000.0
TAPS = 133
TONES = [1000, 9000, 15000, 22000]


def folded(f):
    """The frequency at which f shows at the output rate."""
    f = f % OUT_FS
    return OUT_FS - f if f > OUT_FS / 2 else f


def tone_levels(y, f):
    """The amplitudes, at the output rate, of the tone f and of its two images (48 kHz - f and
    24 kHz - f, folded), fitted by least squares over 2^16 samples after the start-up."""
    segment = y[20000:20000 + (1 << 16)]
    n = np.arange(len(segment))
    freqs = [f, folded(FS - f), folded(FS / 2 - f)]
    columns = []
    for g in freqs:
        columns += [np.cos(2 * np.pi * g / OUT_FS * n), np.sin(2 * np.pi * g / OUT_FS * n)]
    c = np.linalg.lstsq(np.array(columns).T, segment, rcond=None)[0]
    return [np.hypot(c[2 * i], c[2 * i + 1]) for i in range(3)]


def kaiser_lowpass(beta):
    return ss.firwin(TAPS, 1.0 / 3, window=('kaiser', beta))


def image_ratio(h):
    """|H(26 kHz)| / |H(22 kHz)| of a filter running at 144 kHz: the 26 kHz image of a 22 kHz tone
    after resample_poly by 3/2."""
    _, H = ss.freqz(h, worN=[22000.0, 26000.0], fs=3 * FS)
    return abs(H[1]) / abs(H[0])


def matched_beta(orvel_ratio):
    """The Kaiser beta (0 .. 14 by 0.001) whose 133-tap low-pass gives Orvel's image ratio, nearest
    in dB."""
    betas = np.arange(0.0, 14.0, 0.001)
    coarse = np.array([image_ratio(kaiser_lowpass(b)) for b in betas[::100]])
    best = betas[::100][np.argmin(np.abs(np.log(coarse / orvel_ratio)))]
    fine = betas[(betas > best - 0.1) & (betas < best + 0.1)]
    return fine[np.argmin([abs(np.log(image_ratio(kaiser_lowpass(b)) / orvel_ratio)) for b in fine])]


def db(v):
    return 20 * np.log10(v)


def main():
    program, rounds, core = command_line('signal_filters_bench', 15)
    x = lcg_noise(N)
    k = np.arange(1, 2002)
    h = np.sin(0.3 * k) / k
    rows, notes = [], []
    with Served(program) as orvel:
        # FIR: both peers against Orvel's output.
        orvel.setup('Fir2001')
        orvel.run('Fir2001')
        mine = orvel.output('Fir2001')
        # The filter runs on from block to block: the last block follows the tail of the one before.
        stream = after_blocks(x, orvel.info('Fir2001')['blocks'], 2000)
        tol = fir_bound(h, x)
        worst = max(agree('2001 taps, lfilter', mine, ss.lfilter(h, [1.0], stream)[2000:], tol),
                    agree('2001 taps, oaconvolve', mine, ss.oaconvolve(stream, h)[2000:2000 + N], tol))
        notes.append('2001 FIR taps: both peers within %.3g of Orvel (bound %.3g)' % (worst, tol))
        for title, call in [('2001 FIR taps, lfilter', lambda: ss.lfilter(h, [1.0], x)),
                            ('2001 FIR taps, oaconvolve', lambda: ss.oaconvolve(x, h)[:N])]:
            rows.append((title,) + side_by_side(orvel, 'Fir2001', call, rounds))

        # IIR: the peer runs Orvel's own coefficients.
        orvel.setup('IirButter8')
        orvel.run('IirButter8')
        info = orvel.info('IirButter8')
        order = sum(1 for key in info if key[0] == 'b' and key[1:].isdigit()) - 1
        b = np.array([info['b%d' % i] for i in range(order + 1)])
        a = np.array([info['a%d' % i] for i in range(order + 1)])
        sb, sa = ss.butter(8, 0.2)
        if not (np.allclose(b, sb, rtol=1e-6, atol=0) and np.allclose(a, sa, rtol=1e-6, atol=0)):
            notes.append('note: Orvel designed another filter than butter(8, 0.2)')
        mine = orvel.output('IirButter8')
        theirs = iir_last_block(b, a, x, int(info['blocks']))
        tol = iir_bound(b, a, x, theirs)
        worst = agree('Butterworth order 8, lfilter', mine, theirs, tol)
        notes.append('Butterworth order 8: lfilter on Orvel\'s coefficients within %.3g (bound %.3g)' % (worst, tol))
        rows.append(('Butterworth order 8, lfilter',) + side_by_side(orvel, 'IirButter8',
                                                                      lambda: ss.lfilter(b, a, x), rounds))

        # Rate 3/2: the Kaiser low-pass as sharp as Orvel's converter.
        orvel_levels, outputs = {}, {}
        for f in TONES:
            name = 'Rate3over2Tone/%d' % f
            orvel.setup(name)
            orvel.run(name)
            outputs[f] = orvel.output(name)
            orvel_levels[f] = tone_levels(outputs[f], f)
            tone_info = orvel.info(name)
        rate = tone_info['rate']
        if rate != OUT_FS:
            raise SystemExit('Orvel\'s converter gave %g Hz, not %g' % (rate, OUT_FS))
        orvel_ratio = orvel_levels[22000][1] / orvel_levels[22000][0]
        beta = matched_beta(orvel_ratio)
        h133 = kaiser_lowpass(beta)
        peers = [('Kaiser %d taps, beta %.3f' % (TAPS, beta), h133), ('resample_poly default', ('kaiser', 5.0))]
        tone_rows = {}
        for label, window in peers:
            tone_rows[label] = {}
            for f in TONES:
                t = np.cos(2 * np.pi * f * np.arange(N) / FS)
                y = ss.resample_poly(t, 3, 2, window=window)
                if abs(len(y) - len(outputs[f])) > 2:
                    raise SystemExit('rate 3/2: Orvel gave %d samples, %s %d' % (len(outputs[f]), label, len(y)))
                tone_rows[label][f] = tone_levels(y, f)
        # In-band gains agree within the passband ripples: Orvel's Ripple on each of its two
        # stages, the Kaiser's 10^(-A/20) with A = beta / 0.1102 + 8.7 (Kaiser's relation).
        ripple = 2 * tone_info['ripple'] + 10 ** (-(beta / 0.1102 + 8.7) / 20)
        kaiser = tone_rows[peers[0][0]]
        for f in (1000, 9000):
            agree('rate 3/2, gain at %d Hz' % f, orvel_levels[f][0], kaiser[f][0], ripple)
        notes.append('rate 3/2: gains at 1 and 9 kHz agree within the passband ripples (%.3g); lengths within 2' %
                     ripple)
        x_rate = x
        rows.append(('rate 3/2, resample_poly Kaiser %d' % TAPS,) +
                    side_by_side(orvel, 'Rate3over2', lambda: ss.resample_poly(x_rate, 3, 2, window=h133), rounds))
        rows.append(('rate 3/2, resample_poly default',) +
                    side_by_side(orvel, 'Rate3over2', lambda: ss.resample_poly(x_rate, 3, 2), rounds))

    print_report(core, rounds, notes, '10^6 samples', 'scipy', rows)
    print()
    print('rate 3/2 of a tone of amplitude 1: gain of the tone, level of its images (dB)')
    print('%-32s %s' % ('', ' '.join('%24s' % ('%d Hz: tone / images' % f) for f in TONES)))
    for label, levels in [('Orvel converter', orvel_levels)] + list(tone_rows.items()):
        print('%-32s %s' % (label, ' '.join('%7.4f %7.1f %7.1f ' % (db(levels[f][0]), db(levels[f][1]),
                                                                     db(levels[f][2])) for f in TONES)))


if __name__ == '__main__':
    main()
