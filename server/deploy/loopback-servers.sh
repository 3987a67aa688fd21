# Sourced by the tests and benchmarks that run the score server, and nginx in front of it, on
# loopback. Both are stopped on exit, and the folder in loopback_work (when a script sets it) is
# removed. A script with an EXIT trap of its own calls stop_loopback_servers from it.

# Debian installs nginx in /usr/sbin, which a user's PATH may lack.
PATH=$PATH:/usr/sbin

server_pid= server_port= nginx_pid= loopback_work=
# Never fails: it runs from EXIT traps, where a failure under `set -e` would replace the
# script's own exit status.
stop_loopback_servers() {
  stop_scored
  if [ -n "$nginx_pid" ]; then
    kill -QUIT "$nginx_pid" 2>/dev/null || true
    wait "$nginx_pid" 2>/dev/null || true
    nginx_pid=
  fi
  if [ -n "$loopback_work" ]; then rm -rf "$loopback_work"; fi
  return 0
}
trap stop_loopback_servers EXIT

# How long the server may take to say where it listens. A server that fails to start exits, which
# is seen at once; this only bounds one that hangs, with room for a loaded machine.
scored_start_limit=30

#   start_scored WORK SCORED [OPTIONS...]
# Runs the server (SCORED: its path, or a command that runs it, such as "prlimit ... PATH") on a
# loopback port of its choosing with WORK/scores.db, and waits until it says where it listens.
# Its password is WORK/password when that file exists, else ZENTARA_SCORE_PASSWORD in its
# environment. It writes where it listens to WORK/listen and appends its complaints (and its
# access log, unless OPTIONS send that elsewhere) to WORK/scored.err. Sets server_pid and
# server_port; returns 1, with the complaints on stderr, when the server exits or hangs first.
start_scored() {
  local work=$1 said= address= password=() deadline=$((SECONDS + scored_start_limit))
  shift
  if [ -e "$work/password" ]; then password=(--password-file "$work/password"); fi
  # Emptied here, not by the server's redirection: a line left by an earlier start is not read.
  : >"$work/listen"
  "$@" --listen 127.0.0.1:0 --db "$work/scores.db" "${password[@]}" >>"$work/listen" 2>>"$work/scored.err" &
  server_pid=$! server_port=
  until read -r said address 2>/dev/null <"$work/listen" && [ "$said" = listening ] && [ -n "$address" ]; do
    if ! kill -0 "$server_pid" 2>/dev/null || [ $SECONDS -ge $deadline ]; then
      echo "zentara-scored did not start: $(cat "$work/scored.err")" >&2
      return 1
    fi
    sleep 0.05
  done
  server_port=${address##*:}
}

#   stop_scored
# Stops the server of start_scored and waits for it to end. WORK stays: start_scored on it again
# serves the same database.
stop_scored() {
  if [ -n "$server_pid" ]; then
    kill -TERM "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  server_pid= server_port=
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
