#!/usr/bin/env python3
"""Prints the number of skipped test cases of each test program, from the GoogleTest XML reports
the programs leave in the given folder, and names the skipped cases: a case that skips where it
should run is seen at the end of the test command, not only in its program's output."""

import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path


def skipped_cases(report):
    names = []
    for case in ElementTree.parse(report).getroot().iter("testcase"):
        if case.get("result") == "skipped" or case.find("skipped") is not None:
            names.append(f"{case.get('classname')}.{case.get('name')}")
    return names


def main():
    folder = Path(sys.argv[1] if len(sys.argv) > 1 else "test-results")
    reports = sorted(folder.glob("*.xml"))
    if not reports:
        print(f"skipped test cases: no test reports in {folder}")
        return
    print("skipped test cases per program:")
    for report in reports:
        try:
            names = skipped_cases(report)
        except ElementTree.ParseError as error:
            print(f"  {report.stem}: report unreadable ({error})")
            continue
        print(f"  {report.stem}: {len(names)}")
        for name in names:
            print(f"      {name}")


if __name__ == "__main__":
    main()
