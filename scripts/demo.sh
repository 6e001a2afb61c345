#!/usr/bin/env bash
# The demo: starts the local service with its demo account on a free port, signs in with quenta-cli
# for a few seconds, synchronises its groups, shows a refused sign-in, and stops the service.
set -euo pipefail

build=${1:-build}
service_program="$build/tools/local-service/program/local-service"
cli="$build/tools/quenta-cli/quenta-cli"
work=$(mktemp -d)
service_log="$work/service.log"

"$service_program" --port 0 --demo >"$service_log" 2>&1 &
service_pid=$!
trap 'kill "$service_pid" 2>/dev/null || true; wait "$service_pid" 2>/dev/null || true; rm -rf "$work"' EXIT

port=""
for _ in $(seq 100); do
    port=$(sed -n 's/^local-service listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$service_log")
    [ -n "$port" ] && break
    kill -0 "$service_pid" 2>/dev/null || break
    sleep 0.1
done
if [ -z "$port" ]; then
    echo "demo: the local service did not start:" >&2
    cat "$service_log" >&2
    exit 1
fi
mobile=$(sed -n 's/^demo account: mobile \([0-9]*\), password .*$/\1/p' "$service_log")
password=$(sed -n 's/^demo account: mobile [0-9]*, password \(.*\)$/\1/p' "$service_log")

echo "== local service on 127.0.0.1:$port, demo account $mobile"
echo "== quenta-cli signin (3 seconds online, then sign-out)"
QUENTA_HOME="$work/client" "$cli" signin --server "127.0.0.1:$port" --mobile "$mobile" --password "$password" --seconds 3
echo "== quenta-cli sync (the demo account's groups into a local store)"
QUENTA_HOME="$work/client" QUENTA_PASSWORD="$password" "$cli" sync --server "127.0.0.1:$port" --mobile "$mobile"
echo "== quenta-cli signin with a wrong password"
if QUENTA_HOME="$work/client-refused" "$cli" signin --server "127.0.0.1:$port" --mobile "$mobile" --password wrong --seconds 1; then
    echo "demo: the wrong password was accepted" >&2
    exit 1
fi
echo "== done: the service is stopped"
