#!/usr/bin/env bash
# The manual page passes groff's and mandoc's checks without a warning, shows
# in `man` at 80 columns with no line wider and no complaint, has its sections
# in order, and keeps the set-up's special names to itself.
#     manual_test.sh MANUAL-PAGE VERSION
set -euo pipefail
source "$(dirname "$0")/common.sh"
needCommands groff mandoc man
page=$1 version=$2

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
FILES
EXAMPLES
SEE ALSO" "$(grep -E '^[A-Z][A-Z ]+$' "$work/page.txt")"
head -1 "$work/page.txt" | grep -q '^TRUDGEMERE(6) ' || fail "the page is not trudgemere(6)"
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
expectTold FILES "named JOBLIST" "thousands of pounds"
expectTold EXAMPLES "faketime"
expectTold DESCRIPTION "one to six players" "31 years" "press Enter" "Some names start the game in a special way."
expectTold OPTIONS --seed --resume --new --help --version
expectTold DESCRIPTION TRJOURNAL.TXT "Resume it? [Y/n]" "kept aside" "not saved again"
expectTold FILES TR.TXT TR2.TXT TR3.TXT TRJOURNAL.TXT JOBLIST.TXT "folder it is started from" "code page 437" "CR LF"
expectTold "EXIT STATUS" " 0 " " 1 " " 2 " " 130 " "ended before the game did" Ctrl-C
expectTold ENVIRONMENT COLORTERM "terminfo entry"
expectTold EXAMPLES "| trudgemere > game.txt"
# The special names stay secret, but for JOBLIST, which the listing's file is named after.
for name in CALC RUN PATH POLICE FINANCE; do
    if grep -Ewqo "$name" "$work/page.txt"; then
        fail "the page names the special name $name"
    fi
done
echo "manual page checked: $(wc -l <"$work/page.txt") lines at most $widest columns"
