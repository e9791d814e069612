#!/usr/bin/env bash
# The rooms server's manual page passes groff's and mandoc's checks without a
# warning, shows in `man` at 80 columns with no line wider and no complaint,
# has its sections in order, and tells every option the server's --help lists.
#     server_manual_test.sh MANUAL-PAGE VERSION SERVER-PROGRAM
set -euo pipefail
source "$(dirname "$0")/common.sh"
needCommands groff mandoc man
page=$1 version=$2 server=$3

checkManualPage "$page" trudgemere-server "$version" "\
NAME
SYNOPSIS
DESCRIPTION
OPTIONS
EXIT STATUS
ENVIRONMENT
FILES
EXAMPLES
SEE ALSO"

"$server" --help >"$work/help.txt" || fail "trudgemere-server --help failed"
mapfile -t options < <(grep -oE '^  --[a-z-]*' "$work/help.txt" | sed 's/^  //')
[ "${#options[@]}" -ge 7 ] || fail "the server's --help lists only ${#options[@]} options"
expectTold OPTIONS "${options[@]/%/ }"
[[ $(section "EXIT STATUS") == *" 0 "*" 1 "*" 2 "* ]] || fail "EXIT STATUS does not tell 0, 1 and 2"
expectTold DESCRIPTION "plain HTTP"
echo "server manual page checked: $(wc -l <"$work/page.txt") lines at most $widest columns," \
    "${#options[@]} options"
