#!/usr/bin/env bash
# Broken settings files never stop the game: it starts, runs and writes a valid file on close.
. "$(dirname "$0")/lib.sh"

check_start() {
  local name=$1
  run_headless --frames 200 --seed 2 > "$name.log" 2>&1 || fail "$name: exit code $?"
  [ "$(line_count Data/Settings.ZT)" = 46 ] || fail "$name: settings file not rewritten"
}

mkdir -p Data
head -c 5000 /dev/urandom > Data/Settings.ZT; check_start garbage
: > Data/Settings.ZT; check_start empty
awk 'BEGIN { for (i = 0; i < 10000; i++) print "123456789012345678901234567890" }' > Data/Settings.ZT; check_start long
printf '1\r\n1\r\n1\r\n0\r\n0\r\n0\r\n1\r\n87\r\n83\r\n65\r\n68\r\n1\r\n2\r\n3\r\n4\r\n0\r\n1\r\n0\r\njoyX\r\njoyY\r\njoyZ\r\njoyR\r\n5\r\n67\r\n6\r\n1\r\n0\r\n0\r\n0\r\n' > Data/Settings.ZT
check_start zero-size
