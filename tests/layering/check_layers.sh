#!/usr/bin/env bash
# The layering of the code, checked: no file of a layer includes a file of a higher layer or of
# the desktop program. The table of layers is read from docs/ARCHITECTURE.md (its "Layers"
# table: each layer's folder and the layers it may include; every layer may include the
# runtime), so the check and the notes cannot disagree. Tests, benchmarks and tools may include
# any layer and are not checked. One pass: one grep over every layer's files (every source file
# in its folder and its subfolders), one awk over its lines.
#   check_layers.sh ROOT          checks the tree under ROOT; lists every upward include
#   check_layers.sh --self-test   proves that planted upward includes of every form are found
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

# The files of the tree under ROOT, from ROOT, leaving out hidden folders and build folders
# (those that hold a CMakeCache.txt).
tree_files() {
  (cd "$1" && find . -mindepth 1 \( -name '.?*' -o -type d -exec test -e '{}/CMakeCache.txt' \; \) \
    -prune -o -type f -print) | sed 's|^\./||'
}

# check ROOT TABLE: every include of every source file of every layer (its folder and all its
# subfolders, as the build compiles them; a file belongs to the deepest layer folder that holds
# it, so core/rtl/ is the runtime's and core/rtl/x/ too) against the table; prints each upward
# one and fails when there is any. Both forms of include are read: "..." is looked for beside
# the including file first and then from the root, <...> from the root, as the compiler looks
# for them (the build's include folder is the root); "." and ".." are resolved, and a path
# that leaves the tree is no layer's.
check() {
  local root="$1" table="$2" list folders=() files=()
  while IFS=$'\t' read -r folder _; do folders+=("$folder"); done <<<"$table"
  list="$(mktemp)"
  tree_files "$root" >"$list"
  local file folder
  while IFS= read -r file; do
    case "$file" in
      *.cpp | *.cc | *.cxx | *.c | *.hpp | *.hh | *.hxx | *.h | *.inc | *.ipp | *.tpp) ;;
      *) continue ;;
    esac
    for folder in "${folders[@]}"; do
      if [[ "$file" == "$folder"/* ]]; then files+=("$file"); break; fi
    done
  done <"$list"
  if [ ${#files[@]} -eq 0 ]; then rm -f "$list"; return 0; fi
  (cd "$root" && grep -HE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' "${files[@]}") |
    TABLE="$table" awk -v root="$root" '
      BEGIN {
        rows = split(ENVIRON["TABLE"], lines, "\n")
        for (i = 1; i <= rows; i++) {
          split(lines[i], cells, "\t")
          allowed[cells[1]] = cells[2]; layers[++n] = cells[1]
        }
      }
      # The deepest layer folder that holds path; none outside every layer.
      function folder_of(path,   best, i, f) {
        best = ""
        for (i = 1; i <= n; i++) {
          f = layers[i]
          if (index(path, f "/") == 1 && length(f) > length(best)) best = f
        }
        return best
      }
      # path from the root without "." and ".."; empty when it leaves the tree.
      function normal(path,   count, parts, kept, k, i, out) {
        count = split(path, parts, "/"); k = 0
        for (i = 1; i <= count; i++) {
          if (parts[i] == "" || parts[i] == ".") continue
          if (parts[i] == "..") { if (k == 0) return ""; k--; continue }
          kept[++k] = parts[i]
        }
        out = ""
        for (i = 1; i <= k; i++) out = out (i > 1 ? "/" : "") kept[i]
        return out
      }
      FNR == NR { exists[$0] = 1; next }  # the tree'"'"'s files
      {
        colon = index($0, ":")
        file = substr($0, 1, colon - 1); line = substr($0, colon + 1)
        sub(/^[^#]*#[[:space:]]*include[[:space:]]*/, "", line)
        quoted = substr(line, 1, 1) == "\""
        line = substr(line, 2); sub(quoted ? "\".*$" : ">.*$", "", line)
        written = line
        if (substr(line, 1, 1) == "/") {
          # An absolute path names a file of the tree only below the root.
          if (index(line, root "/") != 1) next
          line = substr(line, length(root) + 2)
        }
        dir = file; if (!sub(/\/[^\/]*$/, "", dir)) dir = ""
        # A file of the tree beside the includer, else from the root; for a file the tree does
        # not hold, the path from the root, else the one beside.
        beside = quoted ? normal(dir "/" line) : ""
        fromroot = normal(line)
        if (beside != "" && (beside in exists)) target = beside
        else if (fromroot != "") target = fromroot
        else target = beside
        if (target == "") next
        from = folder_of(file); to = folder_of(target)
        if (to == "" || index(" " allowed[from] " ", " " to " ") > 0) next
        shown = target == written ? written : written " (" target ")"
        print "upward include: " file " includes " shown " (" from " may include: " allowed[from] ")"
        found = 1
      }
      END { exit found }' "$list" -
  local status=$?
  rm -f "$list"
  return $status
}

