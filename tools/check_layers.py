#!/usr/bin/env python3
"""Holds every library to its layering, reading only the CMakeLists.txt files and the includes:

- a library includes only itself and the libraries its DEPS name, directly or through their
  own DEPS (the efir_library() call in the library folder's CMakeLists.txt);
- a library's tests include what the DEPS of their efir_tests() call reach, and the shared
  test support (tests/support/, which every test executable links); no library file includes
  a test's header;
- a file in group N of a grouped library includes headers of groups 0..N of that library,
  never of a group after it (the GROUPS of its efir_library() call, lowest first).

Prints each include that breaks one of these and exits 1 if there is one. A small tree with
one include of each kind wrong is checked first, so that the checker cannot silently pass
everything (exit 2 when it does).

    python3 tools/check_layers.py [repository root]
"""
import pathlib
import re
import sys
import tempfile

CALL = re.compile(r'\b(efir_library|efir_tests)\(([^)]*)\)')
COMMENT = re.compile(r'#.*')
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
KEYWORDS = {'GROUPS', 'DEPS', 'FIXTURES', 'DIR'}
SOURCES = {'.h', '.hpp', '.c', '.cc', '.cpp', '.inc', '.rc'}
# efir_tests() links it into every test executable (cmake/efir.cmake).
TEST_SUPPORT = 'tests/support'


class Target:
    def __init__(self, name, folder, deps, groups=(), library=None):
        self.name = name
        self.folder = folder    # repository-relative, '/'-separated
        self.deps = deps        # the names its call lists after DEPS
        self.groups = list(groups)
        self.library = library  # for a test target: the library whose CMakeLists.txt made it


def arguments(body):
    """The call's first argument and its keyword lists: ('name', {'DEPS': [...], ...})."""
    words = COMMENT.sub('', body).split()
    lists, key = {}, None
    for word in words[1:]:
        if word in KEYWORDS:
            key = word
            lists.setdefault(key, [])
        elif key:
            lists[key].append(word)
    return words[0], lists


def read_targets(root):
    """The libraries by name, and the test targets, as their CMakeLists.txt files declare them."""
    libraries, tests = {}, []
    for lists in sorted(root.glob('**/CMakeLists.txt')):
        folder = lists.parent.relative_to(root).as_posix()
        if folder.startswith('build'):
            continue
        library = None
        for kind, body in CALL.findall(lists.read_text(encoding='utf-8')):
            name, args = arguments(body)
            if kind == 'efir_library':
                library = Target(name, folder, args.get('DEPS', []), args.get('GROUPS', []))
                libraries[name] = library
                continue
            test_folder = folder + '/tests'
            if 'DIR' in args:
                test_folder = args['DIR'][0].replace('${CMAKE_CURRENT_SOURCE_DIR}', folder)
            tests.append(Target(name, test_folder, args.get('DEPS', []), library=library))
    return libraries, tests


def reach(libraries, names):
    """The libraries these names reach through DEPS, themselves included."""
    seen, todo = set(), [n for n in names if n in libraries]
    while todo:
        name = todo.pop()
        if name not in seen:
            seen.add(name)
            todo.extend(d for d in libraries[name].deps if d in libraries and d not in seen)
    return seen


def inside(path, folder):
    return path == folder or path.startswith(folder + '/')


def owner(path, targets):
    """The target whose folder holds this repository path most closely, or None."""
    holders = [t for t in targets if inside(path, t.folder)]
    return max(holders, key=lambda t: len(t.folder)) if holders else None


def check(root):
    """Every include that breaks the layering, one message each."""
    libraries, tests = read_targets(root)
    support = Target('the test support', TEST_SUPPORT, [])
    everything = list(libraries.values()) + tests + [support]
    faults = []
    for target in list(libraries.values()) + tests:
        allowed = reach(libraries, target.deps if target in tests else [target.name])
        for source in sorted((root / target.folder).rglob('*')):
            relative = source.relative_to(root).as_posix()
            if source.suffix not in SOURCES or owner(relative, everything) is not target:
                continue
            text = source.read_text(encoding='utf-8', errors='replace')
            for include in INCLUDE.findall(text):
                fault = include_fault(target, relative, include, allowed, everything, tests, support)
                if fault:
                    faults.append(f'{relative}: includes {include}, {fault}')
    return faults


