#!/usr/bin/env bash
# The layering of the code, checked: no file of a layer includes a file of a higher layer or of
# the desktop program. The table of layers is read from docs/ARCHITECTURE.md (its "Layers"
# table: each layer's folder and the layers it may include; every layer may include the
# runtime), so the check and the notes cannot disagree. Tests, benchmarks and tools may include
# any layer and are not checked. One pass: one grep over every layer's files, one awk over its
# lines.
#   check_layers.sh ROOT          checks the tree under ROOT; lists every upward include
#   check_layers.sh --self-test   proves that a planted upward include is found
set -uo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# The rows of the layer table as "folder<TAB>allowed folders", from the architecture notes.
# A name in "may include" that is no layer of the table ("the standard library") adds nothing;
# a row without a folder is an error.
layer_table() {
  awk -F'|' '
    /^## / { inside = ($0 ~ /^## Layers[[:space:]]*$/); next }
    !inside || !/^\|/ { next }
    {
      name = $2; folder = $3; may = $4
      gsub(/^[[:space:]]+|[[:space:]]+$/, "", name)
      gsub(/[`[:space:]]/, "", folder); sub(/\/$/, "", folder)
      if (name == "layer" || name ~ /^-+$/) next
      if (folder == "") { print "layer table: no folder for " name > "/dev/stderr"; failed = 1; next }
      n++; names[n] = name; folders[name] = folder; mays[name] = may
      if (name == "runtime") runtime = folder
    }
    END {
      if (failed || n == 0) exit 1
      for (i = 1; i <= n; i++) {
        name = names[i]; allowed = folders[name]
        if (runtime != "" && runtime != folders[name]) allowed = allowed " " runtime
        count = split(mays[name], listed, ",")
        for (j = 1; j <= count; j++) {
          other = listed[j]; gsub(/^[[:space:]]+|[[:space:]]+$/, "", other)
          if (other == "" || other == "the standard library") continue
          if (!(other in folders)) {
            print "layer table: " name " may include " other ", which is no layer" > "/dev/stderr"
            exit 1
          }
          if (index(" " allowed " ", " " folders[other] " ") == 0) allowed = allowed " " folders[other]
        }
        print folders[name] "\t" allowed
      }
    }' "$1"
}

# check ROOT TABLE: every include of every layer's files (the folder itself, not its subfolders)
# against the table; prints each upward one and fails when there is any.
check() {
  local root="$1" table="$2" files=() folder
  while IFS=$'\t' read -r folder _; do
    for file in "$root/$folder"/*.hpp "$root/$folder"/*.cpp "$root/$folder"/*.inc; do
      [ -f "$file" ] && files+=("$file")
    done
  done <<<"$table"
  [ ${#files[@]} -gt 0 ] || return 0
  grep -HE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "${files[@]}" |
    TABLE="$table" awk -v root="$root/" '
      BEGIN {
        rows = split(ENVIRON["TABLE"], lines, "\n")
        for (i = 1; i <= rows; i++) {
          split(lines[i], cells, "\t")
          allowed[cells[1]] = cells[2]; layers[++n] = cells[1]
        }
      }
      # The layer folder a path lies in directly, or the longest one it starts with.
      function folder_of(path, direct,   best, i, f) {
        best = ""
        for (i = 1; i <= n; i++) {
          f = layers[i]
          if (index(path, f "/") != 1 || length(f) <= length(best)) continue
          if (direct && index(substr(path, length(f) + 2), "/") > 0) continue
          best = f
        }
        return best
      }
      {
        colon = index($0, ":")
        file = substr($0, 1, colon - 1); line = substr($0, colon + 1)
        sub(/^[^"]*"/, "", line); sub(/".*$/, "", line)
        rel = substr(file, length(root) + 1)
        from = folder_of(rel, 1); to = folder_of(line, 0)
        if (to == "" || index(" " allowed[from] " ", " " to " ") > 0) next
        print "upward include: " rel " includes " line " (" from " may include: " allowed[from] ")"
        found = 1
      }
      END { exit found }'
}

docs="$here/../../docs/ARCHITECTURE.md"
if [ "${1:-}" != "--self-test" ]; then docs="${1:?usage: check_layers.sh ROOT | --self-test}/docs/ARCHITECTURE.md"; fi
if ! table="$(layer_table "$docs")"; then
  echo "no table of layers in $docs"; exit 1
fi

if [ "${1:-}" = "--self-test" ]; then
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/core/rtl" "$work/parsing" "$work/translator"
  printf '#include "core/rtl/string.hpp"\n' >"$work/core/values.hpp"
  printf '#include "core/values.hpp"\n#include <vector>\n' >"$work/parsing/parser.cpp"
  if ! check "$work" "$table" >/dev/null; then
    echo "self-test: a tree with no upward include was refused"; exit 1
  fi
  printf '#include "translator/translator.hpp"\n' >>"$work/parsing/parser.cpp"
  printf '#include "parsing/parser.hpp"\n' >"$work/core/rtl/string.hpp"
  out="$(check "$work" "$table")" && { echo "self-test: a planted upward include was not found"; exit 1; }
  case "$out" in
    *"parsing/parser.cpp includes translator/translator.hpp"*"core/rtl/string.hpp includes parsing/parser.hpp"* | \
    *"core/rtl/string.hpp includes parsing/parser.hpp"*"parsing/parser.cpp includes translator/translator.hpp"*)
      echo "self-test: both planted upward includes found" ;;
    *) echo "self-test: wrong report: $out"; exit 1 ;;
  esac
  exit 0
fi

check "$1" "$table" && echo "no upward include"
