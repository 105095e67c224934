#!/usr/bin/python3
"""Fails when test code starts a process other than through RunChild.

    child_starts.py <source root>

A process a test starts with the environment as it stands takes the test
runner's settings: under sharding, a run of a test program is handed the
runner's shard and may run none of its tests, and report files are written
twice (testing/ChildProcess.h). So every C++ source of a tests or testing
folder starts its children through orvel::testing::RunChild, and
testing/ChildProcess.cpp alone calls the system to do it. Prints every other
call that starts a process, with its file and line. Build folders (those with
a CMakeCache.txt) are passed over.
"""
import os
import re
import sys

STARTS = re.compile(r'(?<![\w.])(?:std::)?(?:system|popen|fork|vfork|execl|execlp|execle|execv|execvp|execvpe|'
                    r'posix_spawnp?)\s*\(|\bQProcess\b')
TEST_FOLDERS = ('tests', 'testing')
ALLOWED = os.path.join('testing', 'ChildProcess.cpp')


def code_of(line):
    """The line without a // comment (a // inside a string is rare enough in tests to keep it simple)."""
    return line.split('//', 1)[0]


def main(root):
    root = os.path.abspath(root)
    wrong = []
    for directory, subdirs, names in os.walk(root):
        subdirs[:] = sorted(d for d in subdirs if not d.startswith('.')
                            and not os.path.exists(os.path.join(directory, d, 'CMakeCache.txt')))
        rel = os.path.relpath(directory, root)
        if not any(part in TEST_FOLDERS for part in rel.split(os.sep)):
            continue
        for file_name in sorted(names):
            if not file_name.endswith(('.h', '.cpp')):
                continue
            path = os.path.join(rel, file_name)
            if path == ALLOWED:
                continue
            with open(os.path.join(root, path), encoding='utf-8') as f:
                for number, line in enumerate(f, 1):
                    if STARTS.search(code_of(line)):
                        wrong.append(f'{path}:{number}: {line.strip()}')
    for line in wrong:
        print(line)
    if wrong:
        print(f'{len(wrong)} process starts not through orvel::testing::RunChild (testing/ChildProcess.h)')
    return 1 if wrong else 0


if __name__ == '__main__':
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1]))
