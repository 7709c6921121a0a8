#!/usr/bin/env python3
"""Says what a test run skipped, one line per group and its reason.

Reads the JUnit results CTest writes (ctest --output-junit FILE) and prints,
for each group of skipped tests (a GoogleTest suite, or a test of its own)
that share a reason, one line:

    skipped: SpeechTest (3 tests): needs the speech model, espeak-ng and sox
    skipped: web_browser: no browser build in build/web/site (scripts/build-web makes it)

or "skipped: none". The reason is what the test said when it skipped: the
text after GoogleTest's "Skipped" mark, or a script's "SKIPPED: ..." line.
Usage: scripts/skipped-tests.py RESULTS.xml
"""
import sys
import xml.etree.ElementTree as ET


def reason_of(output, message):
    lines = [l.rstrip() for l in (output or "").splitlines()]
    # GoogleTest: "file.cpp:12: Skipped", the reason, then "[  SKIPPED ] Suite.Name".
    for i, line in enumerate(lines):
        if line.endswith(": Skipped"):
            words = []
            for more in lines[i + 1:]:
                if more.startswith("[  SKIPPED ]"):
                    break
                if more.strip():
                    words.append(more.strip())
            return " ".join(words) or "no reason given"
    for line in lines:
        if line.startswith("SKIPPED:"):
            return line[len("SKIPPED:"):].strip() or "no reason given"
    said = [l.strip() for l in lines if l.strip()]
    if said:
        return said[-1]
    return message or "no reason given"


def group_of(name):
    # "SpeechTest.Name", "Layout/LayoutTest.Name/3": the suite; a plain test is its own group.
    return name.split(".", 1)[0] if "." in name else name


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().splitlines()[-1])
    try:
        root = ET.parse(sys.argv[1]).getroot()
    except (OSError, ET.ParseError) as e:
        print(f"skipped: unknown (no test results to read: {e})")
        return 0
    groups = {}  # (group, reason) -> count, in the order first seen
    for case in root.iter("testcase"):
        skipped = case.find("skipped")
        if skipped is None:
            continue
        out = case.find("system-out")
        reason = reason_of(out.text if out is not None else "", skipped.get("message", ""))
        key = (group_of(case.get("name", "?")), reason)
        groups[key] = groups.get(key, 0) + 1
    if not groups:
        print("skipped: none")
    for (group, reason), count in groups.items():
        many = f" ({count} tests)" if count > 1 else ""
        print(f"skipped: {group}{many}: {reason}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
