#!/usr/bin/env bash
# Checks the given C and C++ files, or all of them: formatting, the direction of includes, and
# clang-tidy. Runs from the project's root, after the release preset has been configured.
set -euo pipefail

files=("$@")
((${#files[@]})) ||
  mapfile -t files < <(git ls-files --cached --others --exclude-standard '*.c' '*.cpp' '*.h')

# A layer includes only itself and the layers before it.
layers='include platform store/support store/engine store/model formats query luaglue webclient
        frontends apache'

check_includes() {
  awk -v layers="$layers" '
    function rank(path,   i) {
      for (i in names) if (index(path, names[i] "/") == 1) return i + 0
      return 0
    }
    function complain(text) { print FILENAME ":" FNR ": " text; failed = 1 }
    BEGIN { split(layers, names) }
    !rank(FILENAME) { nextfile }
    /^#include "/ && rank(substr($2, 2)) > rank(FILENAME) { complain("includes a higher layer") }
    /^#include <(sys\/.*|unistd|fcntl|dlfcn|pthread|dirent|iconv|langinfo|signal)\.h>/ &&
      FILENAME !~ /^platform\// { complain("only platform/ includes system headers") }
    END { exit failed }' "$@"
}

clang-format --dry-run --Werror "${files[@]}"
check_includes "${files[@]}"
printf '%s\n' "${files[@]}" | { grep '\.cpp$' | grep -v '^tests/' || true; } |
  xargs -r -P "$(nproc)" -n 1 clang-tidy -p build --quiet \
    --extra-arg=-Wno-unknown-warning-option 2>&1 |
  { grep -v 'warnings\? generated\.$' || true; }
echo "lint: ${#files[@]} files are clean"
