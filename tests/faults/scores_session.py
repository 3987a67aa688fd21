#!/usr/bin/env python3
"""Plans a visit to the Arcade world table through the menus: scores_session.py SCRIPT.txt

Learns where the menu items are from a run without a score server (the trace carries the menus'
layout), then writes an input script that clicks "Scores" and then "Arcade" on the scores menu.
Prints the frame of the last click. Run it on the display the later runs use (item positions
depend on the back end's fonts).
"""
import os
import sys

sys.path.insert(0, os.environ["ZENTARA_TESTS"])
import frontend_driver  # noqa: E402


def main():
    os.environ.pop("ZENTARA_SCORE_SERVER", None)
    s = frontend_driver.Session(seed=5)
    s.run(40)
    last, _ = s.navigate([("mainMenu", "Scores"), ("scoresMenu", "Arcade")], 60)
    with open(sys.argv[1], "w") as f:
        for frame, text in sorted(s.events, key=lambda e: e[0]):
            f.write("%d %s\n" % (frame, text))
    print(last)


if __name__ == "__main__":
    main()
