#!/usr/bin/python3
"""The signal file reader and writer against libsndfile, sox and numpy, in turns on one pinned
core.

Orvel's side and libsndfile run in signal_files_bench --serve (see bench/signal_files_bench.cpp),
which makes the files in a folder this script gives it; sox runs as a command started from this
process, numpy in this process. The sides alternate round by round:
  10-minute stereo 16-bit WAV, read     libsndfile (sf_readf_double, the same frames of 8192),
                                        sox decoding it to /dev/null
  the same in IMA ADPCM, read           the same peers
  the same in MS ADPCM, read            the same peers
  .dbn record of 10^7 samples, read     numpy.fromfile(path, '<f8', offset=12)
  10^6 values written as .sfs / .asc    numpy.savetxt of the same values in the same text
                                        (15 significant digits, CR LF lines; .asc with the time)
  the same files opened (parsed)        numpy.loadtxt of the same file
  10-minute stereo 16-bit WAV written   libsndfile writing the same frames (sf_writef_double)
  in blocks of 4096 frames
  10^4 and 10^5 short records, each     no peer: the time a record must not grow with the count
  selected and read once
Before timing the outputs are checked: the samples read, by count (Orvel's reader pads the last
frame with zeros), sum, sum of magnitudes and a position-weighted sum, each summed in order and
equal to the last bit (sox's decoding is written to a file once for that); the text files, whose numbers
must lie within one unit of the 15th significant digit of numpy's (numpy rounds correctly; the
writer rounds some halves up), and which both sides must parse to the same values; the WAV files
written, whose samples must be equal. The writer's close (the file's sync, the rename into place
and the folder's sync, which libsndfile does not do) is printed apart: the median of its rounds. sox's figures include starting the program: the row
"sox starting alone" times a sox that does nothing, to be read beside them.

Usage: /usr/bin/python3 bench/signal_files_vs_peers.py [program] [rounds] [core]
The default program is build/bench/signal_files_bench under the repository; the default core
the last one this process may use.
"""
import math
import os
import tempfile

import numpy as np
from scipy.io import wavfile

from side_by_side import (Served, agree, command_line, in_order_stats, print_report, quartiles, served_pair,
                          side_by_side, sox, sox_starting_ms, warm_up)

VALUES = 1000000


def same_samples(what, ours, theirs, frame):
    """Sums equal; Orvel's count at most one frame beyond, the padding zeros."""
    if not (0 <= ours[0] - theirs[0] < frame) or not np.array_equal(ours[1:], theirs[1:]):
        raise SystemExit('%s: Orvel read %r, the peer %r (count, sum, sum |x|, weighted sum)' % (what, ours, theirs))
    return 'equal (%d samples)' % theirs[0]


