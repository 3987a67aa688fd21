#!/usr/bin/env bash
# Writes an nginx.conf that runs nginx-zentara.conf unprivileged from a work directory, on
# loopback ports of one's choosing (for the tests and benchmarks):
#   local-nginx.sh WORK_DIR LISTEN_PORT SERVER_PORT [WORKERS] > WORK_DIR/nginx.conf
#   nginx -c WORK_DIR/nginx.conf -p WORK_DIR
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$1 listen=$2 upstream=$3 workers=${4:-2}
mkdir -p "$work/cache" "$work/tmp"
# Started as root, nginx runs its workers as an unprivileged user.
chmod a+rx "$work"
chmod a+rwx "$work/cache" "$work/tmp"
cat <<CONF
worker_processes $workers;
daemon off;
pid $work/nginx.pid;
error_log $work/nginx.err;
events { worker_connections 4096; }
http {
  access_log off;
  client_body_temp_path $work/tmp;
  proxy_temp_path $work/tmp;
  fastcgi_temp_path $work/tmp;
  uwsgi_temp_path $work/tmp;
  scgi_temp_path $work/tmp;
$(sed -e "s|/var/cache/nginx/zentara|$work/cache|" \
      -e "s|server 127.0.0.1:8080;|server 127.0.0.1:$upstream;|" \
      -e "s|listen 80;|listen 127.0.0.1:$listen;|" "$here/nginx-zentara.conf")
}
CONF
