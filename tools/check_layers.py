#!/usr/bin/env python3
"""Fails when a folder of Source/ includes a header of a higher layer.

The layers are written once, in tools/layers.txt. Usage:
    check_layers.py [--source DIR] [--table FILE]
Prints one line per upward include and exits 1 when there is any, 2 when the table or the tree
cannot be read, 0 otherwise.
"""

import argparse
import fnmatch
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = ('.h', '.hpp', '.cpp', '.c', '.inl')


class TableError(Exception):
    pass


class Table:
    def __init__(self):
        self.layer_of = {}     # folder -> layer index
        self.opened = {}       # header -> lowest layer allowed to include it
        self.exceptions = []   # (file pattern, header)


def read_table(path):
    table = Table()
    try:
        with open(path, encoding='utf-8') as f:
            lines = f.readlines()
    except OSError as e:
        raise TableError(f'cannot read the layer table {path}: {e.strerror}')
    pending_open = []
    for number, raw in enumerate(lines, 1):
        line = raw.split('#', 1)[0].strip()
        if not line:
            continue
        key, _, rest = line.partition(':')
        words = rest.split()
        if key == 'layer' and words:
            index = len(set(table.layer_of.values()))
            for folder in words:
                if folder in table.layer_of:
                    raise TableError(f'{path}:{number}: folder {folder} is on two layers')
                table.layer_of[folder] = index
        elif key == 'open' and len(words) == 3 and words[1] == 'to':
            pending_open.append((number, words[0], words[2]))
        elif key == 'exception' and len(words) == 2:
            table.exceptions.append((words[0], words[1]))
        else:
            raise TableError(f'{path}:{number}: cannot read "{raw.strip()}"')
    for number, header, folder in pending_open:
        if folder not in table.layer_of:
            raise TableError(f'{path}:{number}: folder {folder} is on no layer')
        table.opened[header] = table.layer_of[folder]
    if not table.layer_of:
        raise TableError(f'{path}: no layers')
    return table


def source_files(source):
    for root, dirs, files in os.walk(source):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(root, name), source).replace(os.sep, '/')


def upward_includes(source, table):
    """Yields (message) for every include of a higher layer and every folder on no layer."""
    unknown = set()
    for relative in source_files(source):
        if '/' not in relative:
            continue  # main.cpp sits above every layer
        folder = relative.split('/', 1)[0]
        if folder not in table.layer_of:
            if folder not in unknown:
                unknown.add(folder)
                yield f'Source/{folder}: folder is on no layer of the table'
            continue
        own = table.layer_of[folder]
        try:
            with open(os.path.join(source, relative), encoding='utf-8', errors='replace') as f:
                lines = f.readlines()
        except OSError as e:
            yield f'Source/{relative}: cannot read: {e.strerror}'
            continue
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            header = match.group(1)
            target = header.split('/', 1)[0]
            if '/' not in header or target not in table.layer_of:
                continue
            allowed = table.opened.get(header, table.layer_of[target])
            if allowed <= own:
                continue
            if any(fnmatch.fnmatchcase(relative, pattern) and header == included
                   for pattern, included in table.exceptions):
                continue
            yield f'Source/{relative}:{number}: {folder} includes the higher layer\'s "{header}"'


def main(argv):
    parser = argparse.ArgumentParser(description='Checks that folders of Source/ include downwards only.')
    parser.add_argument('--source', default=os.path.join(HERE, '..', 'Source'))
    parser.add_argument('--table', default=os.path.join(HERE, 'layers.txt'))
    args = parser.parse_args(argv)
    if not os.path.isdir(args.source):
        print(f'check_layers: no source folder {args.source}', file=sys.stderr)
        return 2
    try:
        table = read_table(args.table)
    except TableError as e:
        print(f'check_layers: {e}', file=sys.stderr)
        return 2
    faults = list(upward_includes(args.source, table))
    for fault in faults:
        print(fault)
    if faults:
        print(f'check_layers: {len(faults)} include(s) against the layers of {args.table}', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
