#!/usr/bin/env bash
# The key screen: click the Up box, press P, and the key is assigned, shown and written by
# "Back". The joystick screen without a joystick says so. Screenshots of both are kept.
. "$(dirname "$0")/lib.sh"

with_xvfb env LIBGL_ALWAYS_SOFTWARE=1 PYTHONPATH="$ZENTARA_TESTS" python3 - <<'PY'
from frontend_driver import Session, default_settings_text, fail, settings_lines

settings = default_settings_text({29: 0})
s = Session(settings_text=settings)
s.run(3)
at, clicks = s.navigate([("mainMenu", "Setup"), ("setupMenu", "Controls"), ("controlsMenu", "Configure Keys")], 5)

# The Up box sits 12.5 x 100 reference pixels up from the display centre (1024 x 768: 1.6 px each).
up_x, up_y = 512, int(384 + (-100 + 12.5) * 1.6)
s.events.append((at, "mouse %d %d" % (up_x, up_y)))
box = at + 2
while box - 1 in s.flushing_lines(box + 5):
    box += 1
s.events.append((box, "click 1"))
s.key(80, box + 6)  # P, while the game waits
back_at, more = s.navigate([("keysMenu", "Back"), ("controlsMenu", "Configure Keys")], box + 12)
s.run(back_at + 40, screenshot="keys.png")
for menu, label, frame in clicks + more:
    s.expect_click(menu, label, frame)
waiting = [l["frame"] for l in s.trace if l.get("waitingForKey")]
if not waiting or waiting[0] != box or waiting[-1] != box + 5:
    fail("the wait for a key ran over frames %s, expected %d..%d" % (waiting[:1] + waiting[-1:], box, box + 5))
assigned = s.events_of("keyAssigned", box)
if not assigned or assigned[0][1]["code"] != 80:
    fail("no key assigned: %s" % assigned)
back = more[0][2]
if not [f for f, _ in s.events_of("settingsSaved", back) if f == back]:
    fail("Back on the keys menu did not write the settings")
if settings_lines()[7] != "80":
    fail("keyUp in the file is %s" % settings_lines()[7])
if s.screen_at(-1) != ("title", "keysMenu"):
    fail("not on the keys menu: %s" % (s.screen_at(-1),))

j = Session(settings_text=settings)
j.run(3)
end, clicks = j.navigate([("mainMenu", "Setup"), ("setupMenu", "Controls"), ("controlsMenu", "Configure Joystick"),
                          ("joystickMenu", 1, "Joystick Type: Dual-Analog")], 5)
j.run(end + 30, screenshot="joystick.png")
for menu, label, frame in clicks:
    j.expect_click(menu, label, frame)
if settings_lines()[25] != "0":
    fail("the joystick type did not change to digital")
print("ok: key assigned and joystick menu used, %d replays" % (s.runs + j.runs))
PY
[ -s keys.png ] && [ -s joystick.png ] || fail "screenshots missing"
