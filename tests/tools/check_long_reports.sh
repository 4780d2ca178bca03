#!/usr/bin/env bash
# check_long_reports.sh CALC: commands of CALC --run over large arrays. EVALUATE of an array of
# 20 000 items at 100 or 400 places is refused before it writes them; every long report is cut
# the same way, to at most 1 000 000 characters, and keeps its last line after the line that
# says so, so a failed command's report ends in its failure.
set -uo pipefail
calc="$1"
fail=0
cut='... (the rest of the report is left out: more than 1000000 characters)'
rounds='Too many rounds: one calculation runs at most 1200000000 rounds of sums, products and FOR loops together (a costly term or loop round counts as several).'

# An array literal of n numbers 0.123456789012345 (17 characters each).
array() { awk -v n="$1" 'BEGIN { printf "["; for (i = 0; i < n; i++) printf "%s0.123456789012345", (i ? " " : ""); printf "]" }'; }
# n copies of the term t joined by "+".
copies() { awk -v n="$1" -v t="$2" 'BEGIN { for (i = 0; i < n; i++) printf "%s%s", (i ? "+" : ""), t }'; }

answers="$(mktemp)"
trap 'rm -f "$answers"' EXIT
{
  echo "v=$(array 20000)"
  echo "v"
  echo "EVALUATE{v}(v)"
  echo "EVALUATE{v}($(copies 100 v))"
  echo "EVALUATE{v}($(copies 400 v))"
  echo "u=$(array 60000)"
  echo "u"
  echo "FOR{i=0:1}(IF{i<1}(z=u q))"
  echo "FOR{i=1:3}(IF{i<3}(z=u y=i))"
} | "$calc" --run > "$answers"
status=$?

# check NAME LINE PREFIX SUFFIX: the answer on that line (from 1) begins and ends so and is no
# longer than the bound (a carriage return is written as the two characters \r).
check() {
  local result
  # Through the environment: awk would read the escapes of -v values.
  result="$(n="$2" prefix="$3" suffix="$4" awk 'NR == ENVIRON["n"] {
      prefix = ENVIRON["prefix"]; suffix = ENVIRON["suffix"]
      length_ = length($0) - gsub(/\\r/, "&")
      if (index($0, prefix) != 1 || substr($0, length($0) - length(suffix) + 1) != suffix)
        print "got " substr($0, 1, 100) " ... " substr($0, length($0) - 199)
      else if (length_ > 1000000) print length_ " characters"
      exit }' "$answers")"
  if [ -n "$result" ]; then
    echo "$1: $result"; fail=1
  fi
}

check "an array's report is whole" 2 "v=[0.123456789012345 0.123456789012345 " "]"
if [ "$(sed -n 3p "$answers")" != "$(sed -n 2p "$answers" | cut -c3-)" ]; then
  echo "EVALUATE of the array: not the array's text"; fail=1
fi
check "EVALUATE of 100 copies" 4 "$rounds" "$rounds"
check "EVALUATE of 400 copies" 5 "$rounds" "$rounds"
check "making 60 000 numbers" 6 "Variable created. u=[0.123456789012345 " "\\r$cut"
check "reading 60 000 numbers" 7 "u=[0.123456789012345 " "\\r$cut"
check "a later round's failure" 8 \
  "i=0: IF: i<1=True, running z=u.\\rVariable created. z=[0.123456789012345 " \
  "\\r$cut\\rVariable NOT found \"q\"."
check "a last round's line" 9 "i=1: IF: i<3=True, running z=u.\\rVariable z assigned: [" \
  "\\r$cut\\rVariable created. y=3"
if [ "$status" -ne 0 ]; then
  echo "exit status $status"; fail=1
fi
[ "$fail" -eq 0 ] && echo "long reports as expected"
exit "$fail"
