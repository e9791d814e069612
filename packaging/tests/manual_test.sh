#!/usr/bin/env bash
# The manual page passes groff's and mandoc's checks without a warning, shows
# in `man` at 80 columns with no line wider and no complaint, has its sections
# in order, and keeps the set-up's special names to itself.
#     manual_test.sh MANUAL-PAGE VERSION
set -euo pipefail
source "$(dirname "$0")/common.sh"
needCommands groff mandoc man
page=$1 version=$2

checkManualPage "$page" trudgemere "$version" "\
NAME
SYNOPSIS
DESCRIPTION
OPTIONS
EXIT STATUS
ENVIRONMENT
FILES
EXAMPLES
SEE ALSO"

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
