#!/usr/bin/env bash
# Graphics menu: the size entry shows the next display mode, "Apply" re-opens the window at that
# size without a restart, the menus are laid out for it and the settings file holds it.
. "$(dirname "$0")/lib.sh"

with_xvfb env LIBGL_ALWAYS_SOFTWARE=1 PYTHONPATH="$ZENTARA_TESTS" python3 - <<'PY'
import struct
from frontend_driver import Session, default_settings_text, fail, settings_lines

s = Session(settings_text=default_settings_text({29: 0}))
s.run(3)
label0 = s.items("graphicsMenu")[0]["text"]
at, clicks = s.navigate([("mainMenu", "Setup"), ("setupMenu", "Graphics"), ("graphicsMenu", 1, label0)], 5)
s.run(at + 5)
for menu, label, frame in clicks:
    s.expect_click(menu, label, frame)
label1 = s.items("graphicsMenu")[0]["text"]
width, height = (int(v) for v in label1.split("*"))
print("display modes: %s -> %s" % (label0, label1))
if (width, height) == (1024, 768):
    fail("the X server offers no other display mode to switch to")

apply_at, more = s.navigate([("graphicsMenu", "Apply")], at)
s.run(apply_at + 60, screenshot="applied.png")
apply_frame = s.expect_click("graphicsMenu", "Apply", more[0][2])
reopened = s.events_of("displayReopened", apply_frame)
if not reopened or (reopened[0][1]["width"], reopened[0][1]["height"]) != (width, height):
    fail("display not re-opened at %dx%d: %s" % (width, height, reopened))
saves = [f for f, _ in s.events_of("settingsSaved", apply_frame) if f == apply_frame]
if len(saves) != 2:
    fail("Apply wrote the settings %d times, expected 2" % len(saves))
lines = settings_lines()
if (lines[26], lines[27], lines[28]) != (str(width), str(height), "0"):
    fail("settings hold %s" % lines[26:29])

# The menus are laid out for the new size: the main menu's items are centred on the new width.
layout = [e["menus"] for f, e in s.events_of("menuLayout", apply_frame)]
if not layout:
    fail("menus were not laid out again")
play = [i for i in layout[-1]["mainMenu"] if i["text"] == "Play"][0]
centre = play["x"] + play["w"] / 2
if abs(centre - width / 2) > play["w"]:
    fail("Play is centred at %.1f on a %d wide display" % (centre, width))
if s.screen_at(-1) != ("title", "graphicsMenu"):
    fail("after Apply: %s" % (s.screen_at(-1),))

with open("applied.png", "rb") as f:
    head = f.read(24)
shot = struct.unpack(">II", head[16:24])
if shot != (width, height):
    fail("the window shows %s after Apply, expected %s" % (shot, (width, height)))
print("ok: re-opened at %dx%d, %d replays" % (width, height, s.runs))
PY
