#!/usr/bin/python3
"""Fails when README.md or a page of docs/ names what is not there.

    doc_links.py <source root> <build folder>

Checks that README.md stays a page a newcomer reads in two minutes (at most
150 lines; the depth is in docs/), and, in README.md and every docs/*.md:
- every relative link (`[text](path#anchor)`, pictures too) names a file or
  folder that exists, and its anchor a heading of that page;
- every `scripts/...` path names a script of the tree;
- every `build/...` path names what the build makes: a file or folder of the
  build folder, or, for one this configuration does not build (the
  benchmarks of a build without them), a target that the CMakeLists.txt of
  the matching source folder defines; where a part is a placeholder
  (`<version>`, `*.png`), the folders before it;
- every command in a code block that runs a script is one the script takes:
  its `--help` succeeds and names each option and ORVEL_ variable the command
  gives it.
Prints each fault with its file and line.
"""
import os
import re
import subprocess
import sys

LINK = re.compile(r'!?\[[^\]]*\]\(([^)\s]+)\)')
PATH = re.compile(r'(?<![\w./-])((?:build|scripts)/[^\s`\'"()\[\],;]*)')
HEADING = re.compile(r'^#{1,6}\s+(.*?)\s*$')
TARGET = re.compile(r'\b(?:add_executable|orvel_add_test|orvel_add_bench|orvel_add_benchmark|add_custom_target)\(\s*([\w-]+)')
README_LINES = 150
PLACEHOLDER = re.compile(r'[<*{\[]')


def pages(root):
    found = [os.path.join(root, 'README.md')]
    docs = os.path.join(root, 'docs')
    found += sorted(os.path.join(docs, name) for name in os.listdir(docs) if name.endswith('.md'))
    return found


def slug(heading):
    """The anchor GitHub gives a heading: lower case, punctuation dropped, spaces as hyphens."""
    text = re.sub(r'[`*_]', '', heading.strip().lower())
    text = re.sub(r'[^\w\- ]', '', text)
    return text.replace(' ', '-')


def anchors(page):
    with open(page, encoding='utf-8') as f:
        return {slug(m.group(1)) for m in map(HEADING.match, f) if m}


def defined_targets(folder):
    """The targets the folder's CMakeLists.txt and its .cmake fragments define."""
    names = set()
    if not os.path.isdir(folder):
        return names
    for name in os.listdir(folder):
        if name == 'CMakeLists.txt' or name.endswith('.cmake'):
            with open(os.path.join(folder, name), encoding='utf-8') as f:
                names.update(TARGET.findall(f.read()))
    return names


def build_path_fault(root, build, path):
    rest = path[len('build/'):].rstrip('/.:')
    parts = [p for p in rest.split('/') if p]
    cut = next((i for i, p in enumerate(parts) if PLACEHOLDER.search(p)), None)
    if cut is not None:
        folder = '/'.join(parts[:cut])
        if not folder or os.path.isdir(os.path.join(build, folder)) or os.path.isdir(os.path.join(root, folder)):
            return None
        return f'{path}: no folder {folder} in the build or the sources'
    if os.path.exists(os.path.join(build, rest)):
        return None
    if parts and os.path.isdir(os.path.join(root, rest)):
        return None  # a folder of the build that mirrors a source folder
    if len(parts) >= 2 and parts[-1] in defined_targets(os.path.join(root, *parts[:-1])):
        return None  # a program this configuration does not build
    return f'{path}: the build makes no such file'


def script_command_faults(root, line):
    words = line.split()
    while words and (words[0] == 'sudo' or re.match(r'^[A-Z_][A-Z0-9_]*=', words[0])):
        words.pop(0)
    if not words or not words[0].startswith('scripts/'):
        return []
    script = os.path.join(root, words[0])
    if not os.path.isfile(script):
        return [f'{words[0]}: no such script']
    run = subprocess.run([script, '--help'], capture_output=True, text=True, timeout=60)
    if run.returncode != 0:
        return [f'{words[0]} --help ended with status {run.returncode}']
    faults = []
    for variable in re.findall(r'\b(ORVEL_[A-Z0-9_]+)=', line):
        if variable not in run.stdout:
            faults.append(f'{words[0]} --help does not name {variable}')
    for option in words[1:]:
        if option.startswith('-') and option.split('=')[0] not in run.stdout:
            faults.append(f'{words[0]} --help does not name {option}')
    return faults


def code_lines(lines):
    """The lines of code blocks: fenced, or indented four spaces after a blank line."""
    fenced = False
    indented = False
    previous_blank = True
    for number, line in enumerate(lines, 1):
        if line.startswith('```'):
            fenced = not fenced
            continue
        if fenced:
            yield number, line
            continue
        if line.startswith('    ') and (indented or previous_blank):
            indented = True
            yield number, line.strip()
        elif line.strip():
            indented = False
        previous_blank = not line.strip()


def main(root, build):
    faults = []
    with open(os.path.join(root, 'README.md'), encoding='utf-8') as f:
        length = len(f.read().rstrip('\n').split('\n'))
    if length > README_LINES:
        faults.append(f'README.md: {length} lines, more than {README_LINES}: the depth goes into docs/')
    for page in pages(root):
        name = os.path.relpath(page, root)
        with open(page, encoding='utf-8') as f:
            lines = f.read().split('\n')
        for number, line in enumerate(lines, 1):
            for target in LINK.findall(line):
                if re.match(r'^[a-z]+:', target):
                    continue
                file_part, _, anchor = target.partition('#')
                linked = os.path.normpath(os.path.join(os.path.dirname(page), file_part)) if file_part else page
                if not os.path.exists(linked):
                    faults.append(f'{name}:{number}: {target}: no such file')
                elif anchor and linked.endswith('.md') and anchor not in anchors(linked):
                    faults.append(f'{name}:{number}: {target}: no heading #{anchor} in {os.path.relpath(linked, root)}')
            for path in PATH.findall(line):
                if path.startswith('scripts/'):
                    script = path.rstrip('/.:')[len('scripts/'):].split('/')[0] if path.rstrip('/.:') != 'scripts' else ''
                    if script and not os.path.isfile(os.path.join(root, 'scripts', script)):
                        faults.append(f'{name}:{number}: {path}: no such script')
                else:
                    fault = build_path_fault(root, build, path)
                    if fault:
                        faults.append(f'{name}:{number}: {fault}')
        for number, line in code_lines(lines):
            for fault in script_command_faults(root, line):
                faults.append(f'{name}:{number}: {fault}')
    faults = list(dict.fromkeys(faults))  # a missing script is both a path and a command
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == '__main__':
    if len(sys.argv) != 3:
        print(__doc__.strip().split('\n\n')[1].strip(), file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2]))
