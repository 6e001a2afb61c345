# Sourced by the demo and app scripts: start_local_service BUILD makes a work folder ($work),
# starts the local service with its demo accounts on a free port, logging to $service_log
# ($work/service.log), and sets service_pid, port, mobile and password (the demo account's) and
# peer (the demo peer's mobile, same password), organisation_account and organisation_password (the
# demo organisation's account, which has written to the demo account), and web_port (the port of its
# web host: pages and the places stand-in). When the script exits the service is stopped and the
# work folder removed. The client finds the service's certificate through QUENTA_CERTIFICATE_FILE.
start_local_service() {
    local build=$1
    work=$(mktemp -d)
    service_pid=""
    trap '[ -n "$service_pid" ] && { kill "$service_pid" 2>/dev/null || true; wait "$service_pid" 2>/dev/null || true; }; rm -rf "$work"' EXIT
    service_log="$work/service.log"
    export QUENTA_CERTIFICATE_FILE="$work/service-certificate.der"
    "$build/tools/local-service/program/local-service" --port 0 --demo --certificate "$QUENTA_CERTIFICATE_FILE" >"$service_log" 2>&1 &
    service_pid=$!
    port=""
    for _ in $(seq 100); do
        port=$(sed -n 's/^local-service listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$service_log")
        [ -n "$port" ] && break
        kill -0 "$service_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ -z "$port" ]; then
        echo "the local service did not start:" >&2
        cat "$service_log" >&2
        return 1
    fi
    web_port=$(sed -n 's/^local-service web host on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$service_log")
    mobile=$(sed -n 's/^demo account: mobile \([0-9]*\), password .*$/\1/p' "$service_log")
    password=$(sed -n 's/^demo account: mobile [0-9]*, password \(.*\)$/\1/p' "$service_log")
    peer=$(sed -n 's/^demo peer: mobile \([0-9]*\), password .*$/\1/p' "$service_log")
    organisation_account=$(sed -n 's/^demo organisation account: \([^,]*\), password .*$/\1/p' "$service_log")
    organisation_password=$(sed -n 's/^demo organisation account: [^,]*, password \(.*\)$/\1/p' "$service_log")
}
