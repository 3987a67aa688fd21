"""Drives the game through its menus by input script.

A replay runs the game from its start with the script built so far. Item positions come from
the trace of an earlier replay (the game writes every menu's layout when it builds or re-lays
them out, and a menu's items whenever it is shown), so clicks land on the real text of the back
end in use. Menus drop pending clicks every ten frames; clicks are planned around those frames.
"""
import json
import os
import shutil
import subprocess
import sys


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


class Session:
    def __init__(self, seed=7, settings_text=None):
        self.bin = os.environ["ZENTARA_BIN"]
        self.headless = os.environ.get("FRONTEND_HEADLESS") == "1"
        self.seed = seed
        self.events = []   # (frame, script text)
        self.trace = []
        self.runs = 0
        self.settings_text = settings_text  # every replay starts from this settings file (None: none)

    # --- replays ---
    def run(self, frames, screenshot=None, closes=False):
        """closes: the script closes the window before `frames` frames."""
        shutil.rmtree("Data", ignore_errors=True)
        if self.settings_text is not None:
            os.makedirs("Data")
            with open("Data/Settings.ZT", "w", newline="") as f:
                f.write(self.settings_text)
        with open("script.txt", "w") as f:
            for frame, text in sorted(self.events, key=lambda e: e[0]):
                f.write("%d %s\n" % (frame, text))
        args = [self.bin, "--frames", str(frames), "--seed", str(self.seed), "--trace", "trace.jsonl",
                "--input-script", "script.txt"]
        if self.headless:
            args.append("--headless")
        if screenshot:
            args += ["--screenshot", screenshot]
        self.runs += 1
        with open("game.log", "a") as log:
            result = subprocess.run(args, stdout=log, stderr=log, timeout=280)
        if result.returncode != 0:
            fail("game exited with %d (see game.log)" % result.returncode)
        with open("trace.jsonl") as f:
            self.trace = [json.loads(line) for line in f if line.strip()]
        if len(self.trace) != frames and not (closes and len(self.trace) < frames):
            fail("trace has %d frames, expected %d" % (len(self.trace), frames))
        return self.trace

    # --- reading the trace ---
    def events_of(self, name, since=0, **fields):
        out = []
        for line in self.trace[since:]:
            for e in line.get("events", []):
                if e.get("event") == name and all(e.get(k) == v for k, v in fields.items()):
                    out.append((line["frame"], e))
        return out

    def items(self, menu):
        """The latest known items of a menu: from a layout event or from the menu being shown."""
        found = None
        for line in self.trace:
            for e in line.get("events", []):
                if e.get("event") == "menuLayout" and menu in e["menus"]:
                    found = e["menus"][menu]
            if line.get("menu") == menu and "items" in line:
                found = line["items"]
        if found is None:
            fail("no layout of %s in the trace" % menu)
        return found

    def item_centre(self, menu, text):
        """text: the item's label as laid out, or its position (1-based) when labels change."""
        items = self.items(menu)
        if isinstance(text, int):
            match = [items[text - 1]]
        else:
            match = [i for i in items if i["text"] == text and not i["hidden"]]
        if not match:
            fail("no item %r on %s: %s" % (text, menu, [i["text"] for i in items]))
        i = match[0]
        return int(i["x"] + i["w"] / 2), int(i["y"] + i["h"] / 2)

    def flushing_lines(self, upto):
        """Frames whose end discards pending clicks, known from the trace and extrapolated past it."""
        flush = set()
        title = pause = 0
        screen = None
        for n in range(upto + 1):
            line = self.trace[n] if n < len(self.trace) else {"screen": screen}
            screen = line.get("screen")
            if any(e.get("event") == "pauseOpened" for e in line.get("events", [])):
                pause = 0
            if line.get("waitingForKey"):
                continue
            if screen == "title":
                title += 1
                if title == 10:
                    title = 0
                    flush.add(n)
            elif screen == "pause":
                pause += 1
                if pause % 10 == 0:
                    flush.add(n)
        return flush

    # --- planning input ---
    def click(self, menu, text, at):
        """Points at `text` of `menu` at frame `at` and clicks two or more frames later, on a frame
        whose click is not flushed. Returns the frame on which the menu acts on it."""
        x, y = self.item_centre(menu, text)
        self.events.append((at, "mouse %d %d" % (x, y)))
        flush = self.flushing_lines(at + 20)
        c = at + 2
        while c - 1 in flush:
            c += 1
        self.events.append((c, "click 1"))
        return c

    def key(self, code, at):
        self.events.append((at, "key %d" % code))
        return at

    def expect_click(self, menu, text, frame):
        if not self.events_of("menuClick", frame, menu=menu, item=text):
            fail("click on %r of %s (frame %d) did not arrive" % (text, menu, frame))
        return self.events_of("menuClick", frame, menu=menu, item=text)[0][0]

    def screen_at(self, frame):
        line = self.trace[frame]
        return line.get("screen"), line.get("menu")

    def navigate(self, path, start):
        """Clicks through (menu, item) pairs, each a few frames after the last; returns the frame
        after the last click. A step (menu, position, label) clicks a changing label by its
        position. Needs the menus' layout from an earlier replay."""
        frame = start
        clicks = []
        for step in path:
            menu, text = step[0], step[1]
            label = step[2] if len(step) > 2 else text  # the label at the moment of the click
            c = self.click(menu, text, frame)
            clicks.append((menu, label, c))
            frame = c + 3
        return frame, clicks

    def arcade_game_to_name_entry(self, name):
        """Play, Arcade, Play; Escape and "Exit To Menu" end the game; the name entry that follows
        gets the name and Return. Returns the frames where the name entry starts and of the Return."""
        self.run(3)
        _, clicks = self.navigate([("mainMenu", "Play"), ("modeMenu", "Arcade"), ("arcadeMenu", "Play")], 5)
        escape = self.key(27, clicks[-1][2] + 250)
        self.run(escape + 30)
        exit_click = self.click("pauseMainMenu", "Exit To Menu", escape + 20)
        self.run(exit_click + 220)
        # Where the name entry starts (after the game-over sequence); typed a few frames apart.
        entry = next((l["frame"] for l in self.trace if "nameEntry" in l), None)
        if entry is None:
            fail("no name entry after the game")
        for k, ch in enumerate(name):
            self.events.append((entry + 3 + 4 * k, "type " + ch))
        return entry, self.key(13, entry + 20)


def settings_lines(path="Data/Settings.ZT"):
    with open(path, newline="") as f:
        return f.read().split("\r\n")


def default_settings_text(changes):
    """The defaults file with some lines changed: {line number (1-based): value}."""
    lines = ["1", "1", "1", "0", "0", "0", "1", "87", "83", "65", "68", "1", "2", "3", "4", "0", "1", "0",
             "joyX", "joyY", "joyZ", "joyR", "5", "67", "6", "1", "1024", "768", "32", "1", "2", "3", "32",
             "2.00000000"] + ["0"] * 12
    for n, v in changes.items():
        lines[n - 1] = str(v)
    return "".join(l + "\r\n" for l in lines)
