#!/usr/bin/env bash
# The client in its window: starts the local service with its demo account on a free port and
# opens quenta signed in to it; closing the window stops both.
set -euo pipefail

build=${1:-build}
source "$(dirname "$0")/local-service.sh"
start_local_service "$build"

echo "== local service on 127.0.0.1:$port, demo account $mobile"
QUENTA_HOME="$work/client" QUENTA_SERVICE_HOST=127.0.0.1 QUENTA_SERVICE_PORT="$port" QUENTA_MOBILE="$mobile" \
    QUENTA_PASSWORD="$password" "$build/tools/quenta/quenta"
