#!/usr/bin/python3
"""Playback and recording through ALSA's file device against sox making and reading the same
sound, in turns on one pinned core.

Orvel's side runs in signal_audio_bench --serve (see bench/signal_audio_bench.cpp), sox as a
command started from this process, the sides alternating round by round:
  10 min of a 440 Hz sine of amplitude 20000, mono 16-bit at 44.1 kHz, played from a generator
      sox -n -r 44100 -c 1 -b 16 -e signed -t raw /dev/null synth 600 sine 440 vol 20000/32768
  10 min of stereo 16-bit sound recorded from a raw file into a pipeline consumer
      sox -t raw -r 44100 -c 2 -b 16 -e signed in.raw -t raw /dev/null
Before timing, a second program, whose device writes what passes through it into a file, checks
the outputs: the samples played lie within one unit of round(20000 sin(2 pi 440 n / 44100)) and
within 64 units of sox's (sox's synthesis is not that sine rounded: it strays by some 40 units),
as many as sox's to within a block; the samples recorded are the whole raw file's, in order, and
the recorder read no more than one buffer beyond those it handed on. (Only mono is played.) sox's
figures include starting the program: "sox starting alone" is printed beside them.

Usage: /usr/bin/python3 bench/signal_audio_vs_sox.py [program] [rounds] [core]
The default program is build/bench/signal_audio_bench under the repository; the default core the
last one this process may use.
"""
import os
import tempfile

import numpy as np

from side_by_side import Served, agree, command_line, print_report, quartiles, side_by_side, sox, sox_starting_ms

BLOCK = 4096
VOLUME = str(20000 / 32768)


def synth(output):
    sox('-n', '-r', '44100', '-c', '1', '-b', '16', '-e', 'signed', '-t', 'raw', output, 'synth', '600', 'sine',
        '440', 'vol', VOLUME)


def check(program, folder, notes):
    played = os.path.join(folder, 'through.raw')
    with Served(program, env={'ORVEL_BENCH_DIR': folder, 'ORVEL_BENCH_PLAYED': played}) as orvel:
        orvel.setup('Play')
        orvel.run('Play')
        ours = np.fromfile(played, dtype='<i2').astype(np.float64)
        n = np.arange(len(ours))
        worst = agree('played, against the rounded sine', ours, np.round(20000 * np.sin(2 * np.pi * 440 * n / 44100)),
                      1.0)
        synth(os.path.join(folder, 'sox.raw'))
        theirs = np.fromfile(os.path.join(folder, 'sox.raw'), dtype='<i2').astype(np.float64)
        if not 0 <= len(theirs) - len(ours) < BLOCK:
            raise SystemExit('played: Orvel %d samples, sox %d' % (len(ours), len(theirs)))
        worst_sox = agree('played, against sox', ours, theirs[:len(ours)], 64.0)
        notes.append('played: %d samples within %g of the rounded sine and %g of sox\'s' % (len(ours), worst,
                                                                                          worst_sox))
        orvel.setup('Record')
        orvel.run('Record')
        handed = orvel.info('Record')['samples']
        recorded = np.fromfile(played, dtype='<i2')
        source = np.fromfile(os.path.join(folder, 'in.raw'), dtype='<i2')
        m = min(len(recorded), len(source))
        if (not np.array_equal(recorded[:m], source[:m]) or not 0 <= len(recorded) - handed <= 2 * BLOCK
                or m < len(source)):
            raise SystemExit('recorded: %d samples through the device (%d of them the file\'s), %d handed on' % (
                len(recorded), m, handed))
        notes.append('recorded: the file\'s samples in order, %d handed on' % handed)


def main():
    program, rounds, core = command_line('signal_audio_bench', 9)
    rows, notes = [], []
    with tempfile.TemporaryDirectory() as folder:
        check(program, folder, notes)
        raw = os.path.join(folder, 'in.raw')
        with Served(program, env={'ORVEL_BENCH_DIR': folder}) as orvel:
            rows.append(('played, 10 min mono 16-bit',) + side_by_side(orvel, 'Play', lambda: synth('/dev/null'),
                                                                        rounds))
            rows.append(('recorded, 10 min stereo 16-bit',) + side_by_side(
                orvel, 'Record', lambda: sox('-t', 'raw', '-r', '44100', '-c', '2', '-b', '16', '-e', 'signed', raw,
                                             '-t', 'raw', '/dev/null'), rounds))
        alone = sox_starting_ms(rounds)
    print_report(core, rounds, notes, '', 'sox', rows)
    print('%-36s %9.3f [%7.3f, %7.3f]' % (('sox starting alone, ms',) + quartiles(alone)))


if __name__ == '__main__':
    main()
