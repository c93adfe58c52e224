#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the project's own code.
#
#   scripts/tidy.sh [-j JOBS] [PATH...]
#
# PATHs are folders or files of the sources (default: src tools); each translation unit of the
# compile database below them is checked, together with the project headers it includes.
# Needs the compile database of the default preset (cmake --preset default).
# The full output goes to build/default/tidy.log; the findings, each counted once however
# many units include its header, go to build/default/tidy-findings.txt and are summed up by
# check on the terminal. Exit status: 0 no findings, 1 findings, 2 it could not run.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
cd "$KOV_SRC"

jobs=2
if [[ "${1:-}" == "-j" ]]; then
  jobs="$2"
  shift 2
fi
paths=("$@")
[[ ${#paths[@]} -eq 0 ]] && paths=(src tools)

build=build/default
db="$build/compile_commands.json"
if [[ ! -f "$db" ]]; then
  echo "tidy: no $db; run 'cmake --preset default' first" >&2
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
