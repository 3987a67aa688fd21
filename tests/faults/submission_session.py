#!/usr/bin/env python3
"""Plans an Arcade game that ends in a name entry: submission_session.py SCRIPT.txt

Headless, from the menus: Play, Arcade, Play; Escape and "Exit To Menu" end the game; the name
entry that follows gets "Zed" and Return. Writes the input script and prints the number of
frames a run needs to get back to the menus after the submission.
"""
import os
import sys

sys.path.insert(0, os.environ["ZENTARA_TESTS"])
os.environ["FRONTEND_HEADLESS"] = "1"
import frontend_driver  # noqa: E402


def main():
    os.environ.pop("ZENTARA_SCORE_SERVER", None)
    s = frontend_driver.Session(seed=9)
    _, done = s.arcade_game_to_name_entry("Zed")
    with open(sys.argv[1], "w") as f:
        for frame, text in sorted(s.events, key=lambda e: e[0]):
            f.write("%d %s\n" % (frame, text))
    print(done + 40)


if __name__ == "__main__":
    main()
