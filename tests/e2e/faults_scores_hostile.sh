#!/usr/bin/env bash
# A score server that floods the reply, answers with binary garbage, or sends a table built to
# hurt (brackets, control bytes, a 5000-byte name, 40 rows): the game shows at most 30 clean rows,
# runs on and writes a valid settings file, and no frame waits for the server.
helpers="$(cd "$(dirname "$0")/../faults" && pwd)/e2e_helpers.sh"
. "$(dirname "$0")/lib.sh"
. "$helpers"
score_server_faults flood garbage hostile
