#!/usr/bin/env bash
# Fetches through the nginx cache of server/deploy against the server alone, and the rate of
# durable submissions, on loopback in one run:
#   bench/server/cache.sh path/to/zentara-scored [seconds per run, default 10]
# Each request uses its own connection, as the game's do. Needs wrk, nginx and curl.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/../../server/deploy/loopback-servers.sh"
scored=$1
secs=${2:-10}
for tool in wrk nginx curl; do
  command -v $tool >/dev/null || { echo "$tool is needed" >&2; exit 2; }
done
work=$(mktemp -d)
loopback_work=$work
password=$(tr -dc 'A-Za-z0-9' </dev/urandom | head -c 24)
printf '%s\n' "$password" >"$work/password"

start_scored "$work" "$scored" --threads 2 --rate-limit 0 --per-ip-connections 0 --max-connections 2048 \
  --trusted-proxy 127.0.0.1 --access-log off || exit 1
path=/members/orvane/ZTarcade7.php
for i in $(seq 30); do
  curl -s -o /dev/null "http://127.0.0.1:$server_port$path?password=$password&name=Player$i&score=$((i * 1234))"
done

proxy_conf() { "$here/../../server/deploy/local-nginx.sh" "$work" "$1" "$server_port" 2; }
start_nginx "$work" "$path" proxy_conf || { echo "nginx did not start" >&2; cat "$work/nginx.start" >&2; exit 1; }
proxy_port=$nginx_port
cmp -s <(curl -s "http://127.0.0.1:$server_port$path") <(curl -s "http://127.0.0.1:$proxy_port$path") ||
  { echo "the cache serves another reply" >&2; exit 1; }

cat >"$work/submit.lua" <<'LUA'
local n = 0
local tag = tostring(math.random(100000, 999999))
local pw = os.getenv("ZENTARA_BENCH_PASSWORD")
request = function()
  n = n + 1
  return wrk.format("GET", "/members/orvane/ZTextend7.php?password=" .. pw .. "&name=b" .. tag ..
                    "&score=" .. n, { ["Connection"] = "close" })
end
LUA

run() {  # run LABEL URL CONNECTIONS [SCRIPT]
  local out="$work/$1.txt" args=(-t$(($3 < 2 ? 1 : 2)) -c"$3" -d"${secs}s" --latency --timeout 5s -H "Connection: close")
  [ -n "${4:-}" ] && args+=(-s "$4")
  ZENTARA_BENCH_PASSWORD=$password wrk "${args[@]}" "$2" >"$out" 2>&1
  local rate p99 errors
  rate=$(awk '/Requests\/sec/ {print $2}' "$out")
  p99=$(awk '$1 == "99%" {print $2}' "$out")
  errors=$(awk '/Socket errors|Non-2xx/ {printf "%s ", $0}' "$out")
  echo "$1 ${rate:-0} req/s p99 ${p99:-?} ${errors}"
}
direct=http://127.0.0.1:$server_port$path
cached=http://127.0.0.1:$proxy_port$path
# In the order direct, cache, cache, direct so that drift in the machine's load falls on both.
run fetch_direct_c64_1 "$direct" 64
run fetch_cache_c64_1 "$cached" 64
run fetch_cache_c64_2 "$cached" 64
run fetch_direct_c64_2 "$direct" 64
for c in 1 8 64; do
  run submit_direct_c$c "http://127.0.0.1:$server_port/members/orvane/ZTextend7.php" $c "$work/submit.lua"
done
echo "stored $(sqlite3 "$work/scores.db" "SELECT count(*) FROM scores WHERE board='ZTextend7'" 2>/dev/null || echo '?') rows"
