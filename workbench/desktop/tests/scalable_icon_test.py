#!/usr/bin/python3
"""The scalable icon (orvel.svg) draws the picture of the rendered ones (orvel.png at each size).

    scalable_icon_test.py <hicolor folder the build wrote> <size>...

At each size, rsvg-convert (librsvg, what desktops render SVG icons with) renders the SVG, and
its pixels are compared with the PNG that Qt's rasterizer drew from the same painting code:
- probes at the middle of each stroke (the axes, the pass band, the falling edge, a stop-band
  ripple) and in the empty field, where both must show ink (or none) of the same colour;
- every pixel that lies two pixels or more from any edge of the PNG's picture (its 5 x 5
  neighbourhood uniform in the PNG), where both renderers cover the pixel wholly or not at all,
  so that a shift, a scale, a thinner or missing stroke, an extra one or another colour shows.
Within a stroke or the empty field the two agree but for rounding: 8-bit channels, each
renderer rounding once from its own premultiplied arithmetic, so 2/255 per channel. The stated
antialiasing margin is the band of two pixels along every edge, which is left to each renderer:
there the pixels' coverage differs by how each flattens curves and offsets a curved stroke (Qt
offsets the stroke of a cubic in the drawing's units and then scales it, so at 512 pixels its
edges along the falling curve lie up to a pixel from librsvg's; a pixel they cross may differ
by its whole coverage).
"""
import os
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image

# The drawing's units across and down (workbench::ProgramIconUnits).
UNITS = 24
# Rounding of two 8-bit renderings; the band along the edges left to antialiasing, in pixels.
ROUNDING = 2
EDGE_BAND = 2
# Points of the picture in its units (workbench/forms/Icons.cpp, PaintGenerator), with whether
# ink lies there: the middles of the axes' 1-unit and the curve's 2-unit strokes, and places no
# stroke comes near.
PROBES = [
    ('vertical axis', 2.5, 12.0, True),
    ('horizontal axis', 12.0, 21.5, True),
    ('pass band', 6.0, 6.0, True),
    ('falling edge', 12.0, 12.5, True),
    ('stop-band ripple', 16.0, 18.0, True),
    ('above the pass band', 6.0, 1.0, False),
    ('right of the falling edge', 18.0, 10.0, False),
    ('under the pass band', 6.0, 14.0, False),
    ('outside the axes', 1.0, 23.0, False),
]


def rgba(path):
    return np.asarray(Image.open(path).convert('RGBA'), dtype=np.int32)


def premultiplied(image):
    alpha = image[..., 3:4]
    return np.concatenate([(image[..., :3] * alpha + 127) // 255, alpha], axis=-1)


def interior(image, reach):
    """Pixels whose (2 reach + 1)^2 neighbourhood holds one colour only."""
    size = image.shape[0]
    padded = np.pad(image, ((reach, reach), (reach, reach), (0, 0)), mode='edge')
    uniform = np.ones(image.shape[:2], dtype=bool)
    for dy in range(2 * reach + 1):
        for dx in range(2 * reach + 1):
            uniform &= (padded[dy:dy + size, dx:dx + size] == image).all(axis=-1)
    return uniform


def compare(size, png, svg):
    """The failures at one size, as texts."""
    failures = []
    if png.shape != (size, size, 4) or svg.shape != png.shape:
        return ['%d: the PNG is %s, the rendered SVG %s' % (size, png.shape, svg.shape)]
    a, b = premultiplied(png), premultiplied(svg)
    scale = size / UNITS
    for name, x, y, ink in PROBES:
        # The pixel the point falls in; the axes' stroke is one unit wide, so a probe is in a
        # stroke's interior only from 3 pixels a unit.
        if ink and scale < 3:
            continue
        col, row = int(x * scale), int(y * scale)
        want_ink = png[row, col, 3] == 255 if ink else png[row, col, 3] == 0
        if not want_ink:
            failures.append('%d: the probe "%s" finds %s in the PNG' % (size, name, png[row, col]))
        difference = np.abs(a[row, col] - b[row, col]).max()
        if difference > ROUNDING:
            failures.append('%d: at "%s" the PNG holds %s, the SVG %s' % (size, name, png[row, col], svg[row, col]))
    inside = interior(png, EDGE_BAND)
    differences = np.abs(a - b).max(axis=-1)
    wrong = inside & (differences > ROUNDING)
    if wrong.any():
        rows, cols = np.nonzero(wrong)
        failures.append('%d: %d pixels away from every edge differ, the first at (%d, %d): PNG %s, SVG %s' %
                        (size, wrong.sum(), cols[0], rows[0], png[rows[0], cols[0]], svg[rows[0], cols[0]]))
    print('%4d px: %d pixels away from every edge, %d edge pixels; largest difference %d inside, %d at an edge' %
          (size, inside.sum(), (~inside).sum(), differences[inside].max(initial=0),
           differences[~inside].max(initial=0)))
    return failures


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    folder, sizes = sys.argv[1], [int(s) for s in sys.argv[2:]]
    svg_file = os.path.join(folder, 'scalable', 'apps', 'orvel.svg')
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        for size in sizes:
            rendered = os.path.join(tmp, '%d.png' % size)
            subprocess.run(['rsvg-convert', '-w', str(size), '-h', str(size), '-o', rendered, svg_file], check=True)
            png = rgba(os.path.join(folder, '%dx%d' % (size, size), 'apps', 'orvel.png'))
            failures += compare(size, png, rgba(rendered))
    for failure in failures:
        print('FAILED: ' + failure, file=sys.stderr)
    if failures:
        raise SystemExit(1)
    print('the scalable icon draws the rendered picture at every size')


if __name__ == '__main__':
    main()
