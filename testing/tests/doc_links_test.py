#!/usr/bin/python3
"""The docs checker over a small tree in a temporary folder: each case writes
one line into the README beside a docs page, a script and a build folder, and
states what the checker must print for it."""
import contextlib
import importlib.util
import io
import os
import tempfile
import unittest

_SPEC = importlib.util.spec_from_file_location(
    'doc_links', os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, 'doc_links.py'))
doc_links = importlib.util.module_from_spec(_SPEC)
_SPEC.loader.exec_module(doc_links)

SCRIPT = '''#!/bin/sh
if [ "$1" = --help ]; then echo "  tool [--fast]   ORVEL_LEVEL=<n>"; exit 0; fi
exit 1
'''

# (the README's text, what the checker prints)
CASES = [
    ('[guide](docs/GUIDE.md)\n', []),
    ('[guide](docs/GUIDE.md#first-steps)\n', []),
    ('[guide](docs/GUIDE.md#its-own-end)\n', []),
    ('[gone](docs/GONE.md)\n', ['README.md:1: docs/GONE.md: no such file']),
    ('[guide](docs/GUIDE.md#nowhere)\n', ['README.md:1: docs/GUIDE.md#nowhere: no heading #nowhere in docs/GUIDE.md']),
    ('![picture](docs/images/none.png)\n', ['README.md:1: docs/images/none.png: no such file']),
    ('[site](https://example.invalid/x)\n', []),
    ('Run `scripts/tool` first.\n', []),
    ('Run `scripts/gone` first.\n', ['README.md:1: scripts/gone: no such script']),
    ('The program is `build/app/prog`, its folder `build/app/`.\n', []),
    ('The benchmark `build/bench/speed_bench` is built with the benchmarks.\n', []),
    ('`build/bench/slow_bench`\n', ['README.md:1: build/bench/slow_bench: the build makes no such file']),
    ('Pictures in `build/<folder>/tests/*.png`, packages `build/orvel_<version>.deb`.\n', []),
    ('`build/nowhere/<x>.png`\n', ['README.md:1: build/nowhere/<x>.png: no folder nowhere in the build or the sources']),
    ('Text\n\n    scripts/tool --fast\n', []),
    ('Text\n\n    ORVEL_LEVEL=2 scripts/tool\n', []),
    ('Text\n\n    scripts/tool --slow\n', ['README.md:3: scripts/tool --help does not name --slow']),
    ('Text\n\n    ORVEL_DEPTH=2 scripts/tool\n', ['README.md:3: scripts/tool --help does not name ORVEL_DEPTH']),
    ('Text\n\n    sudo scripts/gone\n', ['README.md:3: scripts/gone: no such script']),
    ('```\nscripts/broken\n```\n', ['README.md:2: scripts/broken --help ended with status 1']),
    ('Text\n\n    sudo apt-get install ./build/orvel_*.deb\n', []),
    ('line\n' * 150, []),
    ('line\n' * 151, ['README.md: 151 lines, more than 150: the depth goes into docs/']),
]


class DocLinks(unittest.TestCase):
    def test_each_case(self):
        for text, expected in CASES:
            with self.subTest(text=text), tempfile.TemporaryDirectory() as root:
                build = os.path.join(root, 'build')
                for folder in ('docs', 'scripts', 'app', 'bench', os.path.join('build', 'app')):
                    os.makedirs(os.path.join(root, folder))
                with open(os.path.join(root, 'docs', 'GUIDE.md'), 'w') as f:
                    f.write('# Guide\n\n## First steps\n\n## Its own end\n')
                with open(os.path.join(root, 'bench', 'speed.cmake'), 'w') as f:
                    f.write('add_executable(speed_bench speed.cpp)\n')
                open(os.path.join(build, 'app', 'prog'), 'w').close()
                for name, body in (('tool', SCRIPT), ('broken', '#!/bin/sh\nexit 1\n')):
                    path = os.path.join(root, 'scripts', name)
                    with open(path, 'w') as f:
                        f.write(body)
                    os.chmod(path, 0o755)
                with open(os.path.join(root, 'README.md'), 'w') as f:
                    f.write(text)
                out = io.StringIO()
                with contextlib.redirect_stdout(out):
                    status = doc_links.main(root, build)
                self.assertEqual(out.getvalue().splitlines(), expected)
                self.assertEqual(status, 1 if expected else 0)


if __name__ == '__main__':
    unittest.main()
