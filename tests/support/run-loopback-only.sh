#!/bin/sh
# Runs a test program in a network namespace of its own whose only network is loopback.
# Exits 77 (skipped) where no such namespace can be made.
if ! command -v unshare >/dev/null 2>&1 || ! command -v ip >/dev/null 2>&1; then
    echo "skipped: unshare or ip is missing, no loopback-only network namespace here"
    exit 77
fi
if ! unshare -rn true 2>/dev/null; then
    echo "skipped: this machine does not allow a network namespace (unshare -rn)"
    exit 77
fi
exec unshare -rn sh -c 'ip link set lo up && exec "$@"' run-loopback-only "$@"
