#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks (or with --add, adds) the one-line licence header of every source file: C++ sources and
# headers, shell, Python and JavaScript, the browser page, CMake files. Prints each file without it and exits 1 when there is one.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
add=0
[ "${1:-}" = "--add" ] && add=1
missing=0
while IFS= read -r -d '' f; do
  if head -n 3 "$f" | grep -q "SPDX-License-Identifier: MIT"; then continue; fi
  if [ $add -eq 1 ]; then
    case "$f" in
      *.cpp|*.h|*.inc|*.js) { echo "// SPDX-License-Identifier: MIT"; cat "$f"; } >"$f.spdx" ;;
      *.html) { head -n 1 "$f"; echo "<!-- SPDX-License-Identifier: MIT -->"; tail -n +2 "$f"; } >"$f.spdx" ;;
      *)
        if head -n 1 "$f" | grep -q '^#!'; then
          { head -n 1 "$f"; echo "# SPDX-License-Identifier: MIT"; tail -n +2 "$f"; } >"$f.spdx"
        else
          { echo "# SPDX-License-Identifier: MIT"; cat "$f"; } >"$f.spdx"
        fi ;;
    esac
    chmod --reference="$f" "$f.spdx"
    mv "$f.spdx" "$f"
  else
    echo "no licence header: ${f#"$here"/}"
    missing=1
  fi
done < <(find "$here/app" "$here/engine" "$here/game" "$here/platform" "$here/sdk" "$here/tools" "$here/tests" \
           "$here/bench" "$here/fuzz" "$here/scripts" "$here/cmake" \( -name '*.cpp' -o -name '*.h' -o -name '*.inc' -o -name '*.sh' \
           -o -name '*.js' -o -name '*.py' -o -name '*.html' -o -name '*.cmake' -o -name CMakeLists.txt \) -print0 \
         ; find "$here" -maxdepth 1 \( -name '*.sh' -o -name CMakeLists.txt \) -print0 ; printf '%s\0' "$here/.ci/run" "$here/debian/rules")
exit $missing
