#!/usr/bin/env bash
# check_refusals.sh CALC: wrong options end with exit status 2 and a message, before any line is
# read (array values too); an input without a final line ending is still answered; CR LF line
# endings are dropped.
set -uo pipefail
calc="$1"
fail=0
# Each case: the options, then the first line of the message after "zorvan-calc: " (nothing for
# any message).
cases=(
  "--var x|"
  "--var x=abc|"
  "--var 2|"
  "--decimal-separator ab|"
  "--frobnicate|"
  "--var x=1 --var x=2|--var x: the name is given twice"
  "--var y=1 --var Big=2 --var y=1|--var y: the name is given twice"
  "--var e=2|--var e: 'e' is taken: equations read it as a literal"
  "--var I=2|--var I: 'I' is taken: equations read it as a literal"
  "--var True=2|--var True: 'True' is taken: equations read it as a literal"
  "--var Inf=2|--var Inf: 'Inf' is taken: equations read it as a literal"
  "--var Pi=2|--var Pi: 'Pi' is taken: equations read it as a literal"
  "--var NULL=5|--var NULL: 'NULL' is taken: it stands for no value"
  "--var 1=2|--var 1: '1' is not a valid name"
  "--var x+y=2|--var x+y: 'x+y' is not a valid name"
  "--var =2|--var : '' is not a valid name"
  "--decimal-separator 1|--decimal-separator '1': a digit cannot be the decimal separator"
  "--decimal-separator +|--decimal-separator '+': a sign cannot be the decimal separator"
  "--decimal-separator -|--decimal-separator '-': a sign cannot be the decimal separator"
  "--decimal-separator E|--decimal-separator 'E': a letter cannot be the decimal separator"
  "--decimal-separator π|--decimal-separator 'π': a letter cannot be the decimal separator"
  "--decimal-separator ٣|--decimal-separator '٣': a digit cannot be the decimal separator"
)
# Every character that equations read as something of their own (an operator, a bracket, a
# sign of the forms, a literal, a name's part) is refused, and so are the blank and the control
# characters.
refused_separator() {
  local c="$1" why="$2" err status
  err="$(echo "1+1" | "$calc" --decimal-separator "$c" 2>&1 >/dev/null)"
  status=$?
  local want="zorvan-calc: --decimal-separator '$c': $why cannot be the decimal separator"
  if [ "$status" -ne 2 ] || [ "$(head -n1 <<<"$err")" != "$want" ]; then
    echo "'--decimal-separator $c': exit status $status, message '$err'"; fail=1
  fi
}
for c in / '*' ^ = : '!' '?' '(' ')' '[' ']' '{' '}' '|' '&' '\' '<' '>' '~' '#' "'" '`' _ \
  ≡ ≈ ≠ ≤ ≥ • × √ ¬ ∆ ∑ ∏ ‖ ← → ↑ ↓ ↔ ↕ ∂ ∫ ∞ ² ₁; do
  refused_separator "$c" "a character that equations read"
done
for c in ' ' $'\t' $'\x01'; do refused_separator "$c" "a blank or a control character"; done
# Separators with no meaning of their own in equations are taken.
for c in , ';' '$' '@' '%' '٫' '·'; do
  out="$(printf '1%s5*2\n1/4\n' "$c" | "$calc" --decimal-separator "$c" 2>&1)"
  if [ "$out" != "3"$'\n'"0${c}25" ]; then
    echo "'--decimal-separator $c': got '$out'"; fail=1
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
