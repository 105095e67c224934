#!/usr/bin/python3
"""The matrix grid series against matplotlib's imshow on the same 2000 x 2000 matrix, in turns on
one pinned core.

Orvel's side runs in analysis_charts_bench --serve (the case MtxGrid2000: a pass of an 800 x 600
chart whose grid series shows the whole matrix; see bench/analysis_charts_bench.cpp), matplotlib
in this process: the canvas draw of an 800 x 600 figure (Agg) holding one imshow of the same
matrix (the same generator) with interpolation 'nearest', which, like the grid series, takes one
cell per pixel without smoothing, its axes placed on the very pixels where Orvel's chart puts the
cells, coloured by the same scale (the series' white-to-navy gradient from the smallest to the
largest value). Both sides draw an unchanged figure again, so each pass maps every cell to its
colour and scales the picture down to the axes. The sides alternate round by round.

Before timing, the pictures are checked: the cells' pixels of both, read back into the scale's
position (0 white .. 1 navy, from the red channel), must have the same distribution, each of
the 1st .. 99th percentiles within 0.02 of the other side's: both sample the same matrix on
almost the same pixels, while another scale or extent moves them by far more.

Usage: /usr/bin/python3 bench/mtx_grid_vs_matplotlib.py [program] [rounds] [core]
The default program is build/bench/analysis_charts_bench under the repository; the default core
the last one this process may use.
"""
import numpy as np
import matplotlib

matplotlib.use('Agg')
import matplotlib.pyplot as plt  # noqa: E402 (after the backend is chosen)
from matplotlib.colors import LinearSegmentedColormap  # noqa: E402

from side_by_side import Served, agree, command_line, print_report, side_by_side  # noqa: E402

N = 2000


def matrix():
    # s := (1103515245 s + 12345) mod 2^31 from s = 1, value sin(0.001 i) + s / 2^30 - 1.
    n = N * N
    s = np.empty(n, dtype=np.uint64)
    v = 1
    a, c, m = 1103515245, 12345, 2 ** 31
    # The recurrence in blocks: s_{i+k} = A_k s_i + C_k (mod m).
    block = 4096
    ak = np.empty(block, dtype=object)
    ck = np.empty(block, dtype=object)
    A, C = 1, 0
    for k in range(block):
        A, C = (a * A) % m, (a * C + c) % m
        ak[k], ck[k] = A, C
    ak = ak.astype(np.uint64)
    ck = ck.astype(np.uint64)
    for start in range(0, n, block):
        count = min(block, n - start)
        s[start:start + count] = (ak[:count] * np.uint64(v) + ck[:count]) % np.uint64(m)
        v = int(s[start + count - 1])
    x = np.sin(0.001 * np.arange(n)) + s.astype(np.float64) / 2 ** 30 - 1
    return x.reshape(N, N)


def rgb(color):
    """A chart colour (0x00BBGGRR) as matplotlib's (r, g, b) in 0 .. 1."""
    color = int(color)
    return (color & 0xFF) / 255, ((color >> 8) & 0xFF) / 255, ((color >> 16) & 0xFF) / 255


def scale_position(red):
    """Where on the white (red 255) to navy (red 0) scale a pixel of that red lies."""
    return 1 - np.asarray(red, dtype=np.float64) / 255


def main():
    program, rounds, core = command_line('analysis_charts_bench', 15)
    m = matrix()
    with Served(program) as orvel:
        orvel.setup('MtxGrid2000')
        orvel.run('MtxGrid2000')
        out = orvel.output('MtxGrid2000')
        k = int(out[0])
        values, colors = out[1:1 + k], out[1 + k:1 + 2 * k]
        left, top, right, bottom = (int(v) for v in out[1 + 2 * k:5 + 2 * k])
        ours = out[5 + 2 * k:].astype(np.int64)
        fig = plt.figure(figsize=(8, 6), dpi=100)
        ax = fig.add_axes([left / 800, 1 - bottom / 600, (right - left) / 800, (bottom - top) / 600])
        scale = LinearSegmentedColormap.from_list('grid', [rgb(colors[0]), rgb(colors[-1])])
        ax.imshow(m, aspect='auto', origin='lower', interpolation='nearest', cmap=scale, vmin=values[0],
                  vmax=values[-1])
        fig.canvas.draw()
        if fig.canvas.get_width_height() != (800, 600):
            raise SystemExit('matplotlib drew %r pixels' % (fig.canvas.get_width_height(),))
        theirs = np.asarray(fig.canvas.buffer_rgba())[top:bottom, left:right, 0]
        q = np.arange(1, 100)
        worst = agree('the cells\' pixels, percentiles of the scale', np.percentile(scale_position(ours & 0xFF), q),
                      np.percentile(scale_position(theirs), q), 0.02)
        mine, peer = side_by_side(orvel, 'MtxGrid2000', fig.canvas.draw, rounds)
        plt.close(fig)
    note = '%d x %d pixels of cells on both sides, percentiles of the scale within %.3g' % (right - left, bottom - top,
                                                                                          worst)
    print_report(core, rounds, [note], '2000 x 2000 into 800 x 600', 'matplotlib', [('imshow, nearest', mine, peer)])


if __name__ == '__main__':
    main()
