#!/usr/bin/env python3
"""Checks that every #include between folders points down the order of the layers.

The order is stated once, in docs/ARCHITECTURE.md: the first fenced block under the
heading "## The layers" lists the folders from the top down, one level per line (folders
of one level separated by commas, then two spaces and what lives there). A file may
include a file of its own folder or of any folder on a lower level; an include of a
folder on its own level or above, a folder missing from the order and a cycle between
folders are refused, each named with the file and line.

Folders: src/<name> (src/platform/<layer> for each platform layer) and tools/<name>.
Includes are written relative to src/ ("render/softkeybar.h") or, for a file of the
same folder, relative to the including file ("commands.h").

usage: check-layering.py [ROOT]     check the tree at ROOT (default: this script's tree)
       check-layering.py --self-test
"""
import os
import re
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCE_ENDINGS = ('.h', '.hpp', '.cpp', '.cc')
ORDER_FILE = os.path.join('docs', 'ARCHITECTURE.md')
ORDER_HEADING = '## The layers'


def read_order(root):
    """The levels from the top down, each a list of folder names; raises ValueError."""
    path = os.path.join(root, ORDER_FILE)
    try:
        with open(path, encoding='utf-8') as f:
            lines = f.read().splitlines()
    except OSError as e:
        raise ValueError(f'{ORDER_FILE}: cannot be read ({e.strerror})')
    try:
        start = next(i for i, line in enumerate(lines) if line.strip() == ORDER_HEADING)
    except StopIteration:
        raise ValueError(f'{ORDER_FILE}: no heading "{ORDER_HEADING}"')
    levels = []
    inside = False
    for line in lines[start + 1:]:
        if line.startswith('## ') and not inside:
            break
        if line.startswith('```'):
            if inside:
                break
            inside = True
            continue
        if not inside or not line.strip():
            continue
        names = re.split(r'\s{2,}', line.strip(), maxsplit=1)[0]
        levels.append([name.strip() for name in names.split(',') if name.strip()])
    if not levels:
        raise ValueError(f'{ORDER_FILE}: no fenced block of folders under "{ORDER_HEADING}"')
    return levels


def folder_of(path):
    """The folder a repository path belongs to, or None for a file outside every folder."""
    parts = path.split('/')
    if parts[0] == 'src' and len(parts) > 2:
        if parts[1] == 'platform':
            return 'platform/' + parts[2] if len(parts) > 3 else None
        return parts[1]
    if parts[0] == 'tools' and len(parts) > 2:
        return 'tools/' + parts[1]
    return None


def included_folder(root, including, name):
    """The folder of the file that `#include "name"` in `including` reaches, or None when
    it is no file of ours (a generated header)."""
    beside = os.path.normpath(os.path.join(os.path.dirname(including), name))
    if os.path.isfile(os.path.join(root, beside)):
        return folder_of(beside)
    return folder_of('src/' + name)


def source_files(root):
    for top in ('src', 'tools'):
        for directory, subdirs, files in os.walk(os.path.join(root, top)):
            subdirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_ENDINGS):
                    yield os.path.relpath(os.path.join(directory, name), root).replace(os.sep, '/')


