#!/usr/bin/env python3
"""Checks that a settings file is one the game itself would write: check_settings.py FILE

46 lines, each ended by CR LF; integer lines hold an integer, the four axis lines plain text,
line 34 a real number, lines 35-46 "0"; the display size is one a window can have.
"""
import re
import sys

AXIS_LINES = {19, 20, 21, 22}


def main():
    data = open(sys.argv[1], "rb").read()
    problems = []
    if not data.endswith(b"\r\n"):
        problems.append("last line not ended by CR LF")
    lines = data.split(b"\r\n")[:-1]
    if len(lines) != 46:
        problems.append("%d lines" % len(lines))
    for n, raw in enumerate(lines, 1):
        if b"\n" in raw or b"\r" in raw or b"\0" in raw:
            problems.append("line %d holds a stray line break or NUL" % n)
            continue
        text = raw.decode("latin-1")
        if n in AXIS_LINES:
            continue
        if n == 34:
            if not re.fullmatch(r"-?\d+(\.\d*)?(E[-+]\d+)?", text):
                problems.append("line 34 is not a real: %r" % text)
        elif n >= 35:
            if text != "0":
                problems.append("line %d is %r, not 0" % (n, text))
        elif not re.fullmatch(r"-?\d+", text):
            problems.append("line %d is not an integer: %r" % (n, text[:40]))
    if len(lines) >= 28 and not problems:
        w, h = int(lines[26]), int(lines[27])
        if not (w > 0 and h > 0):
            problems.append("display size %dx%d" % (w, h))
    if problems:
        print("invalid settings file: " + "; ".join(problems[:5]))
        sys.exit(1)


if __name__ == "__main__":
    main()
