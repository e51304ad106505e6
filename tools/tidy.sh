#!/usr/bin/env bash
# Runs clang-tidy with the tree's .clang-tidy over every C++ source of the tree
# (not the generated ones in build folders). Fails on any finding. For developers: the test command does not run it.
#   bash tools/tidy.sh            # the whole tree
#   bash tools/tidy.sh payroll/   # the sources under one folder
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/tools/install-deps.sh" --tidy
build="${TALLYRA_TIDY_BUILD_DIR:-$here/build-tidy}"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
# The generated sources (moc, the ledger template) must exist for the headers to resolve.
cmake --build "$build" -j"$(nproc)"
filter="${1:-}"
cd "$here"
run-clang-tidy -quiet -p "$build" -j "$(nproc)" "^$here/(?!build)${filter}.*\.cpp$" 2>&1 |
  grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated|^Suppressed|^Use -header-filter|^Enabled checks' |
  tee "$build/tidy.log"
! grep -q -E 'warning:|error:' "$build/tidy.log"
