#!/usr/bin/env bash
# Whole-process timings of kov-query: a Strong search over the Old Testament, with its verses and as
# figures only, beside an empty Qt program (the floor any Qt tool starts from) and, where installed,
# SWORD's indexed search of the same Strong number in its KJV module (diatheke -s lucene).
#
#   bench/query-process.sh [PROGRAM_FOLDER]     (default: $KOV_HOME, else ~/.local/share/kov)
#
# Needs hyperfine (Debian package). For the SWORD line: diatheke, libsword-utils (mkfastmod) and
# sword-text-kjv; the module's index is built once with mkfastmod when it is missing.
# Medians are what to compare: this machine is shared and single runs are noisy.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
home=${1:-${KOV_HOME:-$HOME/.local/share/kov}}
query=$root/build/default/bin/kov-query
runs=${RUNS:-60}
command -v hyperfine >/dev/null || { echo "hyperfine is not installed (apt-get install hyperfine)" >&2; exit 1; }
[ -x "$query" ] || { echo "$query is not built (cmake --build --preset default)" >&2; exit 1; }
[ -d "$home/interlinear" ] || { echo "$home holds no database (scripts/build-database.sh)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The floor: a program that links Qt Core and does nothing.
cat > "$work/empty.cpp" <<'CPP'
#include <QString>
int main() { return QString().size(); }
CPP
empty=()
if g++ -O2 -fPIC "$work/empty.cpp" $(pkg-config --cflags --libs Qt6Core) -o "$work/empty-qt" 2>/dev/null; then
  empty=(-n "empty Qt program" "$work/empty-qt")
fi

sword=()
module=engKJV2006eb
modules=$(command -v diatheke >/dev/null && diatheke -b system -k modulelist 2>/dev/null || true)
if grep -q "^$module " <<<"$modules"; then
  if ! ls /usr/share/sword/modules/texts/ztext/"${module,,}"/lucene/* >/dev/null 2>&1 &&
     ! ls "$HOME"/.sword/modules/texts/ztext/"${module,,}"/lucene/* >/dev/null 2>&1; then
    echo "building the $module search index once (mkfastmod)" >&2
    mkfastmod "$module" >/dev/null
  fi
  sword=(-n "diatheke -s lucene (KJV, lemma:H0430, Gen-Mal)"
         "diatheke -b $module -s lucene -r Gen-Mal -k lemma:H0430")
else
  echo "diatheke or its $module module is missing: SWORD's search is left out" >&2
fi

export KOV_HOME=$home
echo "kov-query: $("$query" --col strong=H430 --count)" >&2
hyperfine -N -w 5 -r "$runs" --export-json "$work/times.json" \
  -n "kov-query H430 (verses)" "$query --col strong=H430" \
  -n "kov-query H430 --count" "$query --col strong=H430 --count" \
  "${empty[@]}" "${sword[@]}" >&2
python3 - "$work/times.json" <<'PY'
import json, statistics, sys
results = json.load(open(sys.argv[1]))["results"]
first = statistics.median(results[0]["times"])
for r in results:
    m = statistics.median(r["times"])
    print(f"{r['command']:<50} median {m * 1000:7.1f} ms   {m / first:6.2f} x kov-query")
PY
