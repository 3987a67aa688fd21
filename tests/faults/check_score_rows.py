#!/usr/bin/env python3
"""Checks the world table the scores menu last showed, from trace.jsonl: check_score_rows.py MODE

At most 30 rows, no bracket in any column; a "hostile" table (40 rows) shows exactly 30.
"""
import json
import sys

lines = [json.loads(l) for l in open("trace.jsonl")]
shown = [l for l in lines if "scoreRows" in l]
if not shown:
    print("the scores menu never showed a table")
    sys.exit(1)
rows = shown[-1]["scoreRows"]
if len(rows) > 30:
    print("%d rows shown" % len(rows))
    sys.exit(1)
if any("[" in c or "]" in c for r in rows for c in r):
    print("brackets shown: %s" % rows[:3])
    sys.exit(1)
if sys.argv[1] == "hostile" and len(rows) != 30:
    print("hostile table: %d rows, expected the first 30" % len(rows))
    sys.exit(1)
