#!/bin/bash
# Checks make_help byte for byte against records built by hand.
# Usage: make_help_test.sh MAKE_HELP WORK_DIR CASE
set -u

make_help=$1
work=$2
case_name=$3

rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# One 71-byte help record: the length byte, the text, zero bytes up to 70.
record() {
    local text=$1
    local length=${#text}
    printf "\\$(printf '%03o' "$length")"
    printf '%s' "$text"
    head -c $((70 - length)) /dev/zero
}

placeholder() {
    record ""
}

expect_success() {
    "$make_help" "$1" "$2" 2>stderr.txt || fail "make_help refused $1: $(cat stderr.txt)"
    [ ! -s stderr.txt ] || fail "make_help wrote to stderr: $(cat stderr.txt)"
}

expect_refusal() {
    local input=$1 output=$2 message=$3
    "$make_help" "$input" "$output" 2>stderr.txt && fail "make_help accepted $input"
    [ $? -eq 1 ] || fail "exit code was not 1"
    grep -qxF "$message" stderr.txt || fail "expected '$message', got '$(cat stderr.txt)'"
    [ ! -e "$output" ] || fail "$output exists after a refusal"
    [ ! -e "$output.tmp" ] || fail "temporary file left behind"
}

seventy=$(printf 'x%.0s' $(seq 1 70))

case "$case_name" in
three_lines)
    # CR LF and LF line ends, an empty line, and a last line without line end.
    printf 'First line\r\n\nlast' >in.txt
    { placeholder; record "First line"; record ""; record "last"; } >expected.hlp
    expect_success in.txt out.hlp
    [ "$(stat -c %s out.hlp)" -eq $((4 * 71)) ] || fail "size is not 4*71"
    cmp out.hlp expected.hlp || fail "bytes differ"
    ;;
trailing_line_end)
    # A line end after the last line adds no empty line.
    printf 'one\ntwo\r\n' >in.txt
    { placeholder; record "one"; record "two"; } >expected.hlp
    expect_success in.txt out.hlp
    cmp out.hlp expected.hlp || fail "bytes differ"
    ;;
empty_input)
    : >in.txt
    placeholder >expected.hlp
    expect_success in.txt out.hlp
    cmp out.hlp expected.hlp || fail "bytes differ"
    ;;
cp437_bytes)
    # Box characters pass through as single bytes.
    printf '\311\315\273 ok\n' >in.txt
    { placeholder; printf '\006\311\315\273 ok'; head -c 64 /dev/zero; } >expected.hlp
    expect_success in.txt out.hlp
    cmp out.hlp expected.hlp || fail "bytes differ"
    ;;
seventy_accepted)
    printf 'short\n%s\n' "$seventy" >in.txt
    { placeholder; record "short"; record "$seventy"; } >expected.hlp
    expect_success in.txt out.hlp
    cmp out.hlp expected.hlp || fail "bytes differ"
    ;;
seventy_one_refused)
    printf 'short\n%sy\r\nafter\n' "$seventy" >in.txt
    expect_refusal in.txt out.hlp \
        "in.txt:2: line is 71 characters long; help lines hold at most 70"
    ;;
refusal_removes_old_output)
    printf 'good\n' >in.txt
    expect_success in.txt out.hlp
    printf 'good\n%syz\n' "$seventy" >in.txt
    expect_refusal in.txt out.hlp \
        "in.txt:2: line is 72 characters long; help lines hold at most 70"
    ;;
tab_refused)
    printf 'fine\nsee\there\n' >in.txt
    expect_refusal in.txt out.hlp "in.txt:2: line holds a tab at column 4; use blanks instead"
    ;;
replaces_existing)
    printf 'stale contents that are longer than one record would be %s' "$seventy" >out.hlp
    printf 'new\n' >in.txt
    { placeholder; record "new"; } >expected.hlp
    expect_success in.txt out.hlp
    cmp out.hlp expected.hlp || fail "bytes differ"
    ;;
missing_input)
    "$make_help" absent.txt out.hlp 2>stderr.txt && fail "make_help accepted a missing input"
    grep -qF "absent.txt" stderr.txt || fail "message does not name the input"
    [ ! -e out.hlp ] || fail "output written for a missing input"
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
echo "PASS: $case_name"
