#!/usr/bin/env bash
# The client in its window: starts the local service with its demo account on a free port and
# opens quenta pointed at it, with a fresh data folder; closing the window stops both.
set -euo pipefail

build=${1:-build}
"$(dirname "$0")/require-display.sh"
source "$(dirname "$0")/local-service.sh"
start_local_service "$build"

echo "== local service on 127.0.0.1:$port (web host 127.0.0.1:$web_port); sign in as $mobile (password $password) or register a new mobile"
cli="$build/tools/quenta-cli/quenta-cli"
echo "== from a second terminal the demo peer $peer talks with $mobile in the window: it sends with"
echo "   QUENTA_HOME=$work/peer QUENTA_PASSWORD=$password $cli send --server 127.0.0.1:$port --mobile $peer --to $mobile --text 你好"
echo "== and prints the window's answers with"
echo "   QUENTA_HOME=$work/peer-listen QUENTA_PASSWORD=$password $cli listen --server 127.0.0.1:$port --mobile $peer --seconds 3600"
echo "== the conversation with $organisation_account (the demo organisation's account) opens its administrator"
echo "   information from the peer's head; administration asks for that account's password: $organisation_password"
echo "== the check codes it sends by SMS (registration, password reset) are printed here and logged in $service_log"
# Ends with this script.
tail -n +1 --pid=$$ -f "$service_log" | grep --line-buffered '^check code sent by SMS' &
QUENTA_HOME="$work/client" QUENTA_SERVICE_HOST=127.0.0.1 QUENTA_SERVICE_PORT="$port" \
    QUENTA_WEB_HOST="127.0.0.1:$web_port" QUENTA_PLACES_URL="http://127.0.0.1:$web_port" \
    QUENTA_WEB_MAP_HOST="127.0.0.1:$web_port" QUENTA_POSITION="${QUENTA_POSITION:-39.908722,116.397499}" \
    "$build/tools/quenta/quenta"
