#!/usr/bin/env bash
# Loopback load figures for zentara-scored beside nginx serving the same
# table reply as a static file, in one run.
#
#   bench/server/bench.sh [path/to/zentara-scored] [seconds per run, 10-20]
#
# Every request uses its own connection ("Connection: close"), as the game
# does. Prints one line per figure: name value unit.
set -u

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/../../server/deploy/loopback-servers.sh"
scored=${1:-}
if [ -z "$scored" ]; then
  for c in "$here/../../build/server/zentara-scored" /work/build-server/zentara-scored; do
    [ -x "$c" ] && scored=$c && break
  done
fi
secs=${2:-10}
[ "$secs" -lt 10 ] && secs=10
[ "$secs" -gt 20 ] && secs=20
if [ ! -x "${scored:-}" ]; then echo "zentara-scored not found; pass its path" >&2; exit 2; fi
for tool in wrk nginx curl; do
  command -v $tool >/dev/null || { echo "$tool is needed" >&2; exit 2; }
done

work=$(mktemp -d)
loopback_work=$work
chmod 755 "$work"

password=$(tr -dc 'A-Za-z0-9' </dev/urandom | head -c 24)
printf '%s\n' "$password" >"$work/password"
chmod 600 "$work/password"

# Ours: the same thread count as nginx's workers, no rate or per-address
# limit since every request comes from 127.0.0.1.
start_scored "$work" "$scored" --threads 2 --rate-limit 0 --per-ip-connections 0 --max-connections 2048 \
  --access-log off || exit 1
base=http://127.0.0.1:$server_port
fetch_path=/members/orvane/ZTarcade7.php

# A full table of 30 entries, as players would see it.
for i in $(seq 30); do
  curl -s -o /dev/null "$base$fetch_path?password=$password&name=Player$i&score=$((i * 1234))"
done
curl -s "$base$fetch_path" >"$work/reply"

mkdir -p "$work/root/members/orvane"
cp "$work/reply" "$work/root$fetch_path"
chmod -R a+rX "$work/root"
mkdir -p "$work/tmp"
# nginx serving the reply as a static file: what the fastest server could answer.
static_conf() {
  cat <<CONF
worker_processes 2;
daemon off;
pid $work/nginx.pid;
error_log $work/nginx.err;
events { worker_connections 4096; }
http {
  access_log off;
  types { }
  default_type text/plain;
  client_body_temp_path $work/tmp;
  proxy_temp_path $work/tmp;
  fastcgi_temp_path $work/tmp;
  uwsgi_temp_path $work/tmp;
  scgi_temp_path $work/tmp;
  server {
    listen 127.0.0.1:$1;
    root $work/root;
  }
}
CONF
}
if ! start_nginx "$work" "$fetch_path" static_conf; then
  echo "nginx did not start" >&2; cat "$work/nginx.start" "$work/nginx.err" >&2 2>/dev/null; exit 1
fi
if ! cmp -s "$work/reply" <(curl -s "http://127.0.0.1:$nginx_port$fetch_path"); then
  echo "nginx does not serve the same reply" >&2
  exit 1
fi

cat >"$work/submit.lua" <<'LUA'
local n = 0
local tag = tostring(math.random(100000, 999999))
local pw = os.getenv("ZENTARA_BENCH_PASSWORD")
request = function()
  n = n + 1
  local path = "/members/orvane/ZTextend7.php?password=" .. pw ..
      "&name=b" .. tag .. "&score=" .. n
  return wrk.format("GET", path, { ["Connection"] = "close" })
end
LUA

