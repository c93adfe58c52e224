#!/usr/bin/env bash
# Builds the fuzz targets with clang (the fuzz preset) and runs each in turn.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
#
# SECONDS per target (default 60); TARGETs by name (default: every fuzz_* target).
# Seeds come from kov-fuzz-seeds: the test suite's fixtures, data/, and the default database's
# folder when there is one ($KOV_HOME, else ~/.local/share/kov). New inputs the fuzzer finds
# are kept in build/fuzz/corpus/<target> for the next run; a crashing input is written to
# build/fuzz/crashes/<target>-crash-<hash> and its report to build/fuzz/logs/<target>.log.
# Exit status: 0 when no target crashed, 1 when one did, 2 when the build failed.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
cd "$KOV_SRC"

seconds="${1:-60}"
shift $(($# > 0 ? 1 : 0))
if ! [[ "$seconds" =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/fuzz.sh [SECONDS] [TARGET...]" >&2
  exit 2
fi

build=build/fuzz
mkdir -p "$build"
if [[ ! -f "$build/build.ninja" ]]; then
  cmake --preset fuzz >"$build/configure.log" 2>&1 || {
    echo "fuzz: configuring failed; see $build/configure.log" >&2
    exit 2
  }
fi
cmake --build --preset fuzz --target kov_fuzz >"$build/build.log" 2>&1 || {
  echo "fuzz: the build failed; see $build/build.log" >&2
  exit 2
}

targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  for t in fuzz/fuzz_*.cpp; do targets+=("$(basename "$t" .cpp)"); done
fi

home="${KOV_HOME:-$HOME/.local/share/kov}"
seeds="$build/seeds"
rm -rf "$seeds"
"$build/bin/kov-fuzz-seeds" "$seeds" "$home" || exit 2

mkdir -p "$build/corpus" "$build/crashes" "$build/logs"
# The targets that write files save them the program's way, synced to disk; in memory that
# costs nothing.
if [[ -d /dev/shm && -w /dev/shm ]]; then
  export TMPDIR=/dev/shm
fi
# Undefined behaviour counts as a crash; leaks of the run are reported too.
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
failed=0
printf '%-20s %-8s %s\n' target result "last status line"
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t" "$seeds/$t"
  log="$build/logs/$t.log"
  "$build/bin/$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/crashes/$t-" "$build/corpus/$t" "$seeds/$t" >"$log" 2>&1
  rc=$?
  status=$(grep -E '^#[0-9]+.*(DONE|cov:)' "$log" | tail -n 1)
  if [[ $rc -eq 0 ]]; then
    printf '%-20s %-8s %s\n' "$t" ok "$status"
  else
    failed=1
    printf '%-20s %-8s %s\n' "$t" CRASH "$(grep -m 1 -E 'ERROR|deadly signal|runtime error|Test unit written' "$log")"
    grep -E 'Test unit written to' "$log" | sed 's/^/    /'
  fi
done
exit "$failed"
