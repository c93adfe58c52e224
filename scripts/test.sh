#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite.
# Usage: scripts/test.sh [default|asan]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
preset="${1:-default}"
cd "$KOV_SRC"
bash scripts/install-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
# The tests on real data read the default database: build it when it is missing or stale (a
# no-op when up to date). The builder comes from the default build.
home="${KOV_HOME:-$HOME/.local/share/kov}"
if [ -x build/default/bin/kov-import ]; then
  mkdir -p "$home"
  cp -r data/. "$home/"
  bash scripts/build-database.sh "$home"
else
  echo "test: no database builder in build/default; the tests on the default database are skipped"
fi
export QT_QPA_PLATFORM=offscreen
ctest --preset "$preset"
