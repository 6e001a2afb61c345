#!/usr/bin/env bash
# Checks that no screen area's library needs a symbol of the frame or of another area: every symbol
# an area's archive leaves undefined must not be strongly defined (T, D, B, R) in the frame's
# archive or in another area's. Weak symbols (inline functions, templates) are made wherever they
# are used and stand aside.
#
#   scripts/check-area-symbols.sh FRAME_ARCHIVE AREA_ARCHIVE...
#
# Prints one line per symbol that runs across and fails when there is any.
set -euo pipefail
export LC_ALL=C

if [ $# -lt 2 ]; then
  echo "usage: $0 FRAME_ARCHIVE AREA_ARCHIVE..." >&2
  exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# nm -P prints "name type [value size]"; member headers and local symbols are left out.
strong_definitions() { nm -P -g --defined-only "$1" 2>/dev/null | awk '$2 ~ /^[TDBR]$/ { print $1 }' | sort -u; }
undefined() { nm -P -g --undefined-only "$1" 2>/dev/null | awk '$2 == "U" { print $1 }' | sort -u; }

for archive in "$@"; do
  strong_definitions "$archive" > "$work/$(basename "$archive").defined"
done

frame=$1
shift
crossings=0
for area in "$@"; do
  name=$(basename "$area")
  # What the area uses and does not define itself.
  undefined "$area" | comm -23 - "$work/$name.defined" > "$work/$name.needed"
  for other in "$frame" "$@"; do
    [ "$other" = "$area" ] && continue
    while read -r symbol; do
      echo "$name needs $(c++filt "$symbol") of $(basename "$other")"
      crossings=$((crossings + 1))
    done < <(comm -12 "$work/$name.needed" "$work/$(basename "$other").defined")
  done
done
if [ "$crossings" -gt 0 ]; then
  echo "$crossings symbol(s) of the frame or another area needed by an area" >&2
  exit 1
fi
