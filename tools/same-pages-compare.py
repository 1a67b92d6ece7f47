#!/usr/bin/env python3
"""Compares the report pages tools/same-pages.sh wrote: every engine's folder
under OUT with BASE's, report by report, cell by cell. Prints the reports
that differ (with their first differing cells) and the counts compared."""
import os
from collections import Counter
import sys

out, base = sys.argv[1], sys.argv[2]


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read().splitlines()


def pages(lines):
    return sum(int(l.rsplit(" ", 1)[1]) for l in lines if l.startswith("#preview "))


failed = False
# A range by names from A to Z leaves no one out: its cells are those of the
# whole range (in the names' order), bar the captions that name the range.
for engine in sorted(os.listdir(out)):
    folder = os.path.join(out, engine)
    if not os.path.isdir(folder):
        continue
    for name in sorted(os.listdir(folder)):
        whole = name.replace("-A-Z.txt", ".txt")
        if whole == name or not os.path.exists(os.path.join(folder, whole)):
            continue
        a = Counter(l.split("\t", 1)[1] for l in read(os.path.join(folder, whole)) if not l.startswith("#"))
        b = Counter(l.split("\t", 1)[1] for l in read(os.path.join(folder, name)) if not l.startswith("#"))
        missing, extra = a - b, b - a
        print("%s %s: A..Z against the whole range, %d cells missing, %d more%s"
              % (engine, name, sum(missing.values()), sum(extra.values()),
                 "".join("\n    - " + l for l in list(missing)[:4]) + "".join("\n    + " + l for l in list(extra)[:4])))

for engine in sorted(os.listdir(out)):
    other = os.path.join(out, engine)
    if engine == base or not os.path.isdir(other):
        continue
    reports = sorted(os.listdir(os.path.join(out, base)))
    differ, page_count, cells = [], 0, 0
    for name in reports:
        a = read(os.path.join(out, base, name))
        b_path = os.path.join(other, name)
        b = read(b_path) if os.path.exists(b_path) else ["#missing"]
        page_count += pages(a)
        cells += sum(1 for l in a if not l.startswith("#"))
        if a != b:
            first = next((i for i in range(max(len(a), len(b))) if i >= len(a) or i >= len(b) or a[i] != b[i]))
            shown = []
            for i in range(first, min(first + 3, max(len(a), len(b)))):
                shown.append("    %s | %s" % (a[i] if i < len(a) else "<none>", b[i] if i < len(b) else "<none>"))
            differ.append("  %s (line %d, %d against %d lines)\n%s" % (name, first + 1, len(a), len(b), "\n".join(shown)))
    extra = sorted(set(os.listdir(other)) - set(reports))
    for name in extra:
        differ.append("  %s only on %s" % (name, engine))
    print("%s against %s: %d reports, %d pages, %d cells compared; %d differ"
          % (base, engine, len(reports), page_count, cells, len(differ)))
    for d in differ:
        print(d)
    failed = failed or bool(differ)
sys.exit(1 if failed else 0)
