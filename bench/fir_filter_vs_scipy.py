#!/usr/bin/python3
"""The running FIR and IIR filters against scipy.signal on the same data, in turns on one pinned
core.

Orvel's side runs in fir_filter_bench --serve (see bench/fir_filter_bench.cpp), the peer in this
process, the sides alternating round by round, each on the same 10^6 samples and filters:
  FIR, 64 and 512 taps    lfilter(h, 1, x) and numpy.convolve(x, h)[:N] (direct forms; numpy's
                          is the fastest peer at 64 taps), and at 512 taps also
                          oaconvolve(x, h)[:N] (overlap-add FFT convolution)
  IIR, Butterworth order 6   lfilter(b, a, x), b, a = butter(6, 0.2) (the same coefficients)
Before timing, the outputs are checked sample by sample within the sum of both sides' error
bounds (bench/side_by_side.py: fir_bound, iir_bound).

Usage: /usr/bin/python3 bench/fir_filter_vs_scipy.py [program] [rounds] [core]
The default program is build/bench/fir_filter_bench under the repository; the default core the
last one this process may use.
"""

import numpy as np
import scipy.signal as ss

from side_by_side import (Served, after_blocks, agree, command_line, fir_bound, iir_bound, iir_last_block,
                          lcg_noise, print_report, side_by_side)

N = 1000000


def taps(m):
    k = np.arange(m)
    return np.sin(0.3 * (k + 1)) / (k + 1)


def main():
    program, rounds, core = command_line('fir_filter_bench', 15)
    x = lcg_noise(N)
    b, a = ss.butter(6, 0.2)
    rows, notes = [], []
    with Served(program) as orvel:
        for m in (64, 512):
            h = taps(m)
            name = 'Fir/%d' % m
            orvel.setup(name)
            orvel.run(name)
            mine = orvel.output(name)
            stream = after_blocks(x, orvel.info(name)['blocks'], m)
            peers = [('lfilter', lambda h=h: ss.lfilter(h, [1.0], x)),
                     ('numpy.convolve', lambda h=h: np.convolve(x, h)[:N])]
            worst = max(agree('%d taps, lfilter' % m, mine, ss.lfilter(h, [1.0], stream)[m:], fir_bound(h, x)),
                        agree('%d taps, numpy.convolve' % m, mine, np.convolve(stream, h)[m:m + N], fir_bound(h, x)))
            if m == 512:
                peers.append(('oaconvolve', lambda h=h: ss.oaconvolve(x, h)[:N]))
                worst = max(worst, agree('%d taps, oaconvolve' % m, mine, ss.oaconvolve(stream, h)[m:m + N],
                                         fir_bound(h, x)))
            notes.append('FIR %d taps: within %.3g (bound %.3g)' % (m, worst, fir_bound(h, x)))
            for peer, call in peers:
                rows.append(('FIR, %d taps, %s' % (m, peer),) + side_by_side(orvel, name, call, rounds))
        orvel.setup('IirButter6')
        orvel.run('IirButter6')
        mine = orvel.output('IirButter6')
        theirs = iir_last_block(b, a, x, int(orvel.info('IirButter6')['blocks']))
        tol = iir_bound(b, a, x, theirs)
        notes.append('Butterworth order 6: within %.3g (bound %.3g)' % (agree('IIR', mine, theirs, tol), tol))
        rows.append(('IIR, Butterworth order 6, lfilter',) + side_by_side(orvel, 'IirButter6',
                                                                           lambda: ss.lfilter(b, a, x), rounds))
    print_report(core, rounds, notes, '10^6 samples', 'peer', rows)


if __name__ == '__main__':
    main()
