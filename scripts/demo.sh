#!/usr/bin/env bash
# The demo: starts the local service with its demo account on a free port, signs in with quenta-cli
# for a few seconds, synchronises its groups, shows a refused sign-in, and stops the service.
set -euo pipefail

build=${1:-build}
cli="$build/tools/quenta-cli/quenta-cli"
source "$(dirname "$0")/local-service.sh"
start_local_service "$build"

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
