#!/bin/sh
# Collaboration server benchmarks on loopback. Usage: bench/collab/run.sh <build dir> [seconds]
# Needs wrk, nginx (nginx-light) and python3; builds korval-bench-collab in the given build dir.
set -eu
BUILD=$(cd "$1" && pwd)
DUREE=${2:-10}
ICI=$(cd "$(dirname "$0")" && pwd)
cmake --build "$BUILD" --target korval-bench-collab -j2 >/dev/null
TRAVAIL=$(mktemp -d /tmp/korval-bench-collab.XXXXXX)
SERVEUR_PID=""
NGINX_PID=""
nettoyer() {
  [ -n "$SERVEUR_PID" ] && kill "$SERVEUR_PID" 2>/dev/null || true
  [ -n "$NGINX_PID" ] && kill "$NGINX_PID" 2>/dev/null || true
  rm -rf "$TRAVAIL"
}
trap nettoyer EXIT INT TERM

"$BUILD/korval-bench-collab" 2000 "$TRAVAIL" > "$TRAVAIL/serveur.log" 2>&1 &
SERVEUR_PID=$!
for _ in $(seq 50); do grep -q '^PORT=' "$TRAVAIL/serveur.log" 2>/dev/null && break; sleep 0.2; done
PORT=$(sed -n 's/^PORT=\([0-9]*\) .*/\1/p' "$TRAVAIL/serveur.log")
export KORVAL_JETON=$(cat "$TRAVAIL/jeton")
echo "Corps de /api/wifi/snapshot : $(wc -c < "$TRAVAIL/snapshot.json") octets, 2000 enregistrements"

# nginx serving the same bytes, keep-alive off, on a free loopback port.
PORT_NGINX=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
mkdir -p "$TRAVAIL/www/api/wifi" "$TRAVAIL/nginx"
chmod 755 "$TRAVAIL"
cp "$TRAVAIL/snapshot.json" "$TRAVAIL/www/api/wifi/snapshot"
cat > "$TRAVAIL/nginx.conf" <<CONF
daemon off;
user root root;
worker_processes auto;
pid $TRAVAIL/nginx/nginx.pid;
error_log $TRAVAIL/nginx/error.log;
events { worker_connections 4096; }
http {
  access_log off;
  client_body_temp_path $TRAVAIL/nginx;
  proxy_temp_path $TRAVAIL/nginx;
  fastcgi_temp_path $TRAVAIL/nginx;
  uwsgi_temp_path $TRAVAIL/nginx;
  scgi_temp_path $TRAVAIL/nginx;
  keepalive_timeout 0;
  sendfile on;
  default_type application/json;
  server { listen 127.0.0.1:$PORT_NGINX; root $TRAVAIL/www; add_header Cache-Control no-store; }
}
CONF
nginx -c "$TRAVAIL/nginx.conf" -p "$TRAVAIL/nginx" &
NGINX_PID=$!
sleep 0.5

echo "== GET /api/wifi/snapshot, ${DUREE} s, 2 fils, 32 connexions, une requête par connexion"
echo "-- nginx (mêmes octets, fichier statique)"
wrk -t2 -c32 -d"${DUREE}s" -s "$ICI/snapshot.lua" "http://127.0.0.1:$PORT_NGINX/api/wifi/snapshot" | grep -E 'Requests/sec|Transfer/sec|Latency|Non-2xx'
echo "-- serveur de collaboration"
wrk -t2 -c32 -d"${DUREE}s" -s "$ICI/snapshot.lua" "http://127.0.0.1:$PORT/api/wifi/snapshot" | grep -E 'Requests/sec|Transfer/sec|Latency|Non-2xx'

echo "== POST /api/wifi/mutate (upserts acceptés, file vidée sur disque avant chaque réponse), ${DUREE} s"
wrk -t2 -c16 -d"${DUREE}s" -s "$ICI/mutate.lua" "http://127.0.0.1:$PORT/api/wifi/mutate" | grep -E 'Requests/sec|Latency|Non-2xx'

echo "== 1000 connexions inactives"
python3 "$ICI/inactives.py" "$PORT" 1000
kill "$SERVEUR_PID"; wait "$SERVEUR_PID" 2>/dev/null || true; SERVEUR_PID=""
grep MUTATIONS_TIREES "$TRAVAIL/serveur.log" || true

echo "== Corps de 4 Mio concurrents : tirer_mutations_wifi toutes les 100 ms et /api/wifi/info pendant ${DUREE} s"
rm -rf "$TRAVAIL/gros" && mkdir -p "$TRAVAIL/gros"
KORVAL_BENCH_TIRAGE_MS=100 "$BUILD/korval-bench-collab" 200 "$TRAVAIL/gros" > "$TRAVAIL/gros.log" 2>&1 &
SERVEUR_PID=$!
for _ in $(seq 50); do grep -q '^PORT=' "$TRAVAIL/gros.log" 2>/dev/null && break; sleep 0.2; done
PORT=$(sed -n 's/^PORT=\([0-9]*\) .*/\1/p' "$TRAVAIL/gros.log")
for n in 4 8; do
  python3 "$ICI/gros_corps.py" "$PORT" "$(cat "$TRAVAIL/gros/jeton")" "$n" "$DUREE"
done
kill "$SERVEUR_PID"; wait "$SERVEUR_PID" 2>/dev/null || true; SERVEUR_PID=""
grep TIRAGES "$TRAVAIL/gros.log" || true
