#!/usr/bin/env bash
# The demo: starts the local service with its demo accounts on a free port, signs in with quenta-cli
# for a few seconds, synchronises the demo account and prints what its store holds, shows a refused
# sign-in; then the two accounts talk: B listens while A sends B a text and a picture and the group
# they share a text, and B, offline, misses a message that its next sync brings. Then it stops the
# service.
set -euo pipefail

build=${1:-build}
cli="$build/tools/quenta-cli/quenta-cli"
source "$(dirname "$0")/local-service.sh"
start_local_service "$build"

echo "== local service on 127.0.0.1:$port, demo account $mobile"
echo "== quenta-cli signin (3 seconds online, then sign-out)"
QUENTA_HOME="$work/client" "$cli" signin --server "127.0.0.1:$port" --mobile "$mobile" --password "$password" --seconds 3
echo "== quenta-cli sync (sign-in, the start-up synchronisation, then what the local store holds)"
QUENTA_HOME="$work/client" QUENTA_PASSWORD="$password" "$cli" sync --server "127.0.0.1:$port" --mobile "$mobile"
echo "== quenta-cli signin with a wrong password"
if QUENTA_HOME="$work/client-refused" "$cli" signin --server "127.0.0.1:$port" --mobile "$mobile" --password wrong --seconds 1; then
    echo "demo: the wrong password was accepted" >&2
    exit 1
fi
group=$(sed -n 's/^demo group: \([0-9]*\)$/\1/p' "$service_log")
server="127.0.0.1:$port"
export QUENTA_PASSWORD="$password"
echo "== B ($peer) listens; A ($mobile) sends B a text and a picture, and the group $group a text"
# The log is made before the listener starts, so the wait below reads it from the first look.
: >"$work/listen.log"
QUENTA_HOME="$work/peer" "$cli" listen --server "$server" --mobile "$peer" --seconds 6 >"$work/listen.log" 2>&1 &
listen_pid=$!
for _ in $(seq 100); do
    grep -q '^status 2 ' "$work/listen.log" && break
    sleep 0.1
done
printf '\x89PNG\r\n\x1a\ndemo picture' >"$work/picture.png"
QUENTA_HOME="$work/client" "$cli" send --server "$server" --mobile "$mobile" --to "$peer" --text "Hello from A" | grep '^sent '
QUENTA_HOME="$work/client" "$cli" send --server "$server" --mobile "$mobile" --to "$peer" --file "$work/picture.png" | grep '^sent '
QUENTA_HOME="$work/client" "$cli" send --server "$server" --mobile "$mobile" --group "$group" --text "Hello team" | grep '^sent '
wait "$listen_pid"
echo "== what B printed (dialog, sender, text or attachment)"
grep -P '\t' "$work/listen.log"
echo "== B is offline; A sends once more, and B's next sync brings it"
QUENTA_HOME="$work/client" "$cli" send --server "$server" --mobile "$mobile" --to "$peer" --text "Are you there?" | grep '^sent '
QUENTA_HOME="$work/peer" "$cli" sync --server "$server" --mobile "$peer" | grep '^messages '
echo "== done: the service is stopped"
