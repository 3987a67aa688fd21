# Sourced by the tests and benchmarks that put nginx in front of the server on loopback.
#
#   start_nginx WORK PROBE_PATH WRITE_CONF [ARGS...]
# Runs nginx from WORK/nginx.conf, written by "WRITE_CONF ARGS... PORT" for a free-looking
# loopback port (five ports are tried: another program may hold one), and waits until
# PROBE_PATH answers through it. Sets nginx_pid and nginx_port; returns 1 when nginx never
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
      if curl -s -o /dev/null "http://127.0.0.1:$candidate$probe"; then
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
