#!/usr/bin/env bash
# The client in its window: starts the local service with its demo account on a free port and
# opens quenta signed in to it; closing the window stops both.
set -euo pipefail

build=${1:-build}
work=$(mktemp -d)
service_pid=""
trap '[ -n "$service_pid" ] && { kill "$service_pid" 2>/dev/null || true; wait "$service_pid" 2>/dev/null || true; }; rm -rf "$work"' EXIT
source "$(dirname "$0")/local-service.sh"
start_local_service "$build" "$work"

echo "== local service on 127.0.0.1:$port, demo account $mobile"
QUENTA_HOME="$work/client" QUENTA_SERVICE_HOST=127.0.0.1 QUENTA_SERVICE_PORT="$port" QUENTA_MOBILE="$mobile" \
    QUENTA_PASSWORD="$password" "$build/tools/quenta/quenta"
