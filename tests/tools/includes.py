#!/usr/bin/env python3
"""The engine's include graph: its circles, and the includes that point up a floor.

    includes.py [SRC]      (SRC: the engine's sources, src/ beside tests/ when not given)

A unit is a header with its source (board/params.h and board/params.cpp), named by its path without the
extension; a header alone or a source alone is a unit too. Every `#include "..."` line of a unit's files
is an edge to the unit it names. The folders are floors, lowest first (FLOORS); an include from a unit to
a unit of a higher floor is an upward include. It prints every circle (strongly connected component of
more than one unit) and every upward include, and fails when a circle holds more than MAX_CIRCLE units.
"""
import os
import re
import sys

FLOORS = ['board', 'movegen', 'eval', 'search', 'knowledge', 'control', 'tools']
MAX_CIRCLE = 3
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def read_graph(src):
    """Each unit with the set of units it includes."""
    graph = {}
    for folder, _, files in os.walk(src):
        for name in files:
            stem, extension = os.path.splitext(name)
            if extension not in ('.h', '.cpp'):
                continue
            unit = os.path.relpath(os.path.join(folder, stem), src).replace(os.sep, '/')
            targets = graph.setdefault(unit, set())
            with open(os.path.join(folder, name), encoding='utf-8') as text:
                for line in text:
                    match = INCLUDE.match(line)
                    if match:
                        targets.add(os.path.splitext(match.group(1))[0])
    # Only the engine's own units count; an include the engine does not hold is no edge.
    for unit, targets in graph.items():
        targets.intersection_update(set(graph) - {unit})
    return graph


def components(graph):
    """The strongly connected components (Tarjan), each a sorted list of units."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(unit):
        index[unit] = low[unit] = len(index)
        stack.append(unit)
        on_stack.add(unit)
        for target in sorted(graph[unit]):
            if target not in index:
                visit(target)
                low[unit] = min(low[unit], low[target])
            elif target in on_stack:
                low[unit] = min(low[unit], index[target])
        if low[unit] == index[unit]:
            component = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.append(member)
                if member == unit:
                    break
            found.append(sorted(component))

    for unit in sorted(graph):
        if unit not in index:
            visit(unit)
    return found


def floor(unit):
    folder = unit.split('/')[0]
    return FLOORS.index(folder) if folder in FLOORS else len(FLOORS)


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'src')
    graph = read_graph(src)
    circles = sorted((c for c in components(graph) if len(c) > 1), key=len, reverse=True)
    print(f'{len(graph)} units, {len(circles)} circles')
    for circle in circles:
        print(f'circle of {len(circle)}: ' + ' '.join(circle))
    for unit in sorted(graph):
        for target in sorted(graph[unit]):
            if floor(target) > floor(unit):
                print(f'upward: {unit} -> {target}')
    too_big = [c for c in circles if len(c) > MAX_CIRCLE]
    if too_big:
        print(f'FAILED: {len(too_big)} circles of more than {MAX_CIRCLE} units')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
