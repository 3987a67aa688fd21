#!/usr/bin/env python3
"""Runs the game with its trace going through a FIFO and times the frames as they arrive.

timed_run.py OUT.json TIMEOUT GAME [ARGS...]
Writes {"exit": code, "frames": n, "maxGap": s, "maxRunningGap": s, "gapAt": frame, "longGaps": [[frame, s], ...],
"elapsed": s, "killed": bool} to OUT.json: gapAt (and each long gap, over 1 s) is the frame whose
trace line came that long after the one before (0: after the launch). The trace lines are kept in
trace.jsonl. The game is killed after TIMEOUT seconds.
"""
import json
import os
import subprocess
import sys
import tempfile
import threading
import time


def main():
    out, timeout, cmd = sys.argv[1], float(sys.argv[2]), sys.argv[3:]
    fifo = os.path.join(tempfile.mkdtemp(), "trace.fifo")
    os.mkfifo(fifo)
    start = time.monotonic()
    proc = subprocess.Popen(cmd + ["--trace", fifo], stdout=open("game.log", "ab"), stderr=subprocess.STDOUT)
    killed = []

    def watchdog():
        try:
            proc.wait(timeout)
        except subprocess.TimeoutExpired:
            killed.append(True)
            proc.kill()
    threading.Thread(target=watchdog, daemon=True).start()

    times, lines = [], []
    # Opening blocks until the game opens its end; a game that dies first never does.
    opener = {}

    def open_fifo():
        opener["f"] = open(fifo, "rb")
    t = threading.Thread(target=open_fifo, daemon=True)
    t.start()
    while t.is_alive() and proc.poll() is None:
        t.join(0.1)
    if "f" in opener:
        for raw in opener["f"]:
            times.append(time.monotonic())
            lines.append(raw)
    code = proc.wait()
    elapsed = time.monotonic() - start
    with open("trace.jsonl", "wb") as f:
        f.writelines(lines)
    gaps = [b - a for a, b in zip([start] + times, times + [start + elapsed])]
    worst = max(range(len(gaps)), key=lambda i: gaps[i]) if gaps else 0
    # The same, leaving out the launch (loading everything before the first frame).
    running = max(gaps[1:], default=0.0)
    result = {"exit": code, "frames": len(lines), "maxGap": round(gaps[worst], 3) if gaps else elapsed,
              "maxRunningGap": round(running, 3),
              "gapAt": worst, "longGaps": [[i, round(g, 3)] for i, g in enumerate(gaps) if g > 1.0],
              "elapsed": round(elapsed, 3), "killed": bool(killed)}
    json.dump(result, open(out, "w"))
    print(json.dumps(result))


if __name__ == "__main__":
    main()
