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

groff -ww -z -man "$page" >"$work/groff.txt" 2>&1 || fail "groff failed"
[ ! -s "$work/groff.txt" ] || { cat "$work/groff.txt" >&2; fail "groff -ww warns"; }
mandoc -T lint "$page" >"$work/mandoc.txt" 2>&1 || true
[ ! -s "$work/mandoc.txt" ] || { cat "$work/mandoc.txt" >&2; fail "mandoc -T lint warns"; }

export LC_ALL=C.UTF-8
MANWIDTH=80 man -l "$page" >"$work/page.txt" 2>"$work/man.txt" || fail "man -l failed"
[ ! -s "$work/man.txt" ] || { cat "$work/man.txt" >&2; fail "man -l complains"; }
widest=$(wc -L <"$work/page.txt")
[ "$widest" -le 80 ] || fail "a line of the rendered page is $widest columns wide"
expectSame "the section headings" "\
NAME
SYNOPSIS
DESCRIPTION
OPTIONS
EXIT STATUS
ENVIRONMENT
EXAMPLES
SEE ALSO" "$(grep -E '^[A-Z][A-Z ]+$' "$work/page.txt")"
head -1 "$work/page.txt" | grep -q '^TRUDGEMERE-LAB(6) ' || fail "the page is not trudgemere-lab(6)"
tail -1 "$work/page.txt" | grep -q "^Trudgemere $version " || fail "the page is not of version $version"

# What each section must tell, joined into one line of words.
section() {
    sed -n "/^$1\$/,/^[A-Z][A-Z ]*\$/p" "$work/page.txt" | sed '1d;$d' | tr -s ' \n' ' '
}
expectTold() {
    local name=$1; shift
    local text
    text=$(section "$name")
    for phrase in "$@"; do
        [[ $text == *"$phrase"* ]] || fail "$name does not tell \"$phrase\""
    done
}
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
