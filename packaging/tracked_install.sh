#!/usr/bin/env bash
# `make install` and `make uninstall`: cmake --install with the programs
# stripped, keeping a record of what it put where, so that uninstalling
# removes exactly that: the files of cmake's install manifest and the
# folders the install made, once they are empty. A folder that was there
# before the install stays, empty or not.
#     tracked_install.sh install BUILD-FOLDER PREFIX
#     tracked_install.sh uninstall BUILD-FOLDER
# DESTDIR, from the environment as cmake takes it, stages an install
# elsewhere; uninstalling with the same DESTDIR removes that install alone.
#
# The record, BUILD-FOLDER/install_record.txt (TRUDGEMERE_INSTALL_RECORD for
# the tests' installs), has a line per file and per folder made, "file" or
# "folder", DESTDIR and the path under it, split by tabs; an install adds to
# it, an uninstall takes out what it removed. The files are those of the
# install's manifest; installing the one component,
# trudgemere, gives it a manifest of its own (install_manifest_trudgemere.txt)
# that packaging, which writes install_manifest.txt, leaves alone.
set -euo pipefail
command=$1 build=$2
record=${TRUDGEMERE_INSTALL_RECORD:-$build/install_record.txt}
destdir=""
[ -z "${DESTDIR:-}" ] || destdir=$(realpath -m "$DESTDIR")

installAndRecord() {
    local prefix=$1 preview="$build/install-preview"
    # Which folders the install needs, from an install into a folder of its own.
    rm -rf "$preview"
    DESTDIR="$preview" cmake --install "$build" --component trudgemere --prefix "$prefix" >/dev/null
    local made=()
    while IFS= read -r folder; do
        [ -e "$destdir$folder" ] || made+=("$folder")
    done < <(cd "$preview" && find . -mindepth 1 -type d | sed 's/^\.//')
    rm -rf "$preview"

    DESTDIR="$destdir" cmake --install "$build" --component trudgemere --prefix "$prefix" --strip
    {
        [ ! -f "$record" ] || cat "$record"
        for folder in "${made[@]}"; do printf 'folder\t%s\t%s\n' "$destdir" "$folder"; done
        # cmake ends the manifest's last line without a newline.
        while IFS= read -r file || [ -n "$file" ]; do
            printf 'file\t%s\t%s\n' "$destdir" "${file#"$destdir"}"
        done <"$build/install_manifest_trudgemere.txt"
    } | sort -u >"$record.new"
    mv "$record.new" "$record"
}

removeRecorded() {
    if [ ! -f "$record" ] || ! cut -f2 "$record" | grep -qxF -- "$destdir"; then
        echo "Nothing that make install put in ${destdir:-/} to remove" >&2
        exit 1
    fi
    local kind root path
    # Files first, then folders, the deepest first.
    while IFS=$'\t' read -r kind root path; do
        [ "$root" = "$destdir" ] || continue
        if [ "$kind" = file ]; then
            echo "-- Removing: $root$path"
            rm -f -- "$root$path"
        fi
    done <"$record"
    while IFS=$'\t' read -r kind root path; do
        [ "$root" = "$destdir" ] && [ "$kind" = folder ] || continue
        if [ -d "$root$path" ] && [ -z "$(ls -A "$root$path")" ]; then
            echo "-- Removing: $root$path/"
            rmdir -- "$root$path"
        fi
    done < <(sort -t $'\t' -k3,3r "$record")
    awk -F '\t' -v root="$destdir" '$2 != root' "$record" >"$record.new"
    if [ -s "$record.new" ]; then mv "$record.new" "$record"; else rm -f "$record.new" "$record"; fi
}

case $command in
    install) installAndRecord "$3" ;;
    uninstall) removeRecorded ;;
    *) echo "usage: $0 install BUILD-FOLDER PREFIX | uninstall BUILD-FOLDER" >&2 && exit 2 ;;
esac
