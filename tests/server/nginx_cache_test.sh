#!/usr/bin/env bash
# The nginx caching proxy of server/deploy in front of a real zentara-scored:
#   nginx_cache_test.sh path/to/zentara-scored
# Exits 77 (skipped) without nginx or curl.
set -u
scored=$1
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
. "$repo/server/deploy/loopback-servers.sh"
for tool in nginx curl; do
  command -v $tool >/dev/null || { echo "no $tool: skipped"; exit 77; }
done

work=$(mktemp -d)
failures=0
check() {  # check DESCRIPTION WANT GOT
  if [ "$2" = "$3" ]; then echo "ok: $1"; else echo "FAILED: $1: want '$2', got '$3'"; failures=$((failures + 1)); fi
}

password=test-$RANDOM$RANDOM
printf '%s\n' "$password" >"$work/password"
start_scored "$work" "$scored" --trusted-proxy 127.0.0.1 --rate-limit 2 --cache-max-age 1 \
  --access-log "$work/access.log"

proxy_conf() { "$repo/server/deploy/local-nginx.sh" "$work" "$1" "$server_port" 1; }
if ! start_nginx "$work" / proxy_conf; then
  echo "nginx did not start"; cat "$work/nginx.start" "$work/nginx.err" 2>/dev/null; exit 1
fi
proxy_port=$nginx_port

table=/members/orvane/ZTarcade7.php
proxy=http://127.0.0.1:$proxy_port
# status, cache status and body of a request the way the game sends it (HTTP/1.0)
ask() {  # ask PATH [curl options...]
  local path=$1; shift
  curl -s -0 -D "$work/headers" -o "$work/body" "$@" "$proxy$path"
  local status cache
  status=$(sed -n '1s/^HTTP\/1\.[01] \([0-9]*\).*/\1/p' "$work/headers")
  cache=$(sed -n 's/^X-Cache-Status: \([A-Z]*\).*/\1/p' "$work/headers")
  echo "$status ${cache:--} $(cat "$work/body")"
}
submit() {  # submit FROM NAME SCORE
  ask "$table?password=$password&name=$2&score=$3" --interface "$1"
}

check "first fetch goes to the server" "200 MISS " "$(ask $table)"
check "second fetch comes from the cache" "200 HIT " "$(ask $table)"
check "a submission goes through" "200 BYPASS [a][5]<br>" "$(submit 127.0.0.2 a 5)"
check "the same submission again is not answered from the cache" "200 BYPASS [a][5]<br>[a][5]<br>" \
  "$(submit 127.0.0.2 a 5)"
# The rate is counted per player behind the proxy, not for the proxy as a whole.
check "a third from that player is over the rate" "429 BYPASS too many submissions" "$(submit 127.0.0.2 a 5)"
check "another player is not" "200 BYPASS [b][7]<br>[a][5]<br>[a][5]<br>" "$(submit 127.0.0.3 b 7)"
check "until max-age passes the cache serves the old table" "200 HIT " "$(ask $table)"
sleep 2.1
check "then it asks again and gets the new table" "200 EXPIRED [b][7]<br>[a][5]<br>[a][5]<br>" "$(ask $table)"
sleep 2.1
check "unchanged, the server answers 304 and the cache keeps its body" \
  "200 REVALIDATED [b][7]<br>[a][5]<br>[a][5]<br>" "$(ask $table)"
check "other tables are cached apart" "200 MISS " "$(ask /members/orvane/ZTextend7.php)"
check "paths outside the tables are not proxied" "404" "$(ask /index.html | head -c 3)"
stored=$(grep -c ' GET ZTarcade7 submit 200 ' "$work/access.log")
check "every submission reached the server" "3" "$stored"
check "the log names the players, not the proxy" "1" "$(grep -c '127.0.0.3 GET ZTarcade7 submit 200' "$work/access.log")"
check "the revalidation was a 304" "1" "$(grep -c 'GET ZTarcade7 fetch 304' "$work/access.log")"

if [ $failures -ne 0 ]; then
  echo "--- access log"; cat "$work/access.log"; echo "--- nginx"; cat "$work/nginx.err"
  exit 1
fi
