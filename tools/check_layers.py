#!/usr/bin/env python3
"""Holds every grouped library to its layering: a file in group N of a library includes
headers of groups 0..N of that library, never of a group after it.

A library's groups, lowest first, are the GROUPS of its efir_library() call in its
CMakeLists.txt. Prints each include that runs upwards and exits 1 if there is one.

    python3 tools/check_layers.py [repository root]
"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
call = re.compile(r'efir_library\(\s*\S+\s+GROUPS\s+([\w\s]+?)\s+DEPS', re.S)
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)

faults = 0
for lists in sorted(root.glob('**/CMakeLists.txt')):
    found = call.search(lists.read_text(encoding='utf-8'))
    if not found:
        continue
    library = lists.parent.relative_to(root).as_posix()
    rank = {group: n for n, group in enumerate(found.group(1).split())}
    for group, n in rank.items():
        for source in sorted((lists.parent / group).glob('*.[ch]*')):
            for target in include.findall(source.read_text(encoding='utf-8', errors='replace')):
                parts = target.split('/')
                if target.startswith(library + '/') and parts[-2] in rank and rank[parts[-2]] > n:
                    print(f'{source.relative_to(root)}: includes {target}, a higher group')
                    faults += 1
sys.exit(1 if faults else 0)