def include_fault(target, source, include, allowed, everything, tests, support):
    """Why this include breaks the layering, or None when it does not."""
    used = owner(include, everything)
    if used is None:
        return None  # not one of ours: a system or generated header
    if used in tests or used is support:
        if target not in tests:
            return 'a test header'
        home = support if used is support else used.library
        if home is support or (home and home.name in allowed):
            return None
        return f'a header of {used.name}, whose library the DEPS of {target.name} do not reach'
    if used.name not in allowed:
        return f'of {used.name}, which the DEPS of {target.name} do not reach'
    if target in tests or used is not target or not target.groups:
        return None
    rank = {group: n for n, group in enumerate(target.groups)}
    mine = source[len(target.folder) + 1:].split('/')[0]
    theirs = include[len(target.folder) + 1:].split('/')[0]
    if mine in rank and theirs in rank and rank[theirs] > rank[mine]:
        return 'a higher group'
    return None


def self_test():
    """The checker passes a small tree that keeps the rules and names each fault planted in it."""
    tree = {
        'low/CMakeLists.txt': 'efir_library(efir_low DEPS gdi32)\n',
        'low/low.h': '#include <windows.h>\n',
        'side/CMakeLists.txt': 'efir_library(efir_side DEPS efir_low)\n',
        'side/side.h': '#include "low/low.h"\n',
        'mid/CMakeLists.txt': '# a and b\nefir_library(efir_mid GROUPS a b DEPS\n  efir_low)\n'
                              'efir_tests(mid_tests DEPS efir_mid efir_side FIXTURES http)\n',
        'mid/a/a.h': '#include "low/low.h"\n',
        'mid/b/b.h': '#include "mid/a/a.h"\n',
        'mid/tests/fixture.h': '#include "tests/support/wine.h"\n#include "side/side.h"\n',
        'top/CMakeLists.txt': 'efir_library(efir_top DEPS efir_mid)\nefir_tests(top_tests DEPS efir_top)\n',
        'top/top.cpp': '#include "mid/b/b.h"\n#include "low/low.h"\n#include "embedded.h"\n',
        'top/tests/top_test.cpp': '#include "mid/tests/fixture.h"\n#include "top/top.h"\n',
        'tests/CMakeLists.txt': 'efir_tests(rig_tests DIR ${CMAKE_CURRENT_SOURCE_DIR}/rig DEPS efir_low)\n',
        'tests/support/wine.h': '',
        'tests/rig/rig_test.cpp': '#include "tests/support/wine.h"\n#include "low/low.h"\n',
    }
    planted = {
        'mid/a/up.cpp': '#include "mid/b/b.h"\n',                # a higher group
        'mid/b/stray.cpp': '#include "side/side.h"\n',           # a library not in DEPS
        'low/low.cpp': '#include "top/top.h"\n',                 # a library above it
        'side/side.cpp': '#include "tests/support/wine.h"\n',    # a test header in a library
        'tests/rig/stray_test.cpp': '#include "mid/a/a.h"\n',    # beyond the test's DEPS
        'top/tests/side_test.cpp': '#include "side/side.h"\n',   # reached only by mid's tests
    }
    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder)
        for files in (tree, planted):
            for name, text in files.items():
                (root / name).parent.mkdir(parents=True, exist_ok=True)
                (root / name).write_text(text, encoding='utf-8')
            found = sorted(fault.split(':')[0] for fault in check(root))
            expected = [] if files is tree else sorted(planted)
            if found != expected:
                return f'expected faults in {expected}, found them in {found}'
    return None


def main():
    failure = self_test()
    if failure:
        print(f'check_layers self-test: {failure}')
        return 2
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
    faults = check(root)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
