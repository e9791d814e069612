#!/usr/bin/env bash
# `cpack -G DEB` builds a package with the right control fields and exactly the
# game's files under /usr, compressed and stripped as Debian wants, the program
# in it plays, and lintian finds neither an error nor a warning in it.
#     package_test.sh BUILD-FOLDER VERSION HARDENED
# HARDENED is ON for a build with dpkg-buildflags' flags, whose hardening is
# then checked too (a sanitizer build has checks of its own instead).
set -euo pipefail
source "$(dirname "$0")/common.sh"
needCommands cpack dpkg-deb dpkg-shlibdeps lintian readelf desktop-file-validate
build=$1 version=$2 hardened=$3

# Into a folder of the test's own, so that a `make package` beside it is left alone.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb="$work/out/trudgemere_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no package $deb: $(ls "$work/out")"

field() { dpkg-deb -f "$deb" "$1"; }
expectSame "the package's name, version, section and priority" \
    "trudgemere $version games optional" \
    "$(field Package) $(field Version) $(field Section) $(field Priority)"
expectSame "the maintainer" "The Trudgemere project <maintainers@trudgemere.invalid>" "$(field Maintainer)"
[[ $(field Description) == "career-management game for one to six players at one keyboard"$'\n'" Trudgemere is a "* ]] ||
    fail "the description has no summary line followed by the long text: $(field Description)"
# dpkg-shlibdeps names the C and C++ runtime libraries, with versions.
[[ $(field Depends) =~ libc6\ \(\>=\ [0-9.]+\).*libstdc\+\+6\ \(\>=\ [0-9.]+\) ]] ||
    fail "the dependencies were not computed: $(field Depends)"

# The rooms server and what goes with it are there where Boost built the
# server, and the browser site where the web build made it (checked below).
files=(
    'drwxr-xr-x root/root ./usr/'
    'drwxr-xr-x root/root ./usr/games/'
    '-rwxr-xr-x root/root ./usr/games/trudgemere'
    '-rwxr-xr-x root/root ./usr/games/trudgemere-lab'
    'drwxr-xr-x root/root ./usr/share/'
    'drwxr-xr-x root/root ./usr/share/applications/'
    '-rw-r--r-- root/root ./usr/share/applications/trudgemere.desktop'
    'drwxr-xr-x root/root ./usr/share/doc/'
    'drwxr-xr-x root/root ./usr/share/doc/trudgemere/'
    '-rw-r--r-- root/root ./usr/share/doc/trudgemere/README'
    '-rw-r--r-- root/root ./usr/share/doc/trudgemere/changelog.gz'
    '-rw-r--r-- root/root ./usr/share/doc/trudgemere/copyright'
    'drwxr-xr-x root/root ./usr/share/icons/'
    'drwxr-xr-x root/root ./usr/share/icons/hicolor/'
    'drwxr-xr-x root/root ./usr/share/icons/hicolor/scalable/'
    'drwxr-xr-x root/root ./usr/share/icons/hicolor/scalable/apps/'
    '-rw-r--r-- root/root ./usr/share/icons/hicolor/scalable/apps/trudgemere.svg'
    'drwxr-xr-x root/root ./usr/share/man/'
    'drwxr-xr-x root/root ./usr/share/man/man6/'
    '-rw-r--r-- root/root ./usr/share/man/man6/trudgemere-lab.6.gz'
    '-rw-r--r-- root/root ./usr/share/man/man6/trudgemere.6.gz'
)
if [ -x "$build/trudgemere-server" ]; then
    files+=(
        '-rwxr-xr-x root/root ./usr/games/trudgemere-server'
        'drwxr-xr-x root/root ./usr/lib/'
        'drwxr-xr-x root/root ./usr/lib/systemd/'
        'drwxr-xr-x root/root ./usr/lib/systemd/system/'
        '-rw-r--r-- root/root ./usr/lib/systemd/system/trudgemere-server.service'
        '-rw-r--r-- root/root ./usr/share/doc/trudgemere/nginx-trudgemere.conf'
        '-rw-r--r-- root/root ./usr/share/man/man6/trudgemere-server.6.gz'
    )
fi
expectSame "the package's files, their owners and modes" \
    "$(printf '%s\n' "${files[@]}" | sort -k3)" \
    "$(dpkg-deb -c "$deb" | awk '{print $1, $2, $6}' | grep -v ' ./usr/share/games/' | sort -k3)"

root="$work/root"
dpkg-deb -x "$deb" "$root"
expectDebianGzip "$root/usr/share/man/man6/trudgemere.6.gz"
expectDebianGzip "$root/usr/share/man/man6/trudgemere-lab.6.gz"
expectDebianGzip "$root/usr/share/doc/trudgemere/changelog.gz"
# No document but the copyright file is left over 4 kB uncompressed.
for document in "$root"/usr/share/doc/trudgemere/*; do
    case $document in */copyright | *.gz) continue ;; esac
    [ "$(stat -c %s "$document")" -le 4096 ] || fail "$(basename "$document") is over 4 kB uncompressed"
