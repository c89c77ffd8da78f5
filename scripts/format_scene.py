#!/usr/bin/env python3
"""The scene and template files' own layout: short lists and small objects on one line, the
rest one entry per line. Scripts that edit a scene load it with json, change it and write it
back with `write`, so a diff shows only what changed.

    python3 scripts/format_scene.py assets/scenes/GameMap.json   # rewrites it in this layout
"""
import json
import sys


def dumps(o, ind=0):
    s = json.dumps(o)
    if len(s) + ind <= 150:
        return s
    pad = ' ' * (ind + 2)
    if isinstance(o, dict):
        items = [pad + json.dumps(k) + ': ' + dumps(v, ind + 2) for k, v in o.items()]
        return '{\n' + ',\n'.join(items) + '\n' + ' ' * ind + '}'
    if isinstance(o, list):
        items = [pad + dumps(v, ind + 2) for v in o]
        return '[\n' + ',\n'.join(items) + '\n' + ' ' * ind + ']'
    return s


def write(path, o):
    with open(path, 'w') as f:
        f.write(dumps(o) + '\n')


if __name__ == '__main__':
    for path in sys.argv[1:]:
        with open(path) as f:
            write(path, json.load(f))
