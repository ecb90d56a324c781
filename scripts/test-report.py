#!/usr/bin/env python3
"""Reads the GoogleTest XML reports the test programs leave in the given folder and prints, at the
end of the test command:
- the number of skipped test cases of each program, with their names: a case that skips where it
  should run is seen there, not only in its program's output;
- every failed case with the start of its failure messages: where the command's output is kept
  only in part (its beginning and end), the failures still stand in the part that is kept."""

import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path

# How much of one case's failure messages is printed.
MAX_LINES = 12
MAX_CHARACTERS = 1500


def case_name(case):
    return f"{case.get('classname')}.{case.get('name')}"


def skipped_cases(root):
    return [case_name(case) for case in root.iter("testcase")
            if case.get("result") == "skipped" or case.find("skipped") is not None]


def failed_cases(root):
    """The failed cases, each with the text of its failures (GoogleTest's file:line and message)."""
    failed = []
    for case in root.iter("testcase"):
        failures = case.findall("failure")
        if failures:
            text = "\n".join((failure.text or failure.get("message") or "").strip() for failure in failures)
            failed.append((case_name(case), text))
    return failed


def excerpt(text):
    lines = text.splitlines()
    kept = "\n".join(lines[:MAX_LINES])[:MAX_CHARACTERS]
    if len(kept) < len(text):
        kept += f"\n[… {len(text) - len(kept)} more characters]"
    return kept


def main():
    folder = Path(sys.argv[1] if len(sys.argv) > 1 else "test-results")
    reports = sorted(folder.glob("*.xml"))
    if not reports:
        print(f"skipped test cases: no test reports in {folder}")
        return
    roots = {}
    print("skipped test cases per program:")
    for report in reports:
        try:
            roots[report.stem] = ElementTree.parse(report).getroot()
        except ElementTree.ParseError as error:
            print(f"  {report.stem}: report unreadable ({error})")
            continue
        names = skipped_cases(roots[report.stem])
        print(f"  {report.stem}: {len(names)}")
        for name in names:
            print(f"      {name}")
    failed = [(program, name, text) for program, root in roots.items() for name, text in failed_cases(root)]
    if failed:
        print(f"failed test cases: {len(failed)}")
        for program, name, text in failed:
            print(f"  {program}: {name}")
            for line in excerpt(text).splitlines():
                print(f"      {line}")


if __name__ == "__main__":
    main()
