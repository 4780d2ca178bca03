#!/usr/bin/env bash
# check_answers.sh CALC TABLE [OPTIONS...]: pipes the equations of TABLE (first column) through
# CALC with OPTIONS and compares each answer with the second column; exits 1 on a difference
# or when CALC's exit status is not 0. A third column, where a row has one, is not read: it says
# which fault the row pins.
set -uo pipefail
calc="$1"; table="$2"; shift 2
expected="$(cut -f2 "$table")"
actual="$(cut -f1 "$table" | "$calc" "$@")"
status=$?
if [ "$actual" != "$expected" ]; then
  echo "answers differ (expected, then got):"
  diff <(paste <(cut -f1 "$table") <(echo "$expected")) \
       <(paste <(cut -f1 "$table") <(echo "$actual"))
  exit 1
fi
if [ "$status" -ne 0 ]; then
  echo "exit status $status"; exit 1
fi
echo "$(wc -l < "$table") answers as expected"
