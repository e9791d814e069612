#!/usr/bin/env bash
# The nginx example in front of the server, for real: nginx -t accepts it, and
# with a self-signed certificate on 127.0.0.1 nginx serves the site over TLS,
# sends plain HTTP to https, and carries a WebSocket to the server's rooms with
# the page's Origin, so a room is made and its seat taken through it; a page
# of another origin is refused.
#     nginx_test.sh SERVER-PROGRAM
set -euo pipefail
source "$(dirname "$0")/common.sh"
needCommands nginx openssl curl
python=/usr/bin/python3
"$python" -c 'import websockets' 2>/dev/null || { echo "skipped: python3-websockets is not installed"; exit 77; }
server=$1
example="$(dirname "$0")/../nginx-trudgemere.conf"
origin=https://play.example.org

freePort() { "$python" -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
backend=$(freePort) tls=$(freePort) plain=$(freePort)

mkdir -p "$work/site" "$work/data" "$work/nginx/logs"
echo '<!doctype html><title>Trudgemere</title>' >"$work/site/index.html"
"$server" --listen "127.0.0.1:$backend" --site "$work/site" --data "$work/data" --origin "$origin" \
    2>"$work/server.log" &
serverPid=$!
trap 'kill "$serverPid" 2>/dev/null; [ ! -f "$work/nginx/nginx.pid" ] || kill "$(cat "$work/nginx/nginx.pid")" 2>/dev/null; rm -rf "$work"' EXIT

openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 \
    -addext subjectAltName=IP:127.0.0.1 -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null ||
    fail "openssl could not make a certificate"
# The example as it stands, but for its ports, certificate and key.
sed -e "s|127.0.0.1:8080|127.0.0.1:$backend|" \
    -e "s|listen 443 |listen 127.0.0.1:$tls |; /listen \[::\]/d" \
    -e "s|listen 80;|listen 127.0.0.1:$plain;|" \
    -e "s|/etc/ssl/certs/play.example.org.pem|$work/cert.pem|" \
    -e "s|/etc/ssl/private/play.example.org.key|$work/key.pem|" \
    "$example" >"$work/nginx/trudgemere.conf"
cat >"$work/nginx/nginx.conf" <<CONF
pid $work/nginx/nginx.pid;
error_log $work/nginx/logs/error.log;
events {}
http {
    access_log off;
    client_body_temp_path $work/nginx/body;
    proxy_temp_path $work/nginx/proxy;
    include $work/nginx/trudgemere.conf;
}
CONF
nginx -t -p "$work/nginx" -c "$work/nginx/nginx.conf" >"$work/nginx-t.txt" 2>&1 ||
    { cat "$work/nginx-t.txt" >&2; fail "nginx -t refuses the example"; }
nginx -p "$work/nginx" -c "$work/nginx/nginx.conf" || fail "nginx did not start"
for _ in $(seq 50); do
    curl -s -o /dev/null "http://127.0.0.1:$backend/" && break
    sleep 0.1
done

expectSame "the redirect to https" "301 https://127.0.0.1/" \
    "$(curl -s -o /dev/null -w '%{http_code} %{redirect_url}' "http://127.0.0.1:$plain/")"
page=$(curl -s --cacert "$work/cert.pem" "https://127.0.0.1:$tls/") || fail "no page over TLS"
[[ $page == *"<title>Trudgemere</title>"* ]] || fail "the page over TLS is not the site's: $page"

"$python" - "$tls" "$work/cert.pem" "$origin" >"$work/ws.txt" 2>&1 <<'PY' || { cat "$work/ws.txt" >&2; fail "the WebSocket through nginx"; }
import asyncio, ssl, sys
import websockets

port, cert, origin = sys.argv[1], sys.argv[2], sys.argv[3]
context = ssl.create_default_context(cafile=cert)
url = f"wss://127.0.0.1:{port}/ws"

async def main():
    async with websockets.connect(url, ssl=context, origin=origin) as page:
        await page.send("make 1")
        made = await asyncio.wait_for(page.recv(), 10)
        assert isinstance(made, str) and made.startswith("made "), made
        seat = made.split()[2]
        await page.send("join " + seat)
        said = await asyncio.wait_for(page.recv(), 10)
        assert said == "seat 1", said
        # The room's status (text) comes beside its paints (binary).
        paint = await asyncio.wait_for(page.recv(), 10)
        while isinstance(paint, str) and paint.startswith("status "):
            paint = await asyncio.wait_for(page.recv(), 10)
        assert isinstance(paint, bytes) and len(paint) > 100, paint
        print("room made and seat taken, first paint", len(paint), "bytes")
    try:
        async with websockets.connect(url, ssl=context, origin="https://elsewhere.example"):
            raise SystemExit("a page of another origin was let in")
    except websockets.exceptions.InvalidStatusCode as refused:
        assert refused.status_code == 403, refused.status_code
        print("another origin refused")

asyncio.run(main())
PY
cat "$work/ws.txt"
