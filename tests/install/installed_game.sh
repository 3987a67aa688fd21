#!/usr/bin/env bash
# The installed game, moved after installing, started through its launcher from an unrelated
# folder: it draws the same picture as the build tree (so it found its data), keeps its settings
# and its world-score configuration in the player's own folder (owner-only), leaves the files
# named on its command line where the player started, and exits cleanly.
. "$(dirname "$0")/../../server/deploy/loopback-servers.sh"
. "$(dirname "$0")/lib.sh"

install_into "$PWD/first-prefix"
mv first-prefix prefix    # an installed tree keeps working wherever it is moved
launcher=$PWD/prefix/games/zentara
home=$PWD/home
mkdir -p "$home" start
[ -z "$(find prefix -name Settings.ZT)" ] || fail "installing wrote a settings file"

# The build tree's picture after 60 frames, and the same program without its data beside it.
mkdir -p build-run no-data-run
(cd build-run && windowed "$ZENTARA_BUILD/zentara" --frames 60 --seed 1 --screenshot shot.bmp 2> game.log) \
  || fail "build-tree run"
cp "$ZENTARA_BUILD/zentara" no-data-run/
(cd no-data-run && windowed ./zentara --frames 60 --seed 1 --screenshot shot.bmp 2> game.log) || fail "run without data"
! cmp -s build-run/shot.bmp no-data-run/shot.bmp || fail "the picture does not show whether the data was found"

# A score server the per-user configuration points at (the installed one).
printf 'install-test-password\n' > password
start_scored "$PWD" prefix/sbin/zentara-scored || fail "the installed zentara-scored did not start"
folder=$home/.local/share/zentara
mkdir -p "$folder/Data"
printf 'server=127.0.0.1:%s\npassword=install-test-password\n' "$server_port" > "$folder/Data/ScoreServer.cfg"
chmod 600 "$folder/Data/ScoreServer.cfg"

(cd start && HOME=$home windowed "$launcher" --frames 120 --seed 1 --screenshot shot.bmp --trace trace.jsonl \
  2> game.log) || fail "installed game exited with $? (see $PWD/start/game.log)"

[ -f start/shot.bmp ] && [ -f start/trace.jsonl ] || fail "files named on the command line are not where the game was started"
[ "$(wc -l < start/trace.jsonl)" = 120 ] || fail "the installed game did not run its 120 frames"
[ ! -e start/Data ] || fail "settings written in the folder the game was started from"
[ -z "$(find prefix -name Settings.ZT)" ] || fail "settings written in the installed tree"
[ "$(wc -l < "$folder/Data/Settings.ZT")" = 46 ] || fail "no complete settings file in $folder/Data"
[ "$(stat -c %a "$folder")" = 700 ] || fail "$folder is not owner-only"
grep -q ' GET ZTarcade7 fetch 200 ' scored.err \
  || fail "the world-score configuration in the player's folder was not used"

# Same seed, same frames: the picture of the build tree, so every image was found.
(cd start && HOME=$home windowed "$launcher" --frames 60 --seed 1 --screenshot shot60.bmp 2>> game.log) \
  || fail "second installed run"
cmp -s start/shot60.bmp build-run/shot.bmp || fail "the installed game does not draw what the build tree draws"

# XDG_DATA_HOME moves the folder; a relative one is ignored, as the base directory spec says.
(cd start && HOME=$home XDG_DATA_HOME=$PWD/../xdg windowed "$launcher" --frames 5 2>> game.log) || fail "run with XDG_DATA_HOME"
[ -f xdg/zentara/Data/Settings.ZT ] || fail "XDG_DATA_HOME not followed"
(cd start && HOME=$home XDG_DATA_HOME=relative windowed "$launcher" --frames 5 2>> game.log) || fail "run with a relative XDG_DATA_HOME"
[ ! -e start/relative ] || fail "a relative XDG_DATA_HOME was used"
echo "installed game: data found, settings in $folder, score server used on port $server_port"
