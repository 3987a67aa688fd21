#!/usr/bin/env bash
# A score server nobody answers for, or one that resets, never answers or answers a byte at a
# time: the game starts, shows the (empty) world table, runs on and writes a valid settings file,
# and no frame waits for the server.
helpers="$(cd "$(dirname "$0")/../faults" && pwd)/e2e_helpers.sh"
. "$(dirname "$0")/lib.sh"
. "$helpers"
score_server_faults closed reset silent drip
