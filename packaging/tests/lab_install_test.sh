#!/usr/bin/env bash
# `cmake --install --component lab` into a DESTDIR puts exactly the balance
# lab and its manual page under the prefix, the page compressed as Debian
# wants, and the installed lab runs; the default installation leaves both out.
#     lab_install_test.sh BUILD-FOLDER
set -euo pipefail
source "$(dirname "$0")/common.sh"
build=$1

stage="$work/stage"
DESTDIR="$stage" cmake --install "$build" --prefix /usr/local --component lab >"$work/install.log" ||
    { cat "$work/install.log" >&2; fail "cmake --install --component lab failed"; }
expectSame "the lab's installed files" "\
./usr/local/games/trudgemere-lab
./usr/local/share/man/man6/trudgemere-lab.6.gz" "$(cd "$stage" && find . ! -type d | sort)"
expectDebianGzip "$stage/usr/local/share/man/man6/trudgemere-lab.6.gz"
"$stage/usr/local/games/trudgemere-lab" --version | head -1 | grep -q '^trudgemere-lab [0-9]' ||
    fail "the installed lab does not say its version"

DESTDIR="$work/whole" cmake --install "$build" --prefix /usr/local >"$work/whole.log" ||
    { cat "$work/whole.log" >&2; fail "cmake --install failed"; }
if (cd "$work/whole" && find . -name 'trudgemere-lab*' | grep -q .); then
    fail "the default installation has the lab in it"
fi
echo "lab installed with its manual page"
