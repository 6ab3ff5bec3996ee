#!/usr/bin/env python3
"""Counts the include circles between the units of a source folder.

A unit is a header and its source of the same name; unit A reaches unit B when a file of A
includes a file of B with `#include "..."`. Prints each group of units that reach each other
(a strongly connected group of more than one unit) and a total line:

    tools/include_circles.py player
"""
import os
import re
import sys

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
folder = sys.argv[1] if len(sys.argv) > 1 else "player"
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"')

units = {}
for base, _, files in os.walk(os.path.join(root, folder)):
    for name in files:
        if name.endswith((".h", ".cpp")):
            path = os.path.relpath(os.path.join(base, name), root)
            units.setdefault(os.path.splitext(path)[0], []).append(path)

edges = {unit: set() for unit in units}
for unit, paths in units.items():
    for path in paths:
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
            for line in source:
                match = include.match(line)
                if match:
                    target = os.path.splitext(match.group(1))[0]
                    if target in units and target != unit:
                        edges[unit].add(target)

# Tarjan's strongly connected components.
index, low, stack, on_stack, groups = {}, {}, [], set(), []
sys.setrecursionlimit(10000)


def visit(unit):
    index[unit] = low[unit] = len(index)
    stack.append(unit)
    on_stack.add(unit)
    for other in edges[unit]:
        if other not in index:
            visit(other)
            low[unit] = min(low[unit], low[other])
        elif other in on_stack:
            low[unit] = min(low[unit], index[other])
    if low[unit] == index[unit]:
        group = []
        while True:
            other = stack.pop()
            on_stack.discard(other)
            group.append(other)
            if other == unit:
                break
        if len(group) > 1:
            groups.append(sorted(group))


for unit in sorted(units):
    if unit not in index:
        visit(unit)
for group in groups:
    print(f"{len(group)} units: " + " ".join(group))
print(f"circles: {len(groups)}, units in them: {sum(len(g) for g in groups)}")
