#!/usr/bin/env python3
"""The folders of engine/optimise include one another one way only: options, then run, results,
profiles, and the page at the top of the folder over all of them. A file may include its own
folder and the folders before it; an include of a later folder (or of the page from a folder), and
a folder the order does not name, fail the check with the offending line.

usage: includeorder.py OPTIMISE_FOLDER"""

import pathlib
import re
import sys

ORDER = ["options", "run", "results", "profiles"]
PAGE = len(ORDER)  # the files at the top of the folder
INCLUDE = re.compile(r'^\s*#\s*include\s*["<](?:engine/)?optimise/([^">]+)[">]')


def folder_of(path):
    """The first part of a path below the optimise folder; "" for a file at its top."""
    parts = pathlib.PurePosixPath(path).parts
    return parts[0] if len(parts) > 1 else ""


def rank_of(folder):
    if folder == "":
        return PAGE
    return ORDER.index(folder) if folder in ORDER else None


def name_of(folder):
    return "the page" if folder == "" else folder + "/"


def main():
    root = pathlib.Path(sys.argv[1])
    if not root.is_dir():
        print(f"includeorder: {root} is no folder")
        return 2
    failures = []
    checked = 0
    for path in sorted(p for p in root.rglob("*") if p.suffix in (".h", ".cpp")):
        relative = path.relative_to(root).as_posix()
        source = folder_of(relative)
        source_rank = rank_of(source)
        if source_rank is None:
            failures.append(f"{relative}: the folder {source}/ has no place in the order")
            continue
        lines = path.read_text(encoding="utf-8").splitlines()
        for number, line in enumerate(lines, start=1):
            match = INCLUDE.match(line)
            if not match:
                continue
            checked += 1
            target = folder_of(match.group(1))
            target_rank = rank_of(target)
            if target_rank is None or target_rank > source_rank:
                failures.append(f"{relative}:{number}: {line.strip()}: "
                                f"{name_of(source)} may not include {name_of(target)}")
    order = ", ".join(ORDER) + ", then the page"
    if failures:
        print(f"includeorder: includes against the order {order}:")
        for failure in failures:
            print("  " + failure)
        return 1
    print(f"includeorder: {checked} includes of {root} follow the order {order}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
