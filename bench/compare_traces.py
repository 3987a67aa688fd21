#!/usr/bin/env python3
"""Proves that a change kept the game's behaviour: scripted runs of two builds must give
byte-identical traces and settings files.

    bench/compare_traces.py BEFORE_BUILD AFTER_BUILD [WORK_DIR]

The input scripts are planned once, on the BEFORE build (menu positions come from its trace),
then both builds run every script headless with the same seed. Scenarios: through the menus to
an Arcade game, pause, a key assigned on the pause menu's key page, "Exit To Menu", game over and
the name entry; the title left idle through three demonstrations; the window closed during a game
and during the pause menu; the gameplay driver's runs (a game over, a demonstration, an Extend
run). Prints one line per scenario and fails when any differs.
"""
import filecmp
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))


def plan_menu_scripts(game, work):
    """Input scripts for the real game, planned on `game`; {name: (frames, script text)}."""
    os.environ["ZENTARA_BIN"] = game
    os.environ["FRONTEND_HEADLESS"] = "1"
    from frontend_driver import Session  # needs ZENTARA_BIN

    def script(s):
        return "".join("%d %s\n" % e for e in sorted(s.events, key=lambda e: e[0]))

    plans = {}
    os.makedirs(os.path.join(work, "plan"), exist_ok=True)
    os.chdir(os.path.join(work, "plan"))

    # Menus, a game, pause, a key assigned while paused, "Exit To Menu", name entry.
    s = Session(seed=11)
    s.run(3)
    _, clicks = s.navigate([("mainMenu", "Play"), ("modeMenu", "Arcade"), ("arcadeMenu", "Play")], 5)
    escape = s.key(27, clicks[-1][2] + 250)
    s.run(escape + 30)
    f, _ = s.navigate([("pauseMainMenu", "Controls")], escape + 20)
    s.run(f + 20)
    f, _ = s.navigate([("pauseControlsMenu", "Configure Keys")], f)
    # The "up" key's box at 1024x768; the key pressed while the game waits for one.
    s.events.append((f + 10, "mouse 512 244"))
    s.events.append((f + 14, "click 1"))
    s.key(81, f + 30)
    s.run(f + 60)
    f, _ = s.navigate([("pauseKeysMenu", "Back"), ("pauseControlsMenu", "Back"),
                       ("pauseMainMenu", "Exit To Menu")], f + 40)
    s.run(f + 220)
    entry = next((l["frame"] for l in s.trace if "nameEntry" in l), None)
    if entry is None:
        sys.exit("planning: no name entry after the game")
    for k, ch in enumerate("Zed"):
        s.events.append((entry + 3 + 4 * k, "type " + ch))
    s.key(13, entry + 20)
    plans["menus-pause-keys-exit-name"] = (entry + 300, script(s))

    # Closed during a game, and during the pause menu.
    s = Session(seed=12)
    s.run(3)
    _, clicks = s.navigate([("mainMenu", "Play"), ("modeMenu", "Arcade"), ("arcadeMenu", "Play")], 5)
    play = clicks[-1][2]
    s.events.append((play + 300, "close"))
    plans["close-in-game"] = (play + 400, script(s))
    s.events.pop()
    escape = s.key(27, play + 250)
    s.events.append((escape + 40, "close"))
    plans["close-in-pause"] = (escape + 100, script(s))

    plans["title-three-demos"] = (4800, "")
    return plans


def run(cmd, cwd):
    os.makedirs(cwd, exist_ok=True)
    shutil.rmtree(os.path.join(cwd, "Data"), ignore_errors=True)
    with open(os.path.join(cwd, "log.txt"), "w") as log:
        subprocess.run(cmd, cwd=cwd, stdout=log, stderr=log, timeout=600, check=False,
                       env=dict(os.environ, ZENTARA_SCORE_SERVER="", ZENTARA_SCORE_PASSWORD=""))


def outputs(cwd):
    return [os.path.join(cwd, n) for n in ("trace.jsonl", os.path.join("Data", "Settings.ZT"))]


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    before, after = (os.path.abspath(a) for a in sys.argv[1:3])
    work = os.path.abspath(sys.argv[3] if len(sys.argv) > 3 else "compare-traces")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    plans = plan_menu_scripts(os.path.join(before, "zentara"), work)

    runs = {}
    for name, (frames, text) in plans.items():
        with open(os.path.join(work, name + ".txt"), "w") as f:
            f.write(text)
        runs[name] = ("zentara", ["--headless", "--seed", "5", "--frames", str(frames), "--trace", "trace.jsonl",
                                  "--input-script", os.path.join(work, name + ".txt")])
    gameover = os.path.join(work, "gameover.txt")
    with open(gameover, "w") as f:
        f.write("".join("%d key 67\n" % n for n in (60, 310, 560, 810, 1060)))
    driver = ["--headless", "--seed", "5", "--frames", "3000", "--trace", "trace.jsonl"]
    runs["driver-game-over"] = ("gameplay_driver", driver + ["--wave", "3", "--input-script", gameover])
    runs["driver-demo"] = ("gameplay_driver", driver + ["--demo"])
    runs["driver-extend"] = ("gameplay_driver", driver + ["--extend", "--wave", "49", "--scheme", "0"])

    status = 0
    for name, (program, args) in runs.items():
        dirs = []
        for label, build in (("before", before), ("after", after)):
            cwd = os.path.join(work, name, label)
            exe = os.path.join(build, program)
            run([exe] + args, cwd)
            dirs.append(cwd)
        lines = sum(1 for _ in open(outputs(dirs[0])[0])) if os.path.exists(outputs(dirs[0])[0]) else 0
        same = all(os.path.exists(a) == os.path.exists(b) and (not os.path.exists(a) or filecmp.cmp(a, b, False))
                   for a, b in zip(outputs(dirs[0]), outputs(dirs[1])))
        print("%-28s %6d frames  %s" % (name, lines, "identical" if same else "DIFFERENT"))
        status |= 0 if same and lines > 0 else 1
    sys.exit(status)


if __name__ == "__main__":
    main()
