#!/usr/bin/env bash
# The layering of the code, checked: no file of a layer includes a file of a higher layer or of
# the desktop program. The table is the one of docs/ARCHITECTURE.md (which folder may include
# which); tests, benchmarks and tools may include any layer and are not checked.
#   check_layers.sh ROOT          checks the tree under ROOT; lists every upward include
#   check_layers.sh --self-test   proves that a planted upward include is found
set -uo pipefail

# folder: the folders its files may include from (besides the standard library and Qt).
allowed_for() {
  case "$1" in
    core/rtl) echo "core/rtl" ;;
    core) echo "core core/rtl" ;;
    parsing) echo "parsing core core/rtl" ;;
    translator) echo "translator parsing core core/rtl" ;;
    pack) echo "pack parsing core core/rtl" ;;
    app) echo "app translator core core/rtl" ;;
  esac
}
layers="core/rtl core parsing translator pack app"

# The folder an include path names: the longest layer folder it starts with, or nothing for a
# path outside the layers (a standard or Qt header).
folder_of() {
  local path="$1" best=""
  for layer in $layers; do
    case "$path" in
      "$layer"/*) [ ${#layer} -gt ${#best} ] && best="$layer" ;;
    esac
  done
  echo "$best"
}

check() {
  local root="$1" found=0
  for layer in $layers; do
    [ -d "$root/$layer" ] || continue
    local allowed
    allowed=" $(allowed_for "$layer") "
    for file in "$root/$layer"/*.hpp "$root/$layer"/*.cpp "$root/$layer"/*.inc; do
      [ -f "$file" ] || continue
      while IFS= read -r line; do
        local target="${line#*\"}"
        target="${target%%\"*}"
        local to
        to="$(folder_of "$target")"
        [ -n "$to" ] || continue
        if [[ "$allowed" != *" $to "* ]]; then
          echo "upward include: ${file#"$root"/} includes $target ($layer may include: $(allowed_for "$layer"))"
          found=1
        fi
      done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file")
    done
  done
  return $found
}

if [ "${1:-}" = "--self-test" ]; then
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/core/rtl" "$work/parsing" "$work/translator"
  printf '#include "core/rtl/string.hpp"\n' >"$work/core/values.hpp"
  printf '#include "core/values.hpp"\n#include <vector>\n' >"$work/parsing/parser.cpp"
  if ! check "$work" >/dev/null; then
    echo "self-test: a tree with no upward include was refused"; exit 1
  fi
  printf '#include "translator/translator.hpp"\n' >>"$work/parsing/parser.cpp"
  printf '#include "parsing/parser.hpp"\n' >"$work/core/rtl/string.hpp"
  out="$(check "$work")" && { echo "self-test: a planted upward include was not found"; exit 1; }
  case "$out" in
    *"parsing/parser.cpp includes translator/translator.hpp"*"core/rtl/string.hpp includes parsing/parser.hpp"* | \
    *"core/rtl/string.hpp includes parsing/parser.hpp"*"parsing/parser.cpp includes translator/translator.hpp"*)
      echo "self-test: both planted upward includes found" ;;
    *) echo "self-test: wrong report: $out"; exit 1 ;;
  esac
  exit 0
fi

check "${1:?usage: check_layers.sh ROOT | --self-test}" && echo "no upward include"
