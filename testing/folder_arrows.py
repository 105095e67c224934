#!/usr/bin/python3
"""Fails when a subfolder of a library includes a subfolder it may not use.

    folder_arrows.py <library folder> <order>

<order> lists the subfolders by level, levels parted by ';' and the folders of
one level by ',' (for example "core;analyzers,files;audio"): a subfolder may
include headers of the levels before its own only, never of its own level or
of a later one. The library's root (its unit headers and its start-up) may
include every subfolder, and no subfolder may include the root's headers. The
tests and the test support are left out. Prints every include that breaks
the order, with its file.

An include is found where the compiler finds it: a quoted name beside the
including file first ("X.h", "../core/X.h"), then from the folder that holds
the library (the project's include folder), where an angle-bracket name is
looked up too (<signal/core/X.h>).
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)
SUPPORT = ('tests', 'testing')


def included_file(including, quote, name, include_root):
    """The path the compiler opens for the include."""
    if quote == '"':
        beside = os.path.normpath(os.path.join(os.path.dirname(including), name))
        if os.path.exists(beside):
            return beside
    return os.path.normpath(os.path.join(include_root, name))


def main(folder, order):
    folder = os.path.abspath(folder)
    include_root = os.path.dirname(folder)
    name = os.path.basename(folder)
    level = {}
    for rank, names in enumerate(order.split(';')):
        for sub in names.split(','):
            level[sub.strip()] = rank
    wrong = []
    for directory, subdirs, names in os.walk(folder):
        subdirs[:] = sorted(d for d in subdirs if d not in SUPPORT)
        rel = os.path.relpath(directory, folder)
        here = rel.split(os.sep)[0]
        if here != '.' and here not in level:
            wrong.append(f'{name}/{rel}: a subfolder the order does not name')
            continue
        for file_name in sorted(names):
            if not file_name.endswith(('.h', '.cpp')):
                continue
            path = os.path.join(directory, file_name)
            with open(path, encoding='utf-8') as f:
                includes = INCLUDE.findall(f.read())
            for quote, inc in includes:
                target_path = os.path.relpath(included_file(path, quote, inc, include_root), folder)
                parts = target_path.split(os.sep)
                if parts[0] == os.pardir or parts[0] in SUPPORT:
                    continue
                target = parts[0] if len(parts) > 1 else '.'
                if here == '.' or target == here:
                    continue
                if target == '.' or target not in level or level[target] >= level[here]:
                    wrong.append(f'{os.path.relpath(path, include_root)} includes {inc}')
    for line in wrong:
        print(line)
    return 1 if wrong else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1], sys.argv[2]))
