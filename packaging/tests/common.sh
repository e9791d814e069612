# Shell helpers of the packaging tests: a temporary folder that goes with the
# test, skipping when a tool is missing, and failing with a reason.

work=$(mktemp -d /tmp/trudgemere-packaging-XXXXXX)
trap 'rm -rf "$work"' EXIT

# Skips the test (CTest's SKIP_RETURN_CODE) unless every command is there.
needCommands() {
    for command in "$@"; do
        if ! command -v "$command" >/dev/null 2>&1; then
            echo "skipped: $command is not installed"
            exit 77
        fi
    done
}

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# Fails unless the two texts are the same, showing how they differ.
expectSame() {
    local what=$1 expected=$2 actual=$3
    if [ "$expected" != "$actual" ]; then
        diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") >&2 || true
        fail "$what: not as expected (< expected, > actual)"
    fi
}

# Fails unless the file was compressed as Debian wants, with `gzip -9n`: the
# header holds no file name and no time stamp, and says "best compression".
expectDebianGzip() {
    local file=$1
    gzip -t "$file" || fail "$file is not a whole gzip file"
    local header
    header=$(od -An -tu1 -N10 "$file" | tr -s ' ' | sed 's/^ //')
    # ID1 ID2 CM FLG MTIME(4) XFL OS: no flags, a zero time, XFL 2.
    [[ $header =~ ^31\ 139\ 8\ 0\ 0\ 0\ 0\ 0\ 2\ [0-9]+$ ]] ||
        fail "$file was not compressed with gzip -9n (header: $header)"
}

# A whole one-player game for piped input: the set-up, then "1" for every
# offer and every "Press RETURN", more than any game asks for.
writeWholeGameInput() {
    {
        printf '1\nAnn\nAlf\nBea\nCid\nDot\nEd\n'
        for _ in $(seq 400); do echo 1; done
    } >"$1"
}

# Runs a program in the current folder on the input file, its transcript to
# the output file; the exit status is the program's. The clock runs 200 times
# faster under faketime where it is installed, so the game's waits of real
# seconds take milliseconds; without it the game takes its minutes.
playPipedGame() {
    local program=$1 input=$2 output=$3
    local speedUp=()
    if command -v faketime >/dev/null 2>&1; then
        speedUp=(faketime -f '+0 x200')
        # faketime is preloaded ahead of a sanitizer's runtime.
        export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
    fi
    timeout -s KILL 540 "${speedUp[@]}" "$program" <"$input" >"$output"
}

# Renders the manual page PAGE, which must be NAME(6) of VERSION, into
# $work/page.txt at 80 columns, failing on any warning of groff, mandoc or
# man, on a line wider than 80 columns ($widest is the widest) and on section
# headings other than HEADINGS, one a line, in that order.
checkManualPage() {
    local page=$1 name=$2 version=$3 headings=$4
    groff -ww -z -man "$page" >"$work/groff.txt" 2>&1 || fail "groff failed"
    [ ! -s "$work/groff.txt" ] || { cat "$work/groff.txt" >&2; fail "groff -ww warns"; }
    mandoc -T lint "$page" >"$work/mandoc.txt" 2>&1 || true
    [ ! -s "$work/mandoc.txt" ] || { cat "$work/mandoc.txt" >&2; fail "mandoc -T lint warns"; }

    export LC_ALL=C.UTF-8
    MANWIDTH=80 man -l "$page" >"$work/page.txt" 2>"$work/man.txt" || fail "man -l failed"
    [ ! -s "$work/man.txt" ] || { cat "$work/man.txt" >&2; fail "man -l complains"; }
    widest=$(wc -L <"$work/page.txt")
    [ "$widest" -le 80 ] || fail "a line of the rendered page is $widest columns wide"
    expectSame "the section headings" "$headings" "$(grep -E '^[A-Z][A-Z ]+$' "$work/page.txt")"
    head -1 "$work/page.txt" | grep -q "^${name^^}(6) " || fail "the page is not $name(6)"
    tail -1 "$work/page.txt" | grep -q "^Trudgemere $version " || fail "the page is not of version $version"
}

# What a section of the rendered page tells, joined into one line of words.
section() {
    sed -n "/^$1\$/,/^[A-Z][A-Z ]*\$/p" "$work/page.txt" | sed '1d;$d' | tr -s ' \n' ' '
}

# Fails unless the section NAME tells every phrase given.
expectTold() {
    local name=$1; shift
    local text
    text=$(section "$name")
    for phrase in "$@"; do
        [[ $text == *"$phrase"* ]] || fail "$name does not tell \"$phrase\""
    done
}
