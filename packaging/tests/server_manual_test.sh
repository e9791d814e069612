#!/usr/bin/env bash
# The rooms server's manual page passes groff's and mandoc's checks without a
# warning, shows in `man` at 80 columns with no line wider and no complaint,
# has its sections in order, and tells every option the server's --help lists.
#     server_manual_test.sh MANUAL-PAGE VERSION SERVER-PROGRAM
set -euo pipefail
source "$(dirname "$0")/common.sh"
needCommands groff mandoc man
page=$1 version=$2 server=$3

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
head -1 "$work/page.txt" | grep -q '^TRUDGEMERE-SERVER(6) ' || fail "the page is not trudgemere-server(6)"
tail -1 "$work/page.txt" | grep -q "^Trudgemere $version " || fail "the page is not of version $version"

section() {
    sed -n "/^$1\$/,/^[A-Z][A-Z ]*\$/p" "$work/page.txt" | sed '1d;$d' | tr -s ' \n' ' '
}
"$server" --help >"$work/help.txt" || fail "trudgemere-server --help failed"
mapfile -t options < <(grep -oE '^  --[a-z-]*' "$work/help.txt" | sed 's/^  //')
[ "${#options[@]}" -ge 7 ] || fail "the server's --help lists only ${#options[@]} options"
text=$(section OPTIONS)
for option in "${options[@]}"; do
    [[ $text == *"$option "* ]] || fail "OPTIONS does not tell $option"
done
[[ $(section "EXIT STATUS") == *" 0 "*" 1 "*" 2 "* ]] || fail "EXIT STATUS does not tell 0, 1 and 2"
[[ $(section DESCRIPTION) == *"plain HTTP"* ]] || fail "DESCRIPTION does not say the server speaks plain HTTP"
echo "server manual page checked: $(wc -l <"$work/page.txt") lines at most $widest columns," \
    "${#options[@]} options"
