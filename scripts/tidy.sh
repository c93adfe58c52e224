#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the project's own code.
#
#   scripts/tidy.sh [--build DIR] [-j JOBS] [PATH...]
#
# PATHs are folders or files of the sources, relative to the source root (default: src tools);
# each translation unit of the compile database below them is checked, together with the
# project headers it includes.
# DIR is the build folder whose compile database is used (default: build/default, made by
# cmake --preset default); a worktree or another preset passes its own.
# The full output goes to DIR/tidy.log; the findings, each counted once however many units
# include its header, go to DIR/tidy-findings.txt and are summed up by check on the terminal.
# Exit status: 0 no findings, 1 findings, 2 it could not run.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

jobs=2
build="$KOV_SRC/build/default"
while [[ $# -gt 0 ]]; do
  case "$1" in
    -j)
      [[ $# -ge 2 ]] || { echo "tidy: -j needs a number" >&2; exit 2; }
      jobs="$2"
      shift 2
      ;;
    --build)
      [[ $# -ge 2 ]] || { echo "tidy: --build needs a folder" >&2; exit 2; }
      # Taken from where the script was called.
      build="$(cd "$2" 2>/dev/null && pwd)" || { echo "tidy: no build folder $2" >&2; exit 2; }
      shift 2
      ;;
    --)
      shift
      break
      ;;
    -*)
      echo "tidy: unknown option $1 (usage: scripts/tidy.sh [--build DIR] [-j JOBS] [PATH...])" >&2
      exit 2
      ;;
    *) break ;;
  esac
done
paths=("$@")
[[ ${#paths[@]} -eq 0 ]] && paths=(src tools)

cd "$KOV_SRC"
db="$build/compile_commands.json"
if [[ ! -f "$db" ]]; then
  echo "tidy: no $db; configure that build first (e.g. cmake --preset default)" >&2
  exit 2
fi
tidy=$(command -v clang-tidy-14 || command -v clang-tidy) || {
  echo "tidy: clang-tidy is not installed" >&2
  exit 2
}

# The units of the compile database under the given paths (generated moc files are not ours).
units=$(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$db" | sort -u | while read -r f; do
  rel="${f#"$KOV_SRC"/}"
  for p in "${paths[@]}"; do
    p="${p%/}"
    if [[ "$rel" == "$p" || "$rel" == "$p"/* ]]; then
      echo "$f"
      break
    fi
  done
done)
if [[ -z "$units" ]]; then
  echo "tidy: no translation unit under: ${paths[*]}" >&2
  exit 2
fi

log="$build/tidy.log"
findings="$build/tidy-findings.txt"
echo "tidy: $(wc -l <<<"$units") units, $jobs at a time; output in $log"
# Only headers of the project's own folders are reported; Qt's and the standard library's are not.
xargs -P "$jobs" -n 1 "$tidy" -p "$build" --quiet --header-filter="^$KOV_SRC/(src|tools)/" \
  <<<"$units" >"$log" 2>&1
grep -E '^/.*:[0-9]+:[0-9]+: (warning|error): .*\[[a-z0-9.,-]+\]$' "$log" | sort -u >"$findings"

if [[ ! -s "$findings" ]]; then
  if grep -q 'error:' "$log"; then
    echo "tidy: clang-tidy failed; see $log" >&2
    exit 2
  fi
  echo "tidy: no findings"
  exit 0
fi
echo "tidy: $(wc -l <"$findings") findings ($findings):"
sed -E 's/.*\[([a-z0-9.,-]+)\]$/\1/' "$findings" | sort | uniq -c | sort -rn
exit 1
