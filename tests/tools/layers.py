#!/usr/bin/env python3
"""Every include of the program's own headers says its layer: it is written from the project's root
("engine/core/text.h", "gui/frame/modulewindow.h") or names a header beside the including file.
The engine includes only the engine, never a window's header nor Qt; the arrows point from gui/,
cli/ and app/ to engine/, never back. A failing include is printed with its file and line.

usage: layers.py PROJECT_ROOT"""

import pathlib
import re
import sys

QUOTED = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
ANGLED = re.compile(r'^\s*#\s*include\s*<(Q[A-Za-z]*|qt[a-z]*)(?:/[^>]*)?>')
LAYERS = ("engine", "gui", "cli", "app")
# What each layer may include of the others.
MAY_INCLUDE = {"engine": {"engine"}, "gui": {"engine", "gui"}, "cli": {"engine", "gui"}, "app": {"engine", "gui"}}


def check(root):
    failures = []
    checked = 0
    for layer in LAYERS:
        for path in sorted(p for p in (root / layer).rglob("*") if p.suffix in (".h", ".cpp")):
            relative = path.relative_to(root).as_posix()
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), start=1):
                if layer == "engine" and ANGLED.match(line):
                    failures.append(f"{relative}:{number}: {line.strip()}: the engine does not use Qt")
                    continue
                match = QUOTED.match(line)
                if not match:
                    continue
                checked += 1
                target = match.group(1)
                if (path.parent / target).is_file():
                    continue  # a header beside the file
                top = target.split("/", 1)[0]
                if top not in LAYERS or not (root / target).is_file():
                    failures.append(f"{relative}:{number}: {line.strip()}: write the include from the "
                                    "project's root (engine/…, gui/…)")
                elif top not in MAY_INCLUDE[layer]:
                    failures.append(f"{relative}:{number}: {line.strip()}: {layer}/ may not include {top}/")
    return checked, failures


def main():
    root = pathlib.Path(sys.argv[1])
    if not (root / "engine").is_dir():
        print(f"layers: {root} has no engine/ folder")
        return 2
    checked, failures = check(root)
    if failures:
        print("layers: includes against the layers:")
        for failure in failures:
            print("  " + failure)
        return 1
    print(f"layers: {checked} includes of {root} say their layer, and the engine includes only the engine")
    return 0


if __name__ == "__main__":
    sys.exit(main())
