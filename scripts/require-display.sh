#!/usr/bin/env bash
# Exits 2 with one line when there is no desktop to open the client's window on, so `make app`
# says so before it builds or starts anything. Whether the named display opens is quenta's to say.
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
  echo "make app: no display to open the window on (neither \$DISPLAY nor \$WAYLAND_DISPLAY is set); make gallery draws the screens without one" >&2
  exit 2
fi