# runs: label url connections [script]
# Prints rate and p99 latency (ms); complains about errors.
run_wrk() {
  local label=$1 url=$2 conns=$3 script=${4:-}
  local out="$work/wrk-$label.txt"
  local args=(-t2 -c"$conns" -d"${secs}s" --latency --timeout 5s -H "Connection: close")
  [ -n "$script" ] && args+=(-s "$script")
  ZENTARA_BENCH_PASSWORD=$password wrk "${args[@]}" "$url" >"$out" 2>&1
  local rate p99
  rate=$(awk '/Requests\/sec/ {print $2}' "$out")
  p99=$(awk '$1 == "99%" {v=$2; if (v ~ /us$/) {sub(/us/,"",v); v/=1000} else if (v ~ /ms$/) {sub(/ms/,"",v)} else if (v ~ /s$/) {sub(/s/,"",v); v*=1000}; print v}' "$out")
  local errors
  errors=$(awk '/Socket errors|Non-2xx/ {print}' "$out" | tr '\n' ' ')
  echo "$label.rate ${rate:-0} req/s"
  echo "$label.p99 ${p99:-0} ms"
  [ -n "$errors" ] && echo "# $label: $errors" >&2
  eval "R_$label=${rate:-0}; P_$label=${p99:-0}"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "nan" }'; }

ours="$base$fetch_path"
theirs="http://127.0.0.1:$nginx_port$fetch_path"

mean() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (a + b) / 2 }'; }

# Fetches run twice in the order nginx, ours, ours, nginx so that drift in
# the machine's load falls on both alike; the figures are the means.
for c in 8 64; do
  run_wrk "nginx_fetch_c${c}_1" "$theirs" $c
  run_wrk "scored_fetch_c${c}_1" "$ours" $c
  run_wrk "scored_fetch_c${c}_2" "$ours" $c
  run_wrk "nginx_fetch_c${c}_2" "$theirs" $c
  for who in nginx scored; do
    eval "R_${who}_fetch_c$c=\$(mean \$R_${who}_fetch_c${c}_1 \$R_${who}_fetch_c${c}_2)"
    eval "P_${who}_fetch_c$c=\$(mean \$P_${who}_fetch_c${c}_1 \$P_${who}_fetch_c${c}_2)"
  done
  run_wrk "scored_submit_c$c" "$base/members/orvane/ZTextend7.php" $c "$work/submit.lua"
done

# 256 idle connections held open against each server while 8 clients fetch.
hold_idle() {
  local port=$1
  idle_fds=()
  for _ in $(seq 256); do
    exec {fd}<>/dev/tcp/127.0.0.1/$port && idle_fds+=("$fd")
  done
}
release_idle() {
  for fd in "${idle_fds[@]}"; do exec {fd}>&-; done
}
# A p99 from one run is at the mercy of a moment's load on a shared machine:
# the same nginx, ours, ours, nginx order as above, and the means.
idle_run() {
  local who=$1 n=$2
  if [ "$who" = nginx ]; then hold_idle "$nginx_port"; else hold_idle "$server_port"; fi
  if [ "$who" = nginx ]; then run_wrk "nginx_fetch_idle256_$n" "$theirs" 8
  else run_wrk "scored_fetch_idle256_$n" "$ours" 8; fi
  release_idle
}
idle_run nginx 1
idle_run scored 1
idle_run scored 2
idle_run nginx 2
for who in nginx scored; do
  eval "P_${who}_fetch_idle256=\$(mean \$P_${who}_fetch_idle256_1 \$P_${who}_fetch_idle256_2)"
done

stored=$(sqlite3 "$work/scores.db" "SELECT count(*) FROM scores WHERE board='ZTextend7'" 2>/dev/null || echo "?")
echo "scored_submissions_stored $stored rows"

for c in 8 64; do
  eval "a=\$R_scored_fetch_c$c b=\$R_nginx_fetch_c$c s=\$R_scored_submit_c$c pa=\$P_scored_fetch_c$c pb=\$P_nginx_fetch_c$c"
  echo "ratio_fetch_rate_c$c $(ratio "$a" "$b") x_nginx"
  echo "ratio_submit_rate_c$c $(ratio "$s" "$b") x_nginx"
  echo "p99_fetch_c$c $pa ms (nginx $pb ms, limit $(awk -v p="$pb" 'BEGIN{printf "%.2f", 2*p+2}') ms)"
done
echo "p99_fetch_idle256 $P_scored_fetch_idle256 ms (nginx $P_nginx_fetch_idle256 ms, limit $(awk -v p="$P_nginx_fetch_idle256" 'BEGIN{printf "%.2f", 10*p}') ms)"
