#!/usr/bin/env python3
"""Runs the game with its trace going through a FIFO and times the frames as they arrive.

timed_run.py OUT.json TIMEOUT [--close-after EVENT] [--hold-after EVENT FILE TEXT] GAME [ARGS...]
Writes {"exit": code, "frames": n, "maxGap": s, "maxRunningGap": s, "gapAt": frame, "longGaps": [[frame, s], ...],
"elapsed": s, "killed": bool, "closed": bool, "held": s, "holdMet": bool} to OUT.json: gapAt (and each long gap,
over 1 s) is the frame whose trace line came that long after the one before (0: after the launch). The trace lines
are kept in trace.jsonl. The game is killed after TIMEOUT seconds.

--close-after EVENT: once a frame carries EVENT, the game is asked to close (SIGTERM, which a real window takes as
its close button), so a run lasts until something has happened rather than for a number of frames.
--hold-after EVENT FILE TEXT: after the frame that carries EVENT the trace is not read until FILE holds TEXT (for
at most 60 s). The game stops at its next frames once its trace pipe is full, so whatever it started meanwhile (a
request on its own thread) gets as long as it needs; the frames after EVENT must write more than a pipe holds
(64 KB). The hold is left out of the frame timing.
"""
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

HOLD_LIMIT = 60.0


def carries(raw, event):
    try:
        return any(e.get("event") == event for e in json.loads(raw).get("events", []))
    except ValueError:
        return False


def wait_for_text(path, text, limit):
    until = time.monotonic() + limit
    while time.monotonic() < until:
        try:
            if text in open(path, encoding="latin-1").read():
                return True
        except OSError:
            pass
        time.sleep(0.05)
    return False


def parse(argv):
    out, timeout, rest = argv[0], float(argv[1]), argv[2:]
    close_after = hold = None
    while rest and rest[0].startswith("--"):
        if rest[0] == "--close-after":
            close_after, rest = rest[1], rest[2:]
        elif rest[0] == "--hold-after":
            hold, rest = tuple(rest[1:4]), rest[4:]
        else:
            sys.exit("timed_run.py: unknown option " + rest[0])
    return out, timeout, close_after, hold, rest


def run(folder, out, timeout, close_after, hold, cmd):
    fifo = os.path.join(folder, "trace.fifo")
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
    held, hold_met, closed = 0.0, False, False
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
            times.append(time.monotonic() - held)
            lines.append(raw)
            if hold and not hold_met and carries(raw, hold[0]):
                began = time.monotonic()
                hold_met = wait_for_text(hold[1], hold[2], HOLD_LIMIT)
                held += time.monotonic() - began
            if close_after and not closed and carries(raw, close_after):
                proc.send_signal(signal.SIGTERM)
                closed = True
    code = proc.wait()
    elapsed = time.monotonic() - start
    with open("trace.jsonl", "wb") as f:
        f.writelines(lines)
    end = start + elapsed - held
    gaps = [b - a for a, b in zip([start] + times, times + [end])]
    worst = max(range(len(gaps)), key=lambda i: gaps[i]) if gaps else 0
    # The same, leaving out the launch (loading everything before the first frame).
    running = max(gaps[1:], default=0.0)
    result = {"exit": code, "frames": len(lines), "maxGap": round(gaps[worst], 3) if gaps else elapsed,
              "maxRunningGap": round(running, 3),
              "gapAt": worst, "longGaps": [[i, round(g, 3)] for i, g in enumerate(gaps) if g > 1.0],
              "elapsed": round(elapsed, 3), "killed": bool(killed), "closed": closed,
              "held": round(held, 3), "holdMet": hold_met}
    json.dump(result, open(out, "w"))
    print(json.dumps(result))


def main():
    out, timeout, close_after, hold, cmd = parse(sys.argv[1:])
    folder = tempfile.mkdtemp(prefix="zentara-timed-")
    try:
        run(folder, out, timeout, close_after, hold, cmd)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
