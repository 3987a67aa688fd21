#!/usr/bin/env python3
"""Checks the world table the scores menu last showed, from trace.jsonl: check_score_rows.py MODE

"hostile" (a table of 40 rows built to hurt) shows exactly its first 30, no bracket in any
column, no column wider than a real table's, and its well-formed rows by name. Every other mode
of fake_score_server.py answers with no table at all: the menu shows what it shows when the
server cannot be reached, one empty row.
"""
import json
import sys

NO_TABLE = [["", ""]]
FIRST_WELL_FORMED = 9  # the hostile table's rows from here on are "[nameNN][...]"


def problems(mode, rows):
    if mode != "hostile":
        return [] if rows == NO_TABLE else ["%s shows %r, not the empty table" % (mode, rows[:3])]
    found = []
    if len(rows) != 30:
        found.append("%d rows, expected the first 30" % len(rows))
    if any("[" in c or "]" in c for r in rows for c in r):
        found.append("brackets shown: %r" % rows[:3])
    if any(len(name) > 11 or len(score) > 20 for name, score in rows):
        found.append("a column wider than a real table's")
    names = [r[0] for r in rows[FIRST_WELL_FORMED:]]
    want = ["name%02d " % i for i in range(len(names))]
    if names != want:
        found.append("well-formed rows shown as %r" % names[:3])
    return found


def main():
    shown = [l["scoreRows"] for l in map(json.loads, open("trace.jsonl")) if "scoreRows" in l]
    if not shown:
        print("the scores menu never showed a table")
        sys.exit(1)
    found = problems(sys.argv[1], shown[-1])
    if found:
        print("; ".join(found))
        sys.exit(1)


if __name__ == "__main__":
    main()
