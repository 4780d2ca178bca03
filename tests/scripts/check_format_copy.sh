#!/usr/bin/env bash
# check_format_copy.sh ROOT: scripts/format --check on copies of the sources that are no git
# clone (an archive unpacked, a folder inside another repository) finds the sources on disk,
# never waits on standard input, and says what it needs: each case a small tree with the
# committed .clang-format and the script, its expected exit status and a line of its output.
set -uo pipefail
root="${1:?usage: check_format_copy.sh ROOT}"
command -v clang-format >/dev/null 2>&1 || { echo "no clang-format: skipped"; exit 77; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail=0

formatted=$'int Twice(int x) { return 2 * x; }\n'
unformatted=$'int   Twice( int x ){return 2*x;}\n'

# tree NAME FILE=TEXT...: a copy holding the script, the style and the files given.
tree() {
  local dir="$work/$1"; shift
  mkdir -p "$dir/scripts"
  cp "$root/scripts/format" "$dir/scripts/format"
  cp "$root/.clang-format" "$dir/.clang-format"
  local item
  for item in "$@"; do
    mkdir -p "$(dirname "$dir/${item%%=*}")"
    printf '%s' "${item#*=}" >"$dir/${item%%=*}"
  done
  printf '%s' "$dir"
}

# Standard input for the script: a pipe that stays open and never holds anything (this shell
# holds both of its ends), so a read from it would wait until the timeout.
mkfifo "$work/stdin"
exec 3<>"$work/stdin"

# expect DIR STATUS TEXT: --check in DIR exits with STATUS within the time and prints a line
# holding TEXT.
expect() {
  local dir="$1" status="$2" text="$3" out got
  out="$(timeout 60 bash "$dir/scripts/format" --check 2>&1 <&3)"
  got=$?
  if [ "$got" -ne "$status" ] || [[ "$out" != *"$text"* ]]; then
    echo "${dir#"$work"/}: exit status $got (expected $status), output: $out"; fail=1
  fi
}

expect "$(tree formatted "core/a.cpp=$formatted" "core/rtl/b.hpp=$formatted")" 0 \
  "format: 2 files formatted"
expect "$(tree unformatted "core/a.cpp=$formatted" "parsing/sub/c.cpp=$unformatted")" 1 \
  "parsing/sub/c.cpp"
# A build folder (it holds a CMakeCache.txt) and hidden folders are no sources.
expect "$(tree builds "core/a.cpp=$formatted" "build/release/CMakeCache.txt=" \
  "build/release/gen/x.cpp=$unformatted" ".cache/y.cpp=$unformatted")" 0 "format: 1 files formatted"
expect "$(tree empty "README.md=nothing to format")" 2 "format: no C++ sources found"
# A copy inside another repository is no clone of its own: git would list none of its files.
outer="$(tree outer)"
git -C "$outer" init -q
inner="$(tree outer/copy "core/a.cpp=$formatted" "core/d.cpp=$unformatted")"
expect "$inner" 1 "core/d.cpp"
exit $fail
