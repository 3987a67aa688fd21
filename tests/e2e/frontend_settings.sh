#!/usr/bin/env bash
# Setup: Music and Sound toggles, the control scheme cycle and a graphics toggle reach
# Data/Settings.ZT when the menus say so, and closing the window writes the rest.
. "$(dirname "$0")/lib.sh"

with_xvfb env LIBGL_ALWAYS_SOFTWARE=1 PYTHONPATH="$ZENTARA_TESTS" python3 - <<'PY'
from frontend_driver import Session, default_settings_text, fail, settings_lines

s = Session(settings_text=default_settings_text({29: 0}))  # windowed
s.run(3)
before = settings_lines()
if before[0:2] != ["1", "1"] or before[5] != "0":
    fail("unexpected starting settings: %s" % before[:6])

end, clicks = s.navigate([
    ("mainMenu", "Setup"),
    ("setupMenu", "Music ON"),
    ("setupMenu", "Sound ON"),
    ("setupMenu", "Back"),
    ("mainMenu", "Setup"),
    ("setupMenu", "Controls"),
    ("controlsMenu", 1, "Keyboard and Mouse"),
    ("controlsMenu", 1, "Keyboard only"),
    ("controlsMenu", "Back"),
    ("setupMenu", "Graphics"),
    ("graphicsMenu", 3, "Shrapnel OFF"),
], 5)
s.events.append((end + 10, "close"))
s.run(end + 100, closes=True)
for menu, label, frame in clicks:
    s.expect_click(menu, label, frame)

def saved_at(frame):
    return bool([f for f, _ in s.events_of("settingsSaved", frame) if f == frame])

back = clicks[3][2]
if not saved_at(back):
    fail("Setup's Back did not write the settings")
if saved_at(clicks[1][2]) or saved_at(clicks[2][2]):
    fail("the Music and Sound toggles wrote the settings themselves")
for _, _, frame in clicks[6:8]:
    if not saved_at(frame):
        fail("the control scheme was not written at once (frame %d)" % frame)
if saved_at(clicks[10][2]):
    fail("the Shrapnel toggle wrote the settings itself")
last = s.trace[-1]["frame"]
if last != end + 10 - 1:
    fail("closing did not end the program (last frame %d, close at %d)" % (last, end + 10))

# Only the close wrote the Shrapnel change.
after = settings_lines()
expected = {1: "0", 2: "0", 4: "1", 6: "2", 29: "0"}
for line, value in expected.items():
    if after[line - 1] != value:
        fail("settings line %d is %r, expected %r" % (line, after[line - 1], value))
if s.screen_at(-1) != ("title", "graphicsMenu"):
    fail("ended on %s" % (s.screen_at(-1),))
print("ok: settings written as the menus say, %d replays" % s.runs)
PY
