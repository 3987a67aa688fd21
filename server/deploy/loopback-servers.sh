# Sourced by the tests and benchmarks that run the score server, and nginx in front of it, on
# loopback. Both are stopped on exit.

# Debian installs nginx in /usr/sbin, which a user's PATH may lack.
PATH=$PATH:/usr/sbin

server_pid= nginx_pid= loopback_work=
stop_loopback_servers() {
  [ -n "$server_pid" ] && kill -TERM "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  [ -n "$nginx_pid" ] && kill -QUIT "$nginx_pid" 2>/dev/null && wait "$nginx_pid" 2>/dev/null
  [ -n "$loopback_work" ] && rm -rf "$loopback_work"
}
trap stop_loopback_servers EXIT

#   start_scored WORK SCORED [OPTIONS...]
# Runs the server on a loopback port of its choosing with WORK/scores.db and WORK/password (its
# complaints in WORK/scored.err), and waits until it says where it listens. Sets server_pid
# and server_port (empty when it never said). WORK is removed on exit.
start_scored() {
  local work=$1 address=
  shift
  loopback_work=$work
  "$@" --listen 127.0.0.1:0 --db "$work/scores.db" --password-file "$work/password" \
    >"$work/listen" 2>"$work/scored.err" &
  server_pid=$!
  for _ in $(seq 100); do
    read -r _ address 2>/dev/null <"$work/listen" && [ -n "${address:-}" ] && break
    sleep 0.05
  done
  server_port=${address##*:}
}

#   start_nginx WORK PROBE_PATH WRITE_CONF [ARGS...]
# Runs nginx from WORK/nginx.conf, written by "WRITE_CONF ARGS... PORT" for a free-looking
# loopback port (five ports are tried: another program may hold one), and waits until
# PROBE_PATH answers through it (ss tells that it holds the port). Sets nginx_pid and nginx_port; returns 1 when nginx never
# answered (its complaints are in WORK/nginx.start).
start_nginx() {
  local work=$1 probe=$2 candidate
  shift 2
  nginx_pid= nginx_port=
  for _ in 1 2 3 4 5; do
    # Below the ephemeral range, so that no client socket holds it.
    candidate=$((20000 + RANDOM % 12000))
    "$@" "$candidate" >"$work/nginx.conf"
    nginx -c "$work/nginx.conf" -p "$work" 2>>"$work/nginx.start" &
    nginx_pid=$!
    for _ in $(seq 40); do
      # The answer counts only when this nginx holds the port: another program may answer there.
      if curl -s -o /dev/null "http://127.0.0.1:$candidate$probe" &&
        ss -Hltnp "sport = :$candidate" | grep -q "pid=$nginx_pid,"; then
        nginx_port=$candidate
        return 0
      fi
      kill -0 "$nginx_pid" 2>/dev/null || break
      sleep 0.05
    done
    kill -QUIT "$nginx_pid" 2>/dev/null
    wait "$nginx_pid" 2>/dev/null
    nginx_pid=
  done
  return 1
}
