#!/usr/bin/env bash
# `cmake --install` into a DESTDIR puts exactly the game's files under the
# prefix, games/ for the program as Debian installs games, and the installed
# program plays a whole piped game in an empty folder, keeping its record
# files there and writing nothing beside itself. It names its version and its
# licence.
#     install_test.sh BUILD-FOLDER VERSION
set -euo pipefail
source "$(dirname "$0")/common.sh"
build=$1 version=$2

stage="$work/stage"
DESTDIR="$stage" cmake --install "$build" --prefix /usr/local >"$work/install.log" ||
    { cat "$work/install.log" >&2; fail "cmake --install failed"; }
expectSame "the installed files" "\
./usr/local/games/trudgemere
./usr/local/games/trudgemere-lab
./usr/local/share/applications/trudgemere.desktop
./usr/local/share/doc/trudgemere/README
./usr/local/share/doc/trudgemere/copyright
./usr/local/share/icons/hicolor/scalable/apps/trudgemere.svg
./usr/local/share/man/man6/trudgemere.6.gz" "$(cd "$stage" && find . ! -type d | sort)"

program="$stage/usr/local/games/trudgemere"
[ -x "$program" ] || fail "the installed program is not executable"
expectDebianGzip "$stage/usr/local/share/man/man6/trudgemere.6.gz"
cmp -s "$(dirname "$0")/../README" "$stage/usr/local/share/doc/trudgemere/README" ||
    fail "the installed README is not the players' one of packaging/"
expectSame "what --version says" "\
trudgemere $version
Copyright 2026 The Trudgemere project.
Released under the MIT (Expat) licence." "$("$program" --version)"
before=$(cd "$stage" && find . | sort)

writeWholeGameInput "$work/input.txt"
mkdir "$work/play"
cd "$work/play"
status=0
playPipedGame "$program" "$work/input.txt" "$work/transcript.txt" || status=$?
[ "$status" -eq 0 ] || { tail -5 "$work/transcript.txt" >&2; fail "the game ended with status $status"; }
grep -q "Press RETURN to finish" "$work/transcript.txt" || fail "the transcript has no closing screen"
expectSame "the files of the play folder" "TR.TXT TR2.TXT TR3.TXT" "$(ls | xargs)"
# Ann's fortune heads the players' hall of fame, CR LF ended.
head -c 12 TR.TXT | grep -q $'^Ann (20[0-9][0-9])\r$' || fail "TR.TXT does not start with Ann's entry"
expectSame "the installed tree after the game" "$before" "$(cd "$stage" && find . | sort)"
echo "installed and played: $(wc -l <"$work/transcript.txt") transcript lines"
