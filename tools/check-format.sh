#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from what clang-format (Debian 12's
# version 14) makes of it with the tree's .clang-format; prints the places.
# To mend: clang-format -i <file>.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
  mapfile -t files < <(find . -path ./build -prune -o -path './build-*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sort)
fi
[ ${#files[@]} -eq 0 ] && exit 0
if ! printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$(nproc)" clang-format --dry-run --Werror; then
  echo "clang-format: the files above are not formatted; run clang-format -i on them" >&2
  exit 1
fi
