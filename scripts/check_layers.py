#!/usr/bin/env python3
"""Checks that the layers of the code run one way.

Reads a description of the build (the layers from the ground up, each folder's targets
and what each target links; the build writes it at configure time) and the sources of
each folder, and reports:
  - a cycle among the targets' links;
  - a target linking a target of a higher layer;
  - a source including a header of a folder none of whose targets its own links reach.

Usage: check_layers.py <description.json> <source root>
Exits 0 when the tree is clean, 1 with one line per fault otherwise.
"""
import json
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
SOURCES = ('.h', '.hpp', '.cpp', '.cc', '.inl')


def layer_of(folder, layers):
    best, best_len = None, -1
    for index, prefixes in enumerate(layers):
        for p in prefixes:
            if (folder == p or folder.startswith(p + '/')) and len(p) > best_len:
                best, best_len = index, len(p)
    return best


def owner_of(path, folders):
    """The folder with targets that holds path: the longest folder prefix."""
    best = None
    for f in folders:
        if path.startswith(f + '/') and (best is None or len(f) > len(best)):
            best = f
    return best


def find_cycle(graph):
    state, stack = {}, []

    def visit(node):
        state[node] = 1
        stack.append(node)
        for nxt in graph.get(node, ()):
            if state.get(nxt) == 1:
                return stack[stack.index(nxt):] + [nxt]
            if state.get(nxt) is None:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = 2
        return None

    for node in sorted(graph):
        if state.get(node) is None:
            found = visit(node)
            if found:
                return found
    return None


def closure(start, graph):
    seen, todo = set(), list(start)
    while todo:
        node = todo.pop()
        for nxt in graph.get(node, ()):
            if nxt not in seen:
                seen.add(nxt)
                todo.append(nxt)
    return seen


def sources_of(root, folder, folders):
    """Source files of a folder and of its subfolders that have no targets of their own."""
    base = os.path.join(root, folder)
    for dirpath, dirnames, filenames in os.walk(base):
        rel = os.path.relpath(dirpath, root).replace(os.sep, '/')
        if rel != folder and rel in folders:
            dirnames[:] = []
            continue
        dirnames.sort()
        for name in sorted(filenames):
            if name.endswith(SOURCES):
                yield os.path.join(dirpath, name), rel + '/' + name


def check(description, root):
    layers = description['layers']
    folders = description['folders']  # folder -> {target: [links]}
    allowed = {tuple(pair) for pair in description.get('allowed', [])}
    faults = []

    target_folder = {t: f for f, targets in folders.items() for t in targets}
    graph = {t: [d for d in links if d in target_folder]
             for targets in folders.values() for t, links in targets.items()}

    for folder in sorted(folders):
        if layer_of(folder, layers) is None:
            faults.append(f'{folder}: in no layer (add it to the layer list)')

    cycle = find_cycle(graph)
    if cycle:
        faults.append('link cycle: ' + ' -> '.join(cycle))

    for target in sorted(graph):
        mine = layer_of(target_folder[target], layers)
        for dep in graph[target]:
            theirs = layer_of(target_folder[dep], layers)
            if mine is None or theirs is None or (target, dep) in allowed:
                continue
            if theirs > mine:
                faults.append(f'{target} ({target_folder[target]}) links {dep} '
                              f'({target_folder[dep]}), a higher layer')

    includes = 0
    for folder in sorted(folders):
        reach = closure(folders[folder].keys(), graph) | set(folders[folder].keys())
        for path, rel in sources_of(root, folder, folders):
            with open(path, encoding='utf-8', errors='replace') as f:
                text = f.read()
            for line_no, inc in ((text.count('\n', 0, m.start()) + 1, m.group(1))
                                 for m in INCLUDE.finditer(text)):
                other = owner_of(inc, folders)
                if other is None or other == folder:
                    continue
                includes += 1
                if not reach & set(folders[other].keys()):
                    faults.append(f'{rel}:{line_no}: includes "{inc}" of {other}, '
                                  f'whose targets {", ".join(sorted(folders[other]))} '
                                  f'{folder} does not link')
    return faults, len(graph), includes


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[-2], file=sys.stderr)
        return 2
    with open(argv[1], encoding='utf-8') as f:
        description = json.load(f)
    faults, targets, includes = check(description, argv[2])
    for fault in faults:
        print(fault)
    if faults:
        print(f'layering: {len(faults)} fault(s)')
        return 1
    print(f'layering: {targets} targets and {includes} includes across folders, all one way')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
