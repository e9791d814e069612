#!/usr/bin/env bash
# The balance lab's manual page passes groff's and mandoc's checks without a
# warning, shows in `man` at 80 columns with no line wider and no complaint,
# has its sections in order, and tells every option and strategy that the
# lab's own --help lists.
#     lab_manual_test.sh MANUAL-PAGE VERSION LAB-PROGRAM
set -euo pipefail
source "$(dirname "$0")/common.sh"
needCommands groff mandoc man
page=$1 version=$2 lab=$3

checkManualPage "$page" trudgemere-lab "$version" "\
NAME
SYNOPSIS
DESCRIPTION
OPTIONS
EXIT STATUS
ENVIRONMENT
EXAMPLES
SEE ALSO"

"$lab" --help >"$work/help.txt" || fail "trudgemere-lab --help failed"
mapfile -t options < <(grep -oE '^  (-h, )?--[a-z]*' "$work/help.txt" | sed 's/^  //')
[ "${#options[@]}" -ge 10 ] || fail "the lab's --help lists only ${#options[@]} options"
mapfile -t strategies < <(sed -n '/^Strategies:$/,$p' "$work/help.txt" | sed '1d' | awk '{ print $1 }')
[ "${#strategies[@]}" -ge 1 ] || fail "the lab's --help lists no strategies"
expectTold OPTIONS "${options[@]}" "/dev/stdout" "FIFO" "symbolic link" "renamed over it"
expectTold DESCRIPTION "${strategies[@]/%/ }" "95 % interval" "Student's" "n/a" "80 columns"
expectTold "EXIT STATUS" " 0 " " 1 " " 2 "
expectTold ENVIRONMENT COLUMNS
expectTold EXAMPLES "--json -"
expectTold "SEE ALSO" "trudgemere(6)"
echo "lab manual page checked: $(wc -l <"$work/page.txt") lines at most $widest columns," \
    "${#options[@]} options and ${#strategies[@]} strategies"
