#!/usr/bin/env python3
"""Refuses an include that reaches up a floor of the application library, and
a circle between its files.

The library is built in floors: the application's start-up (app/) over the
screens (ui/features/, screens/), over the shared view pieces (ui/core/,
providers/, widgets/), over data (data/), over the domain (domain/), over the
helpers (utils/). A file may include its own floor or a lower one.

A source and its header count as one file, and a file leans on another when
it includes the other's header, or when both define members of one class and
it calls a member the other defines. Files that lean on each other, directly
or round a ring, form a circle: none of them can be understood, tested or
moved without the others.

Circles not broken yet are listed, one a line, in a file given with
--known; a listed circle that is gone must leave the list too, so the list
only shrinks.

Usage: include_layers.py <library folder> [--known FILE]
       (exit status 1 on findings)
"""
import os
import re
import sys

SOURCE_SUFFIXES = ('.cpp', '.h')
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
# An out-of-line member definition starts its line: `Type Class::member(`.
MEMBER_DEFINITION = re.compile(r'^(?:[\w:<>,*&]+[ \t*&]+)*(\w+)::(~?\w+)\s*\(', re.MULTILINE)

# Longest prefix first wins; a higher number is a higher floor.
FLOORS = [
    ('app/', 6, 'start-up'),
    ('ui/features/', 5, 'screens'),
    ('screens/', 5, 'screens'),
    ('ui/', 4, 'shared view pieces'),
    ('providers/', 4, 'shared view pieces'),
    ('widgets/', 4, 'shared view pieces'),
    ('data/', 3, 'data'),
    ('domain/', 2, 'domain'),
    ('utils/', 1, 'helpers'),
]


def floor_of(path):
    for prefix, number, name in FLOORS:
        if path.startswith(prefix):
            return number, name
    return None


def unit_of(path):
    """A source and its header are one unit."""
    return os.path.splitext(path)[0]


def read_sources(root):
    """{library-relative file: its text} for the library's own files."""
    files = {}
    for folder, _, names in os.walk(root):
        for name in names:
            if name.endswith(SOURCE_SUFFIXES):
                full = os.path.join(folder, name)
                files[os.path.relpath(full, root).replace(os.sep, '/')] = full
    texts = {}
    for rel, full in files.items():
        with open(full, encoding='utf-8', errors='replace') as f:
            texts[rel] = f.read()
    return texts


def read_includes(texts):
    """{file: [included file]} among the library's own files."""
    graph = {}
    for rel, text in texts.items():
        targets = []
        here = os.path.dirname(rel)
        for included in INCLUDE.findall(text):
            beside = os.path.normpath(os.path.join(here, included)).replace(os.sep, '/')
            if included in texts:
                targets.append(included)
            elif beside in texts:
                targets.append(beside)
        graph[rel] = targets
    return graph


def split_class_calls(texts):
    """{file: [file]}: where the members of one class are defined in several
    sources, each source that calls a member another one defines."""
    defined = {}
    for rel, text in texts.items():
        if rel.endswith('.cpp'):
            for match in MEMBER_DEFINITION.finditer(text):
                defined.setdefault(match.group(1), {}).setdefault(rel, set()).add(match.group(2))
    calls = {}
    for cls, by_file in defined.items():
        if len(by_file) < 2:
            continue
        for rel in by_file:
            body = MEMBER_DEFINITION.sub('', texts[rel])
            for other, members in by_file.items():
                if other == rel:
                    continue
                for member in members - by_file[rel]:
                    if member != cls and not member.startswith('~') and \
                            re.search(r'\b' + re.escape(member) + r'\s*\(', body):
                        calls.setdefault(rel, []).append(other)
                        break
    return calls


def upward_includes(graph):
    found = []
    for source, targets in sorted(graph.items()):
        low = floor_of(source)
        for target in targets:
            high = floor_of(target)
            if low and high and high[0] > low[0]:
                found.append((source, target, low[1], high[1]))
    return found


def circles(*graphs):
    """Strongly connected groups of more than one unit (Tarjan, iterative so
    a deep chain cannot overflow the stack)."""
    units = {}
    for source, targets in (edge for graph in graphs for edge in graph.items()):
        edges = units.setdefault(unit_of(source), set())
        for target in targets:
            if unit_of(target) != unit_of(source):
                edges.add(unit_of(target))
                units.setdefault(unit_of(target), set())
    index, low, on_stack, stack, groups = {}, {}, set(), [], []
    counter = 0
    for start in sorted(units):
        if start in index:
            continue
        work = [(start, iter(sorted(units[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, edges = work[-1]
            advanced = False
            for nxt in edges:
                if nxt not in index:
                    index[nxt] = low[nxt] = counter
                    counter += 1
                    stack.append(nxt)
                    on_stack.add(nxt)
                    work.append((nxt, iter(sorted(units[nxt]))))
                    advanced = True
                    break
                if nxt in on_stack:
                    low[node] = min(low[node], index[nxt])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                group = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    group.append(member)
                    if member == node:
                        break
                if len(group) > 1:
                    groups.append(sorted(group))
    return sorted(groups)


def circle_name(group):
    return ' <-> '.join(group)


def read_known(path):
    with open(path, encoding='utf-8') as f:
        return {line.strip() for line in f if line.strip() and not line.startswith('#')}


def main(argv):
    args = argv[1:]
    known = set()
    if len(args) == 3 and args[1] == '--known':
        known = read_known(args[2])
        args = args[:1]
    if len(args) != 1:
        print('usage: include_layers.py <library folder> [--known FILE]', file=sys.stderr)
        return 2
    texts = read_sources(args[0])
    graph = read_includes(texts)
    up = upward_includes(graph)
    rings = [circle_name(group) for group in circles(graph, split_class_calls(texts))]
    for source, target, low, high in up:
        print(f'{source}: includes {target}, a floor up ({low} reaching into {high}); '
              'move what it needs down, or hand it in from above')
    new = [ring for ring in rings if ring not in known]
    for ring in new:
        print('circle: ' + ring + '; move the piece they share down or into a file of its own')
    gone = sorted(known - set(rings))
    for ring in gone:
        print('circle broken, take it off the list of known ones: ' + ring)
    return 1 if up or new or gone else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