def find_cycle(graph):
    """One cycle of the folder graph as a list of folders (first repeated last), or None."""
    state = {}
    stack = []

    def visit(node):
        state[node] = 'open'
        stack.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == 'open':
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = 'done'
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def check(root):
    """The problems of the tree at `root`, one line each, and a summary line."""
    try:
        levels = read_order(root)
    except ValueError as e:
        return [str(e)], ''
    level_of = {}
    problems = []
    for index, names in enumerate(levels):
        for name in names:
            if name in level_of:
                problems.append(f'{ORDER_FILE}: {name} is named twice in the order')
            level_of[name] = index
    edges = {}      # (from folder, to folder) -> first "file:line"
    seen = set()
    for path in source_files(root):
        folder = folder_of(path)
        if folder is None:
            continue
        seen.add(folder)
        if folder not in level_of:
            if (folder, None) not in edges:
                edges[(folder, None)] = path
                problems.append(f'{path}: folder {folder} is not in the order of {ORDER_FILE}')
            continue
        with open(os.path.join(root, path), encoding='utf-8', errors='replace') as f:
            for number, line in enumerate(f, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = included_folder(root, path, match.group(1))
                if target is None or target == folder:
                    continue
                where = f'{path}:{number}'
                edges.setdefault((folder, target), where)
                if target not in level_of:
                    problems.append(f'{where}: includes "{match.group(1)}" of {target}, '
                                    f'a folder not in the order of {ORDER_FILE}')
                elif level_of[target] == level_of[folder]:
                    problems.append(f'{where}: includes "{match.group(1)}": {target} is on the '
                                    f'level of {folder} in {ORDER_FILE}, not below it')
                elif level_of[target] < level_of[folder]:
                    problems.append(f'{where}: includes "{match.group(1)}": {target} is above '
                                    f'{folder} in {ORDER_FILE}')
    for name in sorted(level_of):
        if name not in seen:
            problems.append(f'{ORDER_FILE}: the order names {name}, a folder with no sources')
    graph = {}
    for (source, target) in edges:
        if target is not None:
            graph.setdefault(source, set()).add(target)
    cycle = find_cycle(graph)
    if cycle:
        steps = ', '.join(f'{a} -> {b} at {edges[(a, b)]}' for a, b in zip(cycle, cycle[1:]))
        problems.append(f'cycle between folders: {" -> ".join(cycle)} ({steps})')
    crossing = sum(1 for (_, target) in edges if target is not None)
    summary = (f'layering: {len(seen)} folders on {len(levels)} levels, {crossing} folder-to-folder '
               f'dependencies, every one down the order of {ORDER_FILE}')
    return problems, summary


SELF_TEST_ORDER = """# Architecture

## The layers

```
app, tools/tool      the programs
ui                   widgets
core                 the plain parts
platform/a           a layer
```
"""

# name, files of the fake tree (path -> text), a piece every expected problem holds
# (None when the tree must pass)
SELF_TESTS = [
    ('an include of the same folder and of lower ones passes', {
        'src/app/main.cpp': '#include "app/window.h"\n#include "ui/list.h"\n#include <QString>\n',
        'src/app/window.h': '#include "core/text.h"\n',
        'src/ui/list.h': '#include "core/text.h"\n#include "platform/a/store.h"\n',
        'src/core/text.h': '#include "platform/a/store.h"\n',
        'src/platform/a/store.h': '#include "generated_version.h"\n',
        'tools/tool/main.cpp': '#include "commands.h"\n#include "core/text.h"\n',
        'tools/tool/commands.h': '',
    }, None),
    ('an upward include is refused with its file and line', {
        'src/app/main.cpp': '',
        'src/ui/list.h': '',
        'src/core/text.h': '\n#include "ui/list.h"\n',
        'src/platform/a/store.h': '',
        'tools/tool/main.cpp': '',
    }, ['src/core/text.h:2: includes "ui/list.h": ui is above core']),
    ('an include across one level is refused', {
        'src/app/main.cpp': '',
        'src/ui/list.h': '',
        'src/core/text.h': '',
        'src/platform/a/store.h': '',
        'tools/tool/main.cpp': '#include "app/main.h"\n',
    }, ['tools/tool/main.cpp:1: includes "app/main.h": app is on the level of tools/tool']),
    ('a cycle is refused and drawn', {
        'src/app/main.cpp': '',
        'src/ui/list.h': '#include "core/text.h"\n',
        'src/core/text.h': '#include "ui/list.h"\n',
        'src/platform/a/store.h': '',
        'tools/tool/main.cpp': '',
    }, ['src/core/text.h:1: includes "ui/list.h": ui is above core',
        'cycle between folders: core -> ui -> core']),
    ('a folder missing from the order and an order naming no folder are refused', {
        'src/app/main.cpp': '#include "extra/x.h"\n',
        'src/extra/x.h': '',
        'src/ui/list.h': '',
        'src/core/text.h': '',
        'tools/tool/main.cpp': '',
    }, ['src/app/main.cpp:1: includes "extra/x.h" of extra, a folder not in the order',
        'src/extra/x.h: folder extra is not in the order',
        'the order names platform/a, a folder with no sources']),
]


def self_test():
    failures = 0
    for name, files, expected in SELF_TESTS:
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, 'docs'))
            with open(os.path.join(root, ORDER_FILE), 'w', encoding='utf-8') as f:
                f.write(SELF_TEST_ORDER)
            for path, text in files.items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), 'w', encoding='utf-8') as f:
                    f.write(text)
            problems, _ = check(root)
        if expected is None:
            ok = not problems
        else:
            ok = len(problems) == len(expected) and all(
                any(piece in problem for problem in problems) for piece in expected)
        print(f'{"ok  " if ok else "FAIL"} {name}')
        if not ok:
            failures += 1
            for problem in problems:
                print(f'       {problem}')
    return 1 if failures else 0


def main(argv):
    if argv[1:] == ['--self-test']:
        return self_test()
    if len(argv) > 2 or (len(argv) == 2 and argv[1].startswith('-')):
        print('usage: check-layering.py [ROOT] | --self-test', file=sys.stderr)
        return 2
    root = argv[1] if len(argv) == 2 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
    problems, summary = check(os.path.abspath(root))
    for problem in problems:
        print(problem)
    if problems:
        print(f'layering: {len(problems)} problem(s); the order is stated in {ORDER_FILE}')
        return 1
    print(summary)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
