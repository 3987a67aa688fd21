#!/usr/bin/env bash
# An Arcade game played to its end in a real window, a name typed on the name-entry screen, and
# the name and score found on the scores menu's Arcade table, served by the real score server
# on loopback.
. "$ZENTARA_TESTS/lib.sh"
: "${ZENTARA_SCORED:?}"

. "$ZENTARA_TESTS/../../server/deploy/loopback-servers.sh"

# The server takes the password from its environment, as the game does.
export ZENTARA_SCORE_PASSWORD=$(od -An -N12 -tx1 /dev/urandom | tr -d ' \n')
start_scored "$PWD" "$ZENTARA_SCORED" --rate-limit 0 --access-log "$PWD/access.log" ||
  fail "the score server did not start"
export ZENTARA_SCORE_SERVER=127.0.0.1:$server_port

with_xvfb env LIBGL_ALWAYS_SOFTWARE=1 PYTHONPATH="$ZENTARA_TESTS" python3 - <<'PY'
from frontend_driver import Session, fail

s = Session()
entry, done = s.arcade_game_to_name_entry("Zed")
s.run(done + 20)
names = [l["nameEntry"] for l in s.trace if "nameEntry" in l]
if names[-1] != "Zed":
    fail("name entry ended with %r" % names[-1])
submitted = s.events_of("scoreSubmitted", entry)
if not submitted:
    fail("no submission after the name entry")
score = submitted[0][1]["score"]
if submitted[0][1]["table"] != "ZTarcade7" or submitted[0][1]["name"] != "Zed":
    fail("submitted %s" % submitted[0][1])
if s.screen_at(-1) != ("title", "arcadeMenu"):
    fail("after the name entry: %s" % (s.screen_at(-1),))

# Back to the main menu, then the scores menu's Arcade table.
after, clicks = s.navigate([("arcadeMenu", "Back"), ("modeMenu", "Back"), ("mainMenu", "Scores"),
                            ("scoresMenu", "Arcade")], done + 25)
s.run(after + 10, screenshot="scores.png")
s.expect_click("scoresMenu", "Arcade", clicks[-1][2])
rows = s.trace[-1].get("scoreRows")
if not rows:
    fail("the scores menu shows no table: %s" % s.trace[-1])
if s.trace[-1].get("scoreHeading") != "Worlds Best Blasters":
    fail("heading %r" % s.trace[-1].get("scoreHeading"))
want = ["Zed ", " " * 9 + str(score)]
if rows[0] != want:
    fail("first row %r, wanted %r" % (rows[0], want))
print("ok: %s scored %d and is first on the Arcade table" % (names[-1], score))
PY
[ -s scores.png ] || fail "no screenshot of the scores menu"
grep -q ' GET ZTarcade7 submit 200 ' access.log || fail "the server saw no stored submission"
! grep -q "$ZENTARA_SCORE_PASSWORD" access.log scored.err || fail "the password reached a log"