done
cmp -s <(zcat "$root/usr/share/man/man6/trudgemere.6.gz") "$build/packaging/trudgemere.6" ||
    fail "the packaged manual page is not the built one"
zcat "$root/usr/share/doc/trudgemere/changelog.gz" | head -1 | grep -qF "trudgemere ($version) " ||
    fail "the changelog's newest entry is not of version $version"
# A machine-readable copyright file: its format, then paragraphs for the files
# and for the licence they name.
copyright="$root/usr/share/doc/trudgemere/copyright"
head -1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file does not declare its machine-readable format"
licence=$(sed -n 's/^License: //p' "$copyright" | head -1)
grep -qx 'Files: \*' "$copyright" && grep -q '^Copyright: ' "$copyright" && [ -n "$licence" ] &&
    [ "$(grep -cx "License: $licence" "$copyright")" -ge 2 ] ||
    fail "the copyright file lacks its Files paragraph or its licence's text"
# The licence is Expat, its text word for word that of the project's LICENSE.
expectSame "the licence" Expat "$licence"
words() { tr -s ' \n' '  '; }
expectSame "the Expat text of the copyright file" \
    "$(sed -n '/^Permission/,$p' "$(dirname "$0")/../../LICENSE" | words)" \
    "$(sed -n '/^ Permission/,$p' "$copyright" | sed 's/^ //; s/^\.$//' | words)"
# Both programs stripped, and built with dpkg-buildflags' hardening: a
# read-only global offset table bound at start, the stack protector and
# fortified calls.
for program in "$root"/usr/games/*; do
    name=$(basename "$program")
    if readelf -S "$program" | grep -Eq '\.(symtab|comment|debug_)'; then
        fail "$name is not stripped"
    fi
    [ "$hardened" = ON ] || continue
    readelf -lW "$program" | grep -q GNU_RELRO || fail "$name has no RELRO segment"
    readelf -d "$program" | grep -q 'FLAGS.*BIND_NOW' || fail "$name is not bound now"
    symbols=$(readelf --dyn-syms -W "$program")
    [[ $symbols == *__stack_chk_fail* ]] || fail "$name has no stack protector"
    [[ $symbols =~ __[a-z]+_chk@ ]] || fail "$name calls no fortified function"
done
# The server, its site the web build's byte for byte when there is one.
if [ -x "$build/trudgemere-server" ]; then
    "$root/usr/games/trudgemere-server" --version | grep -qx "trudgemere-server $version" ||
        fail "the packaged server does not tell its version"
    expectDebianGzip "$root/usr/share/man/man6/trudgemere-server.6.gz"
    site=$(sed -n 's/^TRUDGEMERE_SITE:PATH=//p' "$build/CMakeCache.txt")
    if [ -f "$site/index.html" ]; then
        diff -r "$site" "$root/usr/share/games/trudgemere/site" >&2 ||
            fail "the packaged site is not the web build's"
    fi
fi
"$root/usr/games/trudgemere-lab" --players 2 --games 3 --seed 1 --strategies never,path >"$work/lab.txt" ||
    fail "the packaged lab did not run"
grep -q '^path ' "$work/lab.txt" || fail "the packaged lab's table has no row for path: $(cat "$work/lab.txt")"

# The menu entry runs the packaged game in a terminal with the packaged icon,
# and the freedesktop.org checker finds nothing to say about it.
entry="$root/usr/share/applications/trudgemere.desktop"
desktop-file-validate "$entry" >"$work/desktop.txt" 2>&1 || true
[ ! -s "$work/desktop.txt" ] || { cat "$work/desktop.txt" >&2; fail "desktop-file-validate complains"; }
command=$(sed -n 's/^Exec=//p' "$entry")
icon=$(sed -n 's/^Icon=//p' "$entry")
[ -x "$root/usr/games/$command" ] || fail "the menu entry runs \"$command\", which is not in /usr/games"
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "the menu entry's icon \"$icon\" is not in the package"
grep -qx 'Terminal=true' "$entry" || fail "the menu entry does not open a terminal"

writeWholeGameInput "$work/input.txt"
mkdir "$work/play" && cd "$work/play"
playPipedGame "$root/usr/games/trudgemere" "$work/input.txt" "$work/transcript.txt" ||
    fail "the packaged program did not play a whole game"
[ -s TR.TXT ] || fail "the packaged program wrote no TR.TXT"
cd "$work"

# lintian fails on errors and warnings; the info tags it gives stay in the log.
status=0
lintian --fail-on error,warning --display-info "$deb" >"$work/lintian.txt" 2>&1 || status=$?
grep -v '^running with root privileges' "$work/lintian.txt" || true
[ "$status" -eq 0 ] || fail "lintian reports errors or warnings (status $status)"
echo "package $(basename "$deb") checked, $(stat -c %s "$deb") bytes"
