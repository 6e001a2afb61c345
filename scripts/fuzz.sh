#!/usr/bin/env bash
# Runs every libFuzzer target of the fuzz build for FUZZ_SECONDS each (60 by default), each with its
# own corpus under BUILD/corpus/<Name> and its seeds and dictionary when it has them, and prints per
# target the executions, the corpus size and any crash file. Exits 1 when a target found a crash.
set -uo pipefail

build=${1:-build-fuzz}
seconds=${FUZZ_SECONDS:-60}
case "$seconds" in '' | *[!0-9]*) echo "FUZZ_SECONDS: a number of seconds expected, not '$seconds'" >&2; exit 2 ;; esac

targets=$(find "$build/fuzz" -type f -name 'fuzz_*' -perm -u+x | sort)
[ -n "$targets" ] || { echo "no fuzz targets under $build/fuzz" >&2; exit 2; }
crashed=0
printf '%-20s %12s %8s  %s\n' target executions corpus crashes
for program in $targets; do
  name=${program##*/fuzz_}
  source_folder=fuzz/${program#"$build"/fuzz/}
  source_folder=${source_folder%/*}
  corpus="$build/corpus/$name"
  crashes="$build/crashes/$name"
  mkdir -p "$corpus" "$crashes"
  arguments=(-max_total_time="$seconds" -max_len=4096 -rss_limit_mb=2048 -artifact_prefix="$crashes/" -print_final_stats=1)
  [ -f "$source_folder/$name.dict" ] && arguments+=(-dict="$source_folder/$name.dict")
  folders=("$corpus")
  [ -d "$source_folder/${name}Seeds" ] && folders+=("$source_folder/${name}Seeds")
  log="$build/crashes/$name.log"
  UBSAN_OPTIONS=halt_on_error=1 "$program" "${arguments[@]}" "${folders[@]}" >"$log" 2>&1
  executions=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  found=$(find "$crashes" -maxdepth 1 -type f | sort | tr '\n' ' ')
  [ -n "$found" ] && crashed=1
  printf '%-20s %12s %8s  %s\n' "$name" "${executions:-?}" "$(find "$corpus" -type f | wc -l)" "${found:-none}"
done
exit $crashed
