#!/usr/bin/env python3
"""Checks the include rules of the application module:
- the rooms of app/views (its top folders; files directly in app/views form the room "root")
  include each other without a cycle, so each room can be read and built on the ones below it;
- nothing in app/viewmodels includes anything in app/views.

Usage: include_rules.py APP_FOLDER    checks the tree, prints every breach, exit status 1 on any
       include_rules.py --self-check  runs the check on small planted trees
"""

import os
import re
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s*["<]([^">]+)[">]')
SOURCE_ENDINGS = ('.h', '.hpp', '.cpp')


def resolve(app, including_folder, name):
    """The file an include names, relative to app, or None when it is outside the module."""
    for base in (including_folder, app):
        candidate = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(candidate):
            relative = os.path.relpath(candidate, app)
            return None if relative.startswith('..') else relative.replace(os.sep, '/')
    return None


def includes(app, folder):
    """(including file, line number, included file) for every include of the module's files
    under folder, all relative to app."""
    for directory, _, files in os.walk(os.path.join(app, folder)):
        for file in sorted(files):
            if not file.endswith(SOURCE_ENDINGS):
                continue
            path = os.path.join(directory, file)
            with open(path, encoding='utf-8', errors='replace') as text:
                for number, line in enumerate(text, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = resolve(app, directory, match.group(1))
                    if target is not None:
                        yield os.path.relpath(path, app).replace(os.sep, '/'), number, target


def room_of(path):
    """The room of a path under views/, or None outside it."""
    parts = path.split('/')
    if parts[0] != 'views':
        return None
    return parts[1] if len(parts) > 2 else 'root'


def room_cycles(app):
    """Every room edge that lies on a cycle, as a list of (from, to, example includes)."""
    edges = {}
    for source, number, target in includes(app, 'views'):
        source_room, target_room = room_of(source), room_of(target)
        if target_room is None or source_room == target_room:
            continue
        edges.setdefault((source_room, target_room), []).append(f'{source}:{number} includes {target}')

    following = {}
    for source_room, target_room in edges:
        following.setdefault(source_room, set()).add(target_room)

    def reaches(start, goal):
        seen, waiting = set(), [start]
        while waiting:
            room = waiting.pop()
            if room == goal:
                return True
            if room not in seen:
                seen.add(room)
                waiting.extend(following.get(room, ()))
        return False

    return [(source_room, target_room, examples) for (source_room, target_room), examples in sorted(edges.items())
            if reaches(target_room, source_room)]


def view_model_breaches(app):
    return [f'{source}:{number} includes {target}' for source, number, target in includes(app, 'viewmodels')
            if target.startswith('views/')]


def check(app):
    """The breaches found under app, one text per breach."""
    breaches = []
    for source_room, target_room, examples in room_cycles(app):
        breaches.append(f'views rooms {source_room} -> {target_room} close a cycle: ' + '; '.join(examples))
    for breach in view_model_breaches(app):
        breaches.append(f'a view model includes a view: {breach}')
    return breaches


def plant(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, 'w', encoding='utf-8') as out:
            out.write(text)


def self_check():
    """The check on planted trees: each case gives the files and the breaches' beginnings."""
    clean = {
        'views/widgets/button.h': '#pragma once\n',
        'views/screens/live/live.h': '#include "views/widgets/button.h"\n#include "panel.h"\n',
        'views/screens/live/panel.h': '#include <QWidget>\n',
        'views/shell/shell.cpp': '#include "views/screens/live/live.h"\n#include "viewmodels/model.h"\n',
        'views/app_root.cpp': '#include "views/shell/shell.cpp"\n',
        'viewmodels/model.h': '#include "models/record.h"\n',
        'models/record.h': '#pragma once\n',
    }
    cases = [
        ('a clean tree', {}, []),
        ('a room including its includer', {'views/screens/live/live.cpp': '#include "views/shell/shell.cpp"\n'},
         ['views rooms screens -> shell', 'views rooms shell -> screens']),
        ('a cycle through three rooms and the root',
         {'views/widgets/button.cpp': '#  include "../app_root.cpp"\n'},
         ['views rooms root -> shell', 'views rooms screens -> widgets', 'views rooms shell -> screens',
          'views rooms widgets -> root']),
        ('a view model including a view', {'viewmodels/model.cpp': '#include <views/widgets/button.h>\n'},
         ['a view model includes a view: viewmodels/model.cpp:1']),
    ]
    failures = 0
    for name, planted, expected in cases:
        with tempfile.TemporaryDirectory() as root:
            plant(root, {**clean, **planted})
            found = check(root)
        if len(found) != len(expected) or not all(text.startswith(start) for text, start in zip(found, expected)):
            failures += 1
            print(f'self-check "{name}": expected {expected}, found {found}')
    return failures == 0


def main():
    if sys.argv[1:] == ['--self-check']:
        return 0 if self_check() else 1
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    breaches = check(sys.argv[1])
    for breach in breaches:
        print(breach)
    return 1 if breaches else 0


if __name__ == '__main__':
    sys.exit(main())
