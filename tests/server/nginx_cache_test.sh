#!/usr/bin/env bash
# The nginx caching proxy of server/deploy in front of a real zentara-scored:
#   nginx_cache_test.sh path/to/zentara-scored
# Exits 77 (skipped) without nginx or curl, unless CI is set.
set -u
scored=$1
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
. "$repo/server/deploy/loopback-servers.sh"
. "$repo/tests/require-tools.sh"
require_tools "the nginx cache test" 77 nginx curl

work=$(mktemp -d)
loopback_work=$work
failures=0
check() {  # check DESCRIPTION WANT GOT
  if [ "$2" = "$3" ]; then echo "ok: $1"; else echo "FAILED: $1: want '$2', got '$3'"; failures=$((failures + 1)); fi
}

# The tables' max-age, the same as the pages': the cache must still hold what it fetched after
# the requests between, on a loaded machine too.
max_age=5
password=test-$RANDOM$RANDOM
printf '%s\n' "$password" >"$work/password"
start_scored "$work" "$scored" --trusted-proxy 127.0.0.1 --rate-limit 2 --cache-max-age $max_age \
  --access-log "$work/access.log" || exit 1

proxy_conf() { "$repo/server/deploy/local-nginx.sh" "$work" "$1" "$server_port" 1; }
# Probed with a path the server answers 404, which is not cached.
if ! start_nginx "$work" /ready proxy_conf; then
  echo "nginx did not start"; cat "$work/nginx.start" "$work/nginx.err" 2>/dev/null; exit 1
fi
proxy_port=$nginx_port

table=/members/orvane/ZTarcade7.php
proxy=http://127.0.0.1:$proxy_port
# Status and cache status of a request the way the game sends it (HTTP/1.0); the body is left
# in $work/body.
status_of() {  # status_of PATH [curl options...]
  local path=$1; shift
  curl -s -0 -D "$work/headers" -o "$work/body" "$@" "$proxy$path"
  local status cache
  status=$(sed -n '1s/^HTTP\/1\.[01] \([0-9]*\).*/\1/p' "$work/headers")
  cache=$(sed -n 's/^X-Cache-Status: \([A-Z]*\).*/\1/p' "$work/headers")
  echo "$status ${cache:--}"
}
ask() {  # ask PATH [curl options...]: status, cache status and body
  echo "$(status_of "$@") $(cat "$work/body")"
}
submit() {  # submit FROM NAME SCORE
  ask "$table?password=$password&name=$2&score=$3" --interface "$1"
}
# Asks again while the answer is WAITING, up to well past one max-age, then checks it is WANT.
await() {  # await DESCRIPTION WAITING WANT PATH
  local got deadline=$((SECONDS + max_age + 10))
  while got=$(ask "$4") && [ "$got" = "$2" ] && [ $SECONDS -lt $deadline ]; do sleep 0.2; done
  check "$1" "$3" "$got"
}

check "first fetch goes to the server" "200 MISS " "$(ask $table)"
check "second fetch comes from the cache" "200 HIT " "$(ask $table)"
check "a submission goes through" "200 BYPASS [a][5]<br>" "$(submit 127.0.0.2 a 5)"
check "the same submission again is not answered from the cache" "200 BYPASS [a][5]<br>[a][5]<br>" \
  "$(submit 127.0.0.2 a 5)"
# The rate is counted per player behind the proxy, not for the proxy as a whole.
check "a third from that player is over the rate" "429 BYPASS too many submissions" "$(submit 127.0.0.2 a 5)"
new="[b][7]<br>[a][5]<br>[a][5]<br>"
check "another player is not" "200 BYPASS $new" "$(submit 127.0.0.3 b 7)"
check "until max-age passes the cache serves the old table" "200 HIT " "$(ask $table)"
await "then it asks again and gets the new table" "200 HIT " "200 EXPIRED $new" $table
await "unchanged, the server answers 304 and the cache keeps its body" "200 HIT $new" "200 REVALIDATED $new" $table
check "other tables are cached apart" "200 MISS " "$(ask /members/orvane/ZTextend7.php)"

# The web page and every file it uses, cached like the tables.
check "the style sheet is served" "200 MISS" "$(status_of /site.css)"
fonts=$(grep -o 'url("/[^"]*")' "$work/body" | sed 's/^url("\(.*\)")$/\1/')
check "the style sheet names two fonts" 2 "$(echo "$fonts" | grep -c .)"
for path in / /arcade /arcade.json /asteroids /favicon.svg /fonts/OFL.txt $fonts; do
  check "$path is served" "200 MISS" "$(status_of "$path")"
  check "$path then comes from the cache" "200 HIT" "$(status_of "$path")"
done
json=$(ask /arcade.json)
check "the table as JSON is the server's" '200 HIT {"table":"arcade",' "${json%%\"title\"*}"
check "other paths get the server's 404" "404 MISS not found" "$(ask /index.html)"

# Neither the game nor the page sends a body: a large one is refused before it reaches the
# server or nginx's disk.
head -c 2048 /dev/zero | tr '\0' x >"$work/large-body"
for path in $table /; do
  check "a 2 KB body to $path is refused" "413" \
    "$(status_of $path -X GET --data-binary @"$work/large-body" | cut -d' ' -f1)"
done

stored=$(grep -c ' GET ZTarcade7 submit 200 ' "$work/access.log")
check "every submission reached the server" "3" "$stored"
check "the log names the players, not the proxy" "1" "$(grep -c '127.0.0.3 GET ZTarcade7 submit 200' "$work/access.log")"
check "the revalidation was a 304" "1" "$(grep -c 'GET ZTarcade7 fetch 304' "$work/access.log")"

if [ $failures -ne 0 ]; then
  echo "--- access log"; cat "$work/access.log"; echo "--- nginx"; cat "$work/nginx.err"
  exit 1
fi
