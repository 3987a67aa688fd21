#!/usr/bin/env bash
# Missing or broken data folders never stop the game: copied into a folder without its images,
# its logo, its sounds, all of them, or with every file damaged, it starts and runs the title in a
# real window, plays the idle demonstration game (unpaced, headless), and writes a valid settings
# file on close.
helpers="$(cd "$(dirname "$0")/../faults" && pwd)/e2e_helpers.sh"
. "$(dirname "$0")/lib.sh"
. "$helpers"
src=$(dirname "$ZENTARA_BIN")
for folder in graphics Graphics Sounds; do
  [ -d "$src/$folder" ] || fail "no $folder beside the game to start from"
done

# Damaged copies: cut-off pictures, a picture whose header claims 2^30 x 2^30 pixels, sounds of
# random bytes, music cut after its first page.
damage() {
  python3 - "$1" <<'PY'
import os, random, struct, sys
root = sys.argv[1]
rnd = random.Random(3)
for folder, _, files in os.walk(root):
    for i, name in enumerate(sorted(files)):
        path = os.path.join(folder, name)
        data = open(path, "rb").read()
        if name.lower().endswith(".bmp"):
            if i % 3 == 0 and len(data) > 26:
                data = data[:18] + struct.pack("<ii", 1 << 30, 1 << 30) + data[26:]
            else:
                data = data[: rnd.randrange(0, 120)]
        elif name.lower().endswith(".wav"):
            data = data[:12] + bytes(rnd.randrange(256) for _ in range(400))
        else:
            data = data[:200]
        open(path, "wb").write(data)
PY
}

prepare() {  # prepare VARIANT: a folder with the game and the data folders that variant keeps
  local dir=$PWD/$1/game
  mkdir -p "$dir"
  cp "$ZENTARA_BIN" "$dir/"
  case $1 in
    no-images) cp -r "$src/Graphics" "$src/Sounds" "$dir/" ;;
    no-logo) cp -r "$src/graphics" "$src/Sounds" "$dir/" ;;
    no-sounds) cp -r "$src/graphics" "$src/Graphics" "$dir/" ;;
    nothing) ;;
    damaged) cp -r "$src/graphics" "$src/Graphics" "$src/Sounds" "$dir/"
             for f in graphics Graphics Sounds; do damage "$dir/$f"; done ;;
  esac
}

for variant in no-images no-logo no-sounds nothing damaged; do
  prepare $variant
  mkdir -p "$variant/run"
  (
    cd "$variant/run"
    game=../game/$(basename "$ZENTARA_BIN")
    timed_windowed result.json 120 "$game" --frames 200 --seed 4
    expect_clean_run result.json 200 "$variant (window)"
    expect_valid_settings
    # Unpaced: the whole demonstration game and back to the title.
    rm -rf Data
    timeout 120 "$game" --headless --frames 1700 --seed 4 --trace headless.jsonl > headless.log 2>&1 ||
      fail "$variant (headless): exit code $?"
    expect_valid_settings
    grep -q '"mode":"demo"' headless.jsonl || fail "$variant (headless): no demonstration game"
  ) || exit 1
  echo "$variant: ok"
done