docs="$here/../../docs/ARCHITECTURE.md"
if [ "${1:-}" != "--self-test" ]; then docs="${1:?usage: check_layers.sh ROOT | --self-test}/docs/ARCHITECTURE.md"; fi
if ! table="$(layer_table "$docs")"; then
  echo "no table of layers in $docs"; exit 1
fi

if [ "${1:-}" = "--self-test" ]; then
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/core/rtl/sub" "$work/parsing/sub" "$work/translator" "$work/parsing/build"
  : >"$work/translator/translator.hpp"
  printf '#include "core/rtl/string.hpp"\n' >"$work/core/values.hpp"
  printf '#include "string.hpp"\n#include "../rtl/sub/text.hpp"\n' >"$work/core/rtl/sub/text.hpp"
  printf '#include "core/values.hpp"\n#include <vector>\n#include "sub/r.hpp"\n' >"$work/parsing/p.cpp"
  printf '#include "../core/values.hpp"\n#include <core/rtl/string.hpp>\n' >"$work/parsing/sub/r.hpp"
  printf '#include "r.hpp"\n#include "./../../core/values.hpp"\n' >"$work/parsing/sub/r.cpp"
  # A build folder inside the tree is no source.
  : >"$work/parsing/build/CMakeCache.txt"
  printf '#include "translator/translator.hpp"\n' >"$work/parsing/build/generated.cpp"
  if ! out="$(check "$work" "$table")"; then
    echo "self-test: a tree with no upward include was refused: $out"; exit 1
  fi
  # Upward includes in every form: from a subfolder of a layer, through "..", in angle brackets,
  # beside a file of the runtime's subfolder, and from one of the runtime's own files.
  printf '#include "translator/translator.hpp"\n' >>"$work/parsing/sub/r.cpp"
  printf '#include "../translator/translator.hpp"\n' >>"$work/parsing/p.cpp"
  printf '#  include <translator/translator.hpp>\n' >>"$work/parsing/sub/r.hpp"
  printf '#include "../../values.hpp"\n' >>"$work/core/rtl/sub/text.hpp"
  printf '#include "parsing/p.hpp"\n' >"$work/core/rtl/string.hpp"
  out="$(check "$work" "$table")" && { echo "self-test: a planted upward include was not found"; exit 1; }
  missing=""
  for expected in \
    "parsing/sub/r.cpp includes translator/translator.hpp" \
    "parsing/p.cpp includes ../translator/translator.hpp (translator/translator.hpp)" \
    "parsing/sub/r.hpp includes translator/translator.hpp" \
    "core/rtl/sub/text.hpp includes ../../values.hpp (core/values.hpp)" \
    "core/rtl/string.hpp includes parsing/p.hpp"; do
    [[ "$out" == *"upward include: $expected "* ]] || missing+=" [$expected]"
  done
  if [ -n "$missing" ] || [ "$(grep -c '^upward include' <<<"$out")" -ne 5 ]; then
    echo "self-test: wrong report (missing:${missing:- none}): $out"; exit 1
  fi
  echo "self-test: all five planted upward includes found"
  exit 0
fi

check "$1" "$table" && echo "no upward include"