def main():
    program, rounds, core = command_line('signal_files_bench', 9)
    rows, notes, alone = [], [], []
    with tempfile.TemporaryDirectory() as folder:
        path = lambda name: os.path.join(folder, name)  # noqa: E731
        with Served(program, env={'ORVEL_BENCH_DIR': folder}) as orvel:
            for kind, title in [('pcm', 'WAV 16-bit stereo, 10 min'), ('ima', 'WAV IMA ADPCM stereo, 10 min'),
                                ('ms', 'WAV MS ADPCM stereo, 10 min')]:
                wav = path(kind + '.wav')
                for case in ('Read/' + kind, 'Sndfile/' + kind):
                    orvel.setup(case)
                    orvel.run(case)
                mine = orvel.output('Read/' + kind)
                notes.append('%s: libsndfile %s' % (title, same_samples(title, mine, orvel.output('Sndfile/' + kind),
                                                                      2 * 8192)))
                sox(wav, '-t', 'raw', '-e', 'signed', '-b', '16', path('sox.raw'))
                decoded = np.fromfile(path('sox.raw'), dtype='<i2')
                notes.append('%s: sox %s' % (title, same_samples(title, mine, in_order_stats(decoded), 2 * 8192)))
                os.remove(path('sox.raw'))
                rows.append((title + ', libsndfile',) + served_pair(orvel, 'Read/' + kind, 'Sndfile/' + kind, rounds))
                rows.append((title + ', sox',) + side_by_side(
                    orvel, 'Read/' + kind, lambda wav=wav: sox(wav, '-t', 'raw', '/dev/null'), rounds))

            dbn = path('big.dbn')
            orvel.setup('Read/dbn')
            orvel.run('Read/dbn')
            notes.append('.dbn, 10^7 samples: numpy.fromfile %s' % same_samples(
                '.dbn', orvel.output('Read/dbn'), in_order_stats(np.fromfile(dbn, dtype='<f8', offset=12)), 65536))
            rows.append(('.dbn 10^7 samples, numpy.fromfile',) + side_by_side(
                orvel, 'Read/dbn', lambda: np.fromfile(dbn, dtype='<f8', offset=12), rounds))

            # The C library's sin, as the program's: numpy's own may differ in the last bit.
            v = np.array([math.sin(i * 0.001) for i in range(VALUES)]) * 1000
            t = np.arange(VALUES) / 1000.0
            peers = {'sfs': lambda: np.savetxt(path('numpy.sfs'), v, fmt='%.15g', newline='\r\n'),
                     'asc': lambda: np.savetxt(path('numpy.asc'), np.column_stack((t, v)), fmt='%.15g',
                                               delimiter='\t', newline='\r\n')}
            # .sfs opens with three header lines (count, rate, a blank) before the values.
            loads = {'sfs': lambda: np.loadtxt(path('values.sfs'), skiprows=3),
                     'asc': lambda: np.loadtxt(path('values.asc'))}
            for kind in ('sfs', 'asc'):
                orvel.setup('Write/' + kind)
                orvel.run('Write/' + kind)
                peers[kind]()
                ours_text = loads[kind]()
                theirs_text = np.loadtxt(path('numpy.' + kind), skiprows=0)
                # Each number within one unit of the 15th significant digit of numpy's, which rounds
                # correctly (and half a unit more for the numbers' own binary rounding).
                with np.errstate(divide='ignore'):
                    unit = 10.0 ** (np.floor(np.log10(np.abs(theirs_text))) - 14)
                worst = agree('.%s written' % kind, ours_text, theirs_text, 1.5 * np.where(theirs_text == 0, 0, unit))
                same = np.mean(ours_text == theirs_text)
                notes.append('.%s written: %d numbers within one unit of the 15th digit of numpy\'s (%.4f %% equal; '
                             'largest difference %.3g)' % (kind, ours_text.size, 100 * same, worst))
                rows.append(('10^6 values, write .%s, savetxt' % kind,) + side_by_side(
                    orvel, 'Write/' + kind, peers[kind], rounds))
                orvel.setup('Load/' + kind)
                orvel.run('Load/' + kind)
                parsed = loads[kind]()
                values = parsed[:, 1] if parsed.ndim == 2 else parsed
                agree('.%s parsed' % kind, orvel.output('Load/' + kind), in_order_stats(values), 0.0)
                notes.append('.%s parsed: the values equal numpy.loadtxt\'s' % kind)
                rows.append(('10^6 values, open .%s, loadtxt' % kind,) + side_by_side(
                    orvel, 'Load/' + kind, loads[kind], rounds))

            for case in ('Write/wav', 'Sndfile/write'):
                orvel.setup(case)
                orvel.run(case)
            rate_o, ours = wavfile.read(path('written.wav'))
            rate_p, theirs = wavfile.read(path('sndfile.wav'))
            if rate_o != rate_p or not np.array_equal(ours, theirs):
                raise SystemExit('WAV written: Orvel\'s samples differ from libsndfile\'s')
            notes.append('WAV written: %d frames equal libsndfile\'s' % len(ours))
            rows.append(('WAV written, 10 min stereo, libsndfile',) + served_pair(orvel, 'Write/wav', 'Sndfile/write',
                                                                                   rounds))
            close = orvel.info('Write/wav')
            for records in (10000, 100000):
                name = 'Short/%d' % records
                orvel.setup(name)
                warm_up(lambda: orvel.run(name)[0])
                alone.append(('%d short records, us a record' % records,
                              [orvel.run(name)[0] * 1e6 / records for _ in range(rounds)]))
        alone.append(('sox starting alone, ms', sox_starting_ms(rounds)))
    print_report(core, rounds, notes, '', 'peer', rows)
    for title, values in alone:
        print('%-36s %9.3f [%7.3f, %7.3f]' % ((title,) + quartiles(values)))
    print('%-36s %9.3f [%7.3f, %7.3f] (processor time %.3f ms)' % (
        "WAV written: the close's syncs, ms", close['close_ms'], close['close_q1_ms'], close['close_q3_ms'],
        close['close_processor_ms']))


if __name__ == '__main__':
    main()
