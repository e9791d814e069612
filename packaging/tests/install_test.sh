#!/usr/bin/env bash
# `make install` into a DESTDIR puts exactly the game's files under the
# prefix, games/ for the programs as Debian installs games, the programs
# stripped, and the installed program plays a whole piped game in an empty
# folder, keeping its record files there and writing nothing beside itself.
# It names its version and its licence. `make uninstall` with the same
# DESTDIR then removes those files and the folders the install made, and
# nothing else: not another DESTDIR's install, not a folder that was there.
#     install_test.sh BUILD-FOLDER VERSION
set -euo pipefail
source "$(dirname "$0")/common.sh"
build=$1 version=$2
tracked="$(dirname "$0")/../tracked_install.sh"

# What the Makefile runs for `make install` and `make uninstall`, after the
# build, with a record of the test's own.
export TRUDGEMERE_INSTALL_RECORD="$work/install_record.txt"
track() {
    local destdir=$1
    shift
    DESTDIR="$destdir" "$tracked" "$@" >"$work/track.log" 2>&1 ||
        { cat "$work/track.log" >&2; fail "tracked_install.sh $* failed for $destdir"; }
}

# A stage with the empty /usr/local/games of Debian's base system, and a
# second stage with nothing in it.
stage="$work/stage" other="$work/other"
mkdir -p "$stage/usr/local/games" "$other"
track "$stage" install "$build" /usr/local
track "$other" install "$build" /usr/local
# The rooms server and what goes with it come where Boost built the server;
# the browser site's files where the web build made them.
installed=(
    ./usr/local/games/trudgemere
    ./usr/local/games/trudgemere-lab
    ./usr/local/share/applications/trudgemere.desktop
    ./usr/local/share/doc/trudgemere/README
    ./usr/local/share/doc/trudgemere/copyright
    ./usr/local/share/icons/hicolor/scalable/apps/trudgemere.svg
    ./usr/local/share/man/man6/trudgemere-lab.6.gz
    ./usr/local/share/man/man6/trudgemere.6.gz)
if [ -x "$build/trudgemere-server" ]; then
    installed+=(
        ./usr/local/games/trudgemere-server
        ./usr/local/lib/systemd/system/trudgemere-server.service
        ./usr/local/share/doc/trudgemere/nginx-trudgemere.conf
        ./usr/local/share/man/man6/trudgemere-server.6.gz)
fi
expectSame "the installed files" "$(printf '%s\n' "${installed[@]}" | sort)" \
    "$(cd "$stage" && find . ! -type d ! -path './usr/local/share/games/trudgemere/site/*' | sort)"

program="$stage/usr/local/games/trudgemere"
[ -x "$program" ] || fail "the installed program is not executable"
for installed in "$stage"/usr/local/games/*; do
    if readelf -S "$installed" | grep -Eq '\.(symtab|debug_)'; then
        fail "$(basename "$installed") was installed unstripped"
    fi
done
expectDebianGzip "$stage/usr/local/share/man/man6/trudgemere.6.gz"
expectDebianGzip "$stage/usr/local/share/man/man6/trudgemere-lab.6.gz"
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
cd "$work"

track "$other" uninstall "$build"
expectSame "the other stage after its uninstall" "" "$(find "$other" -mindepth 1)"
expectSame "the stage after the other's uninstall" "$before" "$(cd "$stage" && find . | sort)"
# Installing again over the same files, then uninstalling, leaves the stage
# as it was before the first install.
track "$stage" install "$build" /usr/local
track "$stage" uninstall "$build"
expectSame "the stage after its uninstall" "\
.
./usr
./usr/local
./usr/local/games" "$(cd "$stage" && find . | sort)"
[ ! -e "$TRUDGEMERE_INSTALL_RECORD" ] || fail "the record outlives the installs: $(cat "$TRUDGEMERE_INSTALL_RECORD")"
echo "installed, played ($(wc -l <"$work/transcript.txt") transcript lines) and uninstalled"
