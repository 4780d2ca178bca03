#!/usr/bin/env bash
# check_refusals.sh CALC: wrong options end with exit status 2 and a message, before any line is
# read (array values too); an input without a final line ending is still answered; CR LF line
# endings are dropped.
set -uo pipefail
calc="$1"
fail=0
for args in "--var x" "--var x=abc" "--var 2" "--decimal-separator ab" "--frobnicate"; do
  # shellcheck disable=SC2086
  err="$(echo "1+1" | "$calc" $args 2>&1 >/dev/null)"
  status=$?
  if [ "$status" -ne 2 ] || [ -z "$err" ]; then
    echo "'$args': exit status $status, message '$err'"; fail=1
  fi
done
# Array values that are no real vector, matrix or block.
for value in "[1 a]" "[]" "[[1] 2]" "[[[[1]]]]" "[1,5 2]" "[1 2"; do
  err="$(echo "1+1" | "$calc" --var "v=$value" 2>&1 >/dev/null)"
  status=$?
  if [ "$status" -ne 2 ] || [ -z "$err" ]; then
    echo "'--var v=$value': exit status $status, message '$err'"; fail=1
  fi
done
out="$(printf '1+1\r\n2*3' | "$calc")"
if [ "$out" != $'2\n6' ]; then echo "line endings: got '$out'"; fail=1; fi
exit $fail
