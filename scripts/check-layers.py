#!/usr/bin/env python3
"""Checks that every #include of src/ follows the layer table of docs/LAYERS.md.

The table's rows name a folder of src/ and the folders it may include (besides itself and
platform/); the exceptions table names single include lines that may run against it. Prints one
line per broken rule (file:line: rule) and exits 1 when there is any; exits 2 when the table
cannot be read.

    check-layers.py [SOURCE_ROOT]
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+(?:"([^"]+)"|<([^>]+)>)')
ROW = re.compile(r'^\|\s*`([a-z]+)/`\s*\|(.*?)\|(.*)\|\s*$')
EXCEPTION = re.compile(r'^\|\s*`(src/[^`]+)`\s*\|\s*`([^`]+)`\s*\|(.*)\|\s*$')
FOLDER = re.compile(r'`([a-z]+)/`')


def read_table(path):
    """The folders each folder may include, and the allowed exceptions {(file, include)}."""
    allowed, exceptions = {}, set()
    with open(path, encoding="utf-8") as table:
        for line in table:
            row = ROW.match(line)
            if row:
                allowed[row.group(1)] = set(FOLDER.findall(row.group(2)))
                continue
            exception = EXCEPTION.match(line)
            if exception:
                exceptions.add((exception.group(1), exception.group(2)))
    return allowed, exceptions


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(__file__), ".."))
    table = os.path.join(root, "docs", "LAYERS.md")
    try:
        allowed, exceptions = read_table(table)
    except OSError as error:
        print(f"check-layers: cannot read {table}: {error}")
        return 2
    src = os.path.join(root, "src")
    folders = sorted(entry for entry in os.listdir(src) if os.path.isdir(os.path.join(src, entry)))
    missing = [folder for folder in folders if folder not in allowed]
    if missing:
        print(f"check-layers: {table} has no row for " + ", ".join(f"src/{f}/" for f in missing))
        return 2

    broken = 0
    used_exceptions = set()
    for folder in folders:
        for directory, _, files in os.walk(os.path.join(src, folder)):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(directory, name)
                relative = os.path.relpath(path, root)
                with open(path, encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        include = match.group(1) or match.group(2)
                        if match.group(2) and include.split("/")[0] not in folders:
                            continue  # a system, Qt or platform header
                        if match.group(1) and os.path.exists(os.path.join(directory, include)):
                            target = os.path.relpath(os.path.join(directory, include), src).split(os.sep)[0]
                        elif include.split("/")[0] in folders:
                            target = include.split("/")[0]
                        elif include.startswith("velmora/"):
                            continue
                        else:
                            print(f"{relative}:{number}: \"{include}\" is neither in src/ nor in platform/")
                            broken += 1
                            continue
                        if target == folder or target in allowed[folder]:
                            continue
                        if (relative, include) in exceptions:
                            used_exceptions.add((relative, include))
                            continue
                        print(f"{relative}:{number}: src/{folder}/ may not include src/{target}/ (\"{include}\")")
                        broken += 1
    for relative, include in sorted(exceptions - used_exceptions):
        print(f"check-layers: the exception {relative} -> \"{include}\" is no longer needed; remove it")
        broken += 1
    if broken:
        print(f"check-layers: {broken} include(s) against {os.path.relpath(table, root)}")
        return 1
    print("check-layers: every include of src/ follows docs/LAYERS.md")
    return 0


if __name__ == "__main__":
    sys.exit(main())
