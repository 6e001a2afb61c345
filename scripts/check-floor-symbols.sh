#!/usr/bin/env bash
# Checks that a library needs no symbol its floors do not define: every symbol its archive leaves
# undefined must be defined by the libraries it links (its link closure: the project's archives
# below it and the outside libraries they name) or by the toolchain's own libraries. A symbol of a
# floor above or beside it (the frame, another screen area) is defined nowhere in that closure, so
# a library that calls one fails here, before any program that links it fails to link.
#
#   scripts/check-floor-symbols.sh NAME ARCHIVE CLOSURE_LIST CACHE_FOLDER
#
# CLOSURE_LIST names one library file a line, an archive or a shared object. What each file defines is kept in CACHE_FOLDER while the file is
# unchanged, so the checks of a build read each archive once. Prints one line per symbol missing
# and fails when there is any.
set -euo pipefail
export LC_ALL=C

if [ $# -ne 4 ]; then
  echo "usage: $0 NAME ARCHIVE CLOSURE_LIST CACHE_FOLDER" >&2
  exit 2
fi
name=$1 archive=$2 closure=$3 cache=$4
mkdir -p "$cache"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The names a library file defines (versions taken off a shared object's names), one a line.
definitions() {
  case "$(head -c 4 "$1")" in
  $'\x7fELF') nm -P -D --defined-only "$1" 2>/dev/null | awk '{ sub(/@.*/, "", $1); print $1 }' ;;
  *) nm -P -g --defined-only "$1" 2>/dev/null | awk 'NF >= 2 && $1 !~ /:$/ { print $1 }' ;;
  esac
}

# A library file's definitions, from the cache while the file is unchanged; a changed file's older
# entry is dropped.
cached_definitions() {
  local file=$1 place key
  place=$(printf '%s' "$file" | md5sum | cut -c1-32)
  key=$place-$(stat -L -c %.9Y-%s "$file" | tr . -)
  if [ ! -e "$cache/$key" ]; then
    definitions "$file" | sort -u > "$cache/$key.tmp$$"
    mv "$cache/$key.tmp$$" "$cache/$key"
    find "$cache" -name "$place-*" ! -name "$key" ! -name "*.tmp*" -delete
  fi
  cat "$cache/$key"
}

# Symbols the linker itself or the start files define.
linker_defined='^(__dso_handle|_GLOBAL_OFFSET_TABLE_|_DYNAMIC|__ehdr_start|__executable_start|_edata|_end|__bss_start|__(start|stop)_.*|__(preinit|init|fini)_array_(start|end))$'

{
  definitions "$archive"
  while read -r file; do
    if [ -n "$file" ]; then cached_definitions "$file"; fi
  done < "$closure"
} | sort -u > "$work/defined"

# An archive that cannot be read fails here rather than passing with nothing read.
nm -P -g --undefined-only "$archive" > "$work/undefined"
awk '$2 == "U" { print $1 }' "$work/undefined" | sort -u | comm -23 - "$work/defined" |
  { grep -Ev "$linker_defined" || true; } > "$work/missing"

if [ -s "$work/missing" ]; then
  while read -r symbol; do
    echo "$name needs $(c++filt "$symbol"), a symbol its floors do not define"
  done < "$work/missing"
  echo "$name: $(wc -l < "$work/missing") symbol(s) its floors do not define" >&2
  exit 1
fi
