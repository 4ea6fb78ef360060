#!/usr/bin/env bash
# Checks that every C++ source of the tree is formatted as .clang-format says, and names each line
# that is not. Run `clang-format -i <file>` to format one.
set -euo pipefail
cd "$(dirname "$0")/.."

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
else
  mapfile -t files < <(find bench layering platform suite tobri -name '*.cpp' -o -name '*.h')
fi
# Files that are listed but gone (deleted in the work tree, not yet committed) are not checked.
present=()
for file in "${files[@]}"; do
  [ -f "$file" ] && present+=("$file")
done
clang-format --dry-run -Werror "${present[@]}"
