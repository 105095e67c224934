#!/usr/bin/python3
"""The folder checker over a small library in a temporary folder: each case
writes one file with one include beside the headers it may name and states
what the checker must print for it."""
import contextlib
import importlib.util
import io
import os
import tempfile
import unittest

_SPEC = importlib.util.spec_from_file_location(
    'folder_arrows', os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, 'folder_arrows.py'))
folder_arrows = importlib.util.module_from_spec(_SPEC)
_SPEC.loader.exec_module(folder_arrows)
ORDER = 'core;audio,files;top'
HEADERS = ('lib/core/Core.h', 'lib/audio/Audio.h', 'lib/files/Files.h', 'lib/top/Top.h', 'lib/Lib.h',
           'lib/testing/Support.h', 'other/Other.h')

# (file, its text, what the checker prints)
CASES = [
    ('lib/files/A.cpp', '#include "lib/core/Core.h"\n', []),
    ('lib/core/A.cpp', '#include "lib/audio/Audio.h"\n', ['lib/core/A.cpp includes lib/audio/Audio.h']),
    ('lib/core/A.cpp', '#include "../audio/Audio.h"\n', ['lib/core/A.cpp includes ../audio/Audio.h']),
    ('lib/audio/A.cpp', '#include "../core/Core.h"\n', []),
    ('lib/core/A.h', '#include <lib/audio/Audio.h>\n', ['lib/core/A.h includes lib/audio/Audio.h']),
    ('lib/core/A.h', '#include <lib/core/Core.h>\n#include <vector>\n', []),
    ('lib/audio/A.cpp', '#include "../files/Files.h"\n', ['lib/audio/A.cpp includes ../files/Files.h']),
    ('lib/audio/A.cpp', '#include "Audio.h"\n', []),
    ('lib/audio/A.cpp', '#include "lib/Lib.h"\n', ['lib/audio/A.cpp includes lib/Lib.h']),
    ('lib/audio/A.cpp', '#include "../Lib.h"\n', ['lib/audio/A.cpp includes ../Lib.h']),
    ('lib/Lib.cpp', '#include "top/Top.h"\n#include "lib/audio/Audio.h"\n', []),
    ('lib/core/A.cpp', '#include "lib/testing/Support.h"\n#include "../testing/Support.h"\n', []),
    ('lib/tests/ATest.cpp', '#include "lib/top/Top.h"\n', []),
    ('lib/core/A.cpp', '#include "other/Other.h"\n#include "../../other/Other.h"\n', []),
    ('lib/core/A.cpp', '  #  include "lib/top/Top.h"\n', ['lib/core/A.cpp includes lib/top/Top.h']),
    ('lib/core/A.cpp', '// Not "#include "lib/top/Top.h"": a comment.\n', []),
    ('lib/extra/A.cpp', '#include "lib/core/Core.h"\n', ['lib/extra: a subfolder the order does not name']),
]


class FolderArrowsTest(unittest.TestCase):
    def test_prints_each_include_against_the_order(self):
        for file_name, text, expected in CASES:
            with self.subTest(file=file_name, text=text), tempfile.TemporaryDirectory() as root:
                for name in HEADERS + (file_name,):
                    path = os.path.join(root, name)
                    os.makedirs(os.path.dirname(path), exist_ok=True)
                    with open(path, 'w', encoding='utf-8') as f:
                        f.write(text if name == file_name else '#pragma once\n')
                printed = io.StringIO()
                with contextlib.redirect_stdout(printed):
                    status = folder_arrows.main(os.path.join(root, 'lib'), ORDER)
                self.assertEqual(printed.getvalue().splitlines(), expected)
                self.assertEqual(status, 1 if expected else 0)


if __name__ == '__main__':
    unittest.main()
