#!/usr/bin/env bash
# make run: starts the demo game server on loopback, runs the example hall against it,
# and stops the server (by its own pid) afterwards. The hall's screen as it quits is written
# beside the bin folder, as hall.png (build/hall.png for `make run`).
set -euo pipefail
bin="${1:-build/bin}"
top="$(cd "$(dirname "$0")/.." && pwd)"
server_pid=""
cleanup() { if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi; }
trap cleanup EXIT

msg='{"cmd":"hello","value":"from the Android side"}'
if [ -x "$bin/demo-server" ]; then
  portfile="$(mktemp)"
  "$bin/demo-server" --port 0 --port-file "$portfile" &
  server_pid=$!
  for _ in $(seq 1 100); do [ -s "$portfile" ] && break; sleep 0.05; done
  port="$(cat "$portfile")"; rm -f "$portfile"
  echo "demo-server listening on 127.0.0.1:$port (pid $server_pid)"
  export QZ_DEMO_PORT="$port"
fi
shot="$(cd "$bin/.." && pwd)/hall.png"
rm -f "$shot"
"$bin/qzhost" "$top/examples/hall" --seconds 30 --frames 1800 --screenshot "$shot" --message "$msg"
if [ -s "$shot" ]; then echo "the hall's screen is in $shot"; else echo "no screen picture was written" >&2; exit 1; fi
