#!/usr/bin/env bash
# Two builds of one source tree, in different folders and at different times,
# make the same Debian package byte for byte, every member of it and every
# file in them stamped with the time of the last commit. That time is
# SOURCE_DATE_EPOCH when it is given, else the last commit's, else, in a
# folder that no commit holds, the newest changelog entry's.
#     reproducible_test.sh BUILD-FOLDER SOURCE-FOLDER CMAKE-OPTION...
# The options configure the second build as the first was.
set -euo pipefail
source "$(dirname "$0")/common.sh"
needCommands cpack dpkg-deb dpkg-parsechangelog git
build=$1 source=$2
shift 2
unset SOURCE_DATE_EPOCH
changelog="$source/packaging/changelog"
epochOf() {
    cmake -DSOURCE_DIR="$1" -DCHANGELOG="$changelog" -P "$source/packaging/source_date_epoch.cmake"
}

# The rule, on a checkout of one commit made at a known time with a folder
# in it that no commit holds.
checkout="$work/checkout"
mkdir -p "$checkout/unpacked"
git -C "$checkout" init -q
touch "$checkout/file"
git -C "$checkout" add file
GIT_COMMITTER_DATE=@1500000000 git -C "$checkout" -c user.name=T -c user.email=t@t.invalid commit -qm one
expectSame "the time of a checkout" 1500000000 "$(epochOf "$checkout")"
expectSame "the time of a folder no commit holds" \
    "$(dpkg-parsechangelog -l "$changelog" -S Timestamp)" "$(epochOf "$checkout/unpacked")"
expectSame "the time SOURCE_DATE_EPOCH gives" 1234567890 "$(SOURCE_DATE_EPOCH=1234567890 epochOf "$checkout")"

# The time of each member of an ar archive (the header's decimal field).
memberTimes() {
    local archive=$1 offset=8 header size
    local end
    end=$(stat -c %s "$archive")
    while [ "$offset" -lt "$end" ]; do
        header=$(dd if="$archive" bs=1 skip="$offset" count=60 2>/dev/null)
        echo "${header:16:12}" | tr -d ' '
        size=$(echo "${header:48:10}" | tr -d ' ')
        offset=$((offset + 60 + size + size % 2))
    done
}

packageFrom() {
    local folder=$1 out=$2
    cpack -G DEB --config "$folder/CPackConfig.cmake" -B "$out" >"$out.log" 2>&1 ||
        { cat "$out.log" >&2; fail "cpack failed in $folder"; }
    ls "$out"/*.deb
}

first=$(packageFrom "$build" "$work/first")
epoch=$(epochOf "$source")
expectSame "the times of the package's members" "$(printf '%s\n' "$epoch" "$epoch" "$epoch")" \
    "$(memberTimes "$first")"
stamp=$(TZ=UTC date -d "@$epoch" '+%F %T')
for part in --ctrl-tarfile --fsys-tarfile; do
    others=$(dpkg-deb "$part" "$first" | TZ=UTC tar -tv --full-time | grep -vF " $stamp ./" || true)
    [ -z "$others" ] || fail "files of the package not stamped $stamp:"$'\n'"$others"
done

# The second build: only what the package holds, so that it stays short.
second="$work/second"
cmake -S "$source" -B "$second" "$@" -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >"$work/configure.log" 2>&1 ||
    { cat "$work/configure.log" >&2; fail "configuring the second build failed"; }
targets=(trudgemere trudgemere-lab trudgemere_packaging_files)
[ ! -x "$build/trudgemere-server" ] || targets+=(trudgemere-server)
cmake --build "$second" -j "$(nproc)" --target "${targets[@]}" \
    >"$work/build.log" 2>&1 || { tail -20 "$work/build.log" >&2; fail "the second build failed"; }
again=$(packageFrom "$second" "$work/again")

if ! cmp -s "$first" "$again"; then
    # Which files differ, and how the listings do.
    dpkg-deb -R "$first" "$work/first-files"
    dpkg-deb -R "$again" "$work/again-files"
    diff -r "$work/first-files" "$work/again-files" >&2 || true
    diff <(dpkg-deb -c "$first") <(dpkg-deb -c "$again") >&2 || true
    fail "two builds of one tree made different packages"
fi
echo "two builds made the same $(basename "$first"), stamped $stamp UTC"
