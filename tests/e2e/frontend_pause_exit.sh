#!/usr/bin/env bash
# Play > Arcade > Play, a few hundred frames of the game, Escape, "Exit To Menu": after the game
# over and the name entry the player is back on the Arcade menu.
. "$(dirname "$0")/lib.sh"

with_xvfb env LIBGL_ALWAYS_SOFTWARE=1 PYTHONPATH="$ZENTARA_TESTS" python3 - <<'PY'
from frontend_driver import Session, fail

s = Session()
s.run(3)  # the layout of every main menu
after, clicks = s.navigate([("mainMenu", "Play"), ("modeMenu", "Arcade"), ("arcadeMenu", "Play")], 5)
play = clicks[-1][2]
escape = s.key(27, play + 250)
s.run(escape + 30, screenshot="pause.png")
for menu, text, frame in clicks:
    s.expect_click(menu, text, frame)
if not s.events_of("gameStart", play, mode="arcade", wave=1):
    fail("no Arcade game started")
game = [l for l in s.trace[play:escape] if l.get("screen") == "game"]
if len(game) < 200:
    fail("only %d game frames before Escape" % len(game))
opened = s.events_of("pauseOpened", escape)
if not opened:
    fail("Escape did not open the pause menu")
if s.screen_at(-1) != ("pause", "pauseMainMenu"):
    fail("not on the pause menu: %s" % (s.screen_at(-1),))

exit_click = s.click("pauseMainMenu", "Exit To Menu", escape + 20)
# Game over shows for 150 frames, then the name entry waits for a name and Return.
s.events.append((exit_click + 170, "type ok"))
for k in range(3):
    s.key(13, exit_click + 185 + 15 * k)
s.run(exit_click + 260)
s.expect_click("pauseMainMenu", "Exit To Menu", exit_click)
closed = s.events_of("pauseClosed", exit_click)
if not closed or closed[0][1].get("result") != 1:
    fail("pause menu did not end the game: %s" % closed)
if not s.events_of("settingsSaved", exit_click):
    fail("Exit To Menu did not write the settings")
if not s.events_of("gameOver", exit_click):
    fail("no game over after Exit To Menu")
if s.screen_at(-1) != ("title", "arcadeMenu"):
    fail("after the game: %s" % (s.screen_at(-1),))
print("ok: back on the Arcade menu after %d replays" % s.runs)
PY
[ -s pause.png ] || fail "no screenshot of the pause menu"
