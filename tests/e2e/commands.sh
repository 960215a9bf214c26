#!/usr/bin/env bash
# The commands without the screen, on the demo data: export - gives the
# bytes the export screen writes, import --overwrite of them gives back the
# same QUESTION.DAT, check finds each planted fault of a table and calls the
# demo directory clean, and imports that fail for real (a denied bank, a
# full disk) exit 1 with their message and keep the bank as the screen would.
source "$E2E_LIB"
e2e_tempdir work
dir="$work/demo"
e2e_demo_data "$dir"
bank_before="$work/bank-before"
cp "$dir/QUESTION.DAT" "$bank_before"

# The screen's export, the editor started elsewhere with -C.
e2e_start "$work" -C demo
e2e_wait_for "Q Question(s)" || exit 1
e2e_keys q
e2e_wait_for "W Write New Question Text File" || exit 1
e2e_keys w
e2e_wait_for "Enter name of text file: Question.Txt" || exit 1
e2e_keys Enter
e2e_wait_for " Create a Question Text File for easier editing" || exit 1
e2e_keys Escape
e2e_wait_for " Add/Delete/Change Questions in Question File" || exit 1
e2e_keys Escape
code=$(e2e_wait_exit) || exit 1
[ "$code" = 0 ] || e2e_fail "the editor's exit code is $code"
[ -f "$dir/Question.Txt" ] && [ ! -e "$work/Question.Txt" ] || e2e_fail "-C did not put the editor in the directory"

# export - : standard output only, nothing on standard error, nothing new in the directory.
listing=$(ls -A "$dir")
"$SPARKED" -C "$dir" export - > "$work/stdout.txt" 2> "$work/stderr.txt" || e2e_fail "export - failed"
cmp -s "$work/stdout.txt" "$dir/Question.Txt" || e2e_fail "export - differs from the screen's export"
[ ! -s "$work/stderr.txt" ] || e2e_fail "export - said: $(cat "$work/stderr.txt")"
[ "$(ls -A "$dir")" = "$listing" ] || e2e_fail "export - left files: $(ls -A "$dir")"

# export FILE in UTF-8, and both read back.
"$SPARKED" -C "$dir" export --encoding utf-8 "$work/utf8.txt" || e2e_fail "export --encoding utf-8 failed"
"$SPARKED" -C "$dir" import --overwrite "$work/stdout.txt" 2> "$work/stderr.txt" || e2e_fail "import --overwrite failed"
cmp -s "$dir/QUESTION.DAT" "$bank_before" || e2e_fail "import --overwrite of the export changed QUESTION.DAT"
[ "$(cat "$work/stderr.txt")" = "sparked: import: stored 57 questions" ] ||
    e2e_fail "import said: $(cat "$work/stderr.txt")"
cmp -s "$dir/QUESTION.DAT~" "$bank_before" || e2e_fail "the backup is not the bank before the import"
"$SPARKED" -C "$dir" import --overwrite - < "$work/utf8.txt" 2>/dev/null || e2e_fail "import of the UTF-8 export failed"
cmp -s "$dir/QUESTION.DAT" "$bank_before" || e2e_fail "the UTF-8 export read back changed QUESTION.DAT"

# check: the demo directory is clean; each planted fault is found; no file changes.
out=$("$SPARKED" -C "$dir" check) || e2e_fail "check of the demo data failed: $out"
[ -z "$out" ] || e2e_fail "check of the demo data said: $out"

# patch FILE OFFSET BYTE...: writes the bytes (in octal escapes) at OFFSET in place.
patch() {
    local file=$1 offset=$2
    shift 2
    printf "$@" | dd of="$file" bs=1 seek="$offset" conv=notrunc status=none
}
damage_cases=(
    "a partial last record|truncate -s -1 QUESTION.DAT|QUESTION.DAT: the last record is cut short (482 of 483 bytes)"
    "no placeholder record|: > QUESTION.DAT|QUESTION.DAT: has no placeholder record 0"
    "a length byte past its room|patch QUESTION.DAT 485 '\\120'|question 1: the length of question line 1 is 80, past its room of 75"
    "a right answer outside 1..4|patch QUESTION.DAT $((2 * 483 + 154)) '\\007'|question 2: the right answer is 7, not 1 to 4"
    "a question number off its place|patch QUESTION.DAT $((3 * 483)) '\\011'|question 3: holds the number 9"
    "a code below 32 in a text|patch QUESTION.DAT $((483 + 3)) '\\033'|question 1: question line 1 holds the code 27"
    "a player record cut short|truncate -s -10 PLAYERS.DAT|PLAYERS.DAT: the last record is cut short (55 of 65 bytes)"
    "missing configuration lines|printf 'BBS\\r\\nSysop\\r\\n' > SPARKIT.CFG|SPARKIT.CFG: has 2 of its 7 value lines"
    "minutes the form would refuse|sed -i '6s/^.*\\r\$/many\\r/' SPARKIT.CFG|SPARKIT.CFG: line 6: the minutes \"many\" are no whole number"
    "a question given twice|dd if=QUESTION.DAT of=QUESTION.DAT bs=483 skip=1 seek=2 count=1 conv=notrunc status=none|QUESTION.DAT: question 2: repeats question 1"
    "a turn-on factor past 25|patch PLAYERS.DAT $((65 + 38)) '\\032'|PLAYERS.DAT: player 1: the turn-on factor is 26, not 0 to 25"
    "an escape in a player's name|patch PLAYERS.DAT $((65 + 3)) '\\033'|holds control codes, which would reach every caller's terminal"
)
for damage_case in "${damage_cases[@]}"; do
    IFS='|' read -r what how finding <<<"$damage_case"
    copy="$work/damaged"
    rm -rf "$copy"
    cp -a "$dir" "$copy"
    (cd "$copy" && eval "$how") || e2e_fail "$what: could not plant the fault"
    sums_before=$(cd "$copy" && md5sum -- *)
    out=$("$SPARKED" -C "$copy" check)
    code=$?
    [ "$code" = 1 ] || e2e_fail "$what: check exited $code"
    grep -qF -- "$finding" <<<"$out" || e2e_fail "$what: check said '$out'"
    [ "$(cd "$copy" && md5sum -- *)" = "$sums_before" ] || e2e_fail "$what: check changed a file"
    # What a file holds reaches the terminal as characters only.
    ! grep -q $'\033' <<<"$out" || e2e_fail "$what: check wrote a raw escape"
done
# A tab is a blank to the question text file: nothing to report.
rm -rf "$copy"
cp -a "$dir" "$copy"
patch "$copy/QUESTION.DAT" $((483 + 3)) '\011'
out=$("$SPARKED" -C "$copy" check) || e2e_fail "a tab in a question: check said '$out'"

# A bank the user may not write: the import is refused before anything is read into it.
chmod 755 "$work" "$dir"
chmod 444 "$dir/QUESTION.DAT"
message=$(setpriv --reuid=65534 --regid=65534 --clear-groups "$SPARKED" -C "$dir" import --append "$work/stdout.txt" 2>&1)
code=$?
[ "$code" = 1 ] || e2e_fail "a denied bank: exit code $code"
[ "$message" = "sparked: import: QUESTION.DAT: access denied (DOS error 5); nothing imported" ] ||
    e2e_fail "a denied bank: '$message'"
cmp -s "$dir/QUESTION.DAT" "$bank_before" || e2e_fail "a denied bank changed"
chmod 644 "$dir/QUESTION.DAT"

# A data file redirected to standard input is refused as one given by name.
for data_file in QUESTION.DAT PLAYERS.DAT; do
    message=$("$SPARKED" -C "$dir" import --append - < "$dir/$data_file" 2>&1)
    code=$?
    [ "$code" = 1 ] || e2e_fail "import - < $data_file: exit code $code"
    [ "$message" = "sparked: import: standard input: is a data file, never read as questions; the bank is unchanged" ] ||
        e2e_fail "import - < $data_file: '$message'"
    cmp -s "$dir/QUESTION.DAT" "$bank_before" || e2e_fail "import - < $data_file changed the bank"
done

# A full disk (a file size limit of 40 KiB) part way through an append: the
# bank is cut after the last question stored, as the import screen leaves it.
# The limit's signal is left as the shell gives it: sparked itself must
# turn it into the write's error.
message=$(bash -c 'ulimit -f 40; exec "$0" "$@"' "$SPARKED" -C "$dir" import --append "$work/stdout.txt" 2>&1)
code=$?
[ "$code" = 1 ] || e2e_fail "a full disk: exit code $code"
# The file is the bank's own export: each question stored is one it held,
# and those the cut took off are not counted.
expected="sparked: import: Stored 26 questions; 26 of them were in the bank already.
sparked: import: The first of them is question 58, the same as question 1.
sparked: import: QUESTION.DAT: write failed or disk full (DOS error 101); the import stopped after 26 questions and the bank now holds 83 questions"
[ "$message" = "$expected" ] || e2e_fail "a full disk: '$message'"
[ "$(stat -c %s "$dir/QUESTION.DAT")" = $((84 * 483)) ] || e2e_fail "a full disk: the bank has $(stat -c %s "$dir/QUESTION.DAT") bytes"
cmp -s -n $((58 * 483)) "$dir/QUESTION.DAT" "$bank_before" || e2e_fail "a full disk: the questions before the append changed"
"$SPARKED" -C "$dir" export - > "$work/after.txt" || e2e_fail "a full disk: the bank cannot be exported afterwards"
cmp -s <(tail -n +$((57 * 10 + 1)) "$work/after.txt") <(head -n $((26 * 10)) "$work/stdout.txt") ||
    e2e_fail "a full disk: the stored questions are not the file's first 26"

# The same limit during an export over an old file: the old file stays and
# no temporary file is left.
echo "the old text" > "$dir/old.txt"
listing=$(ls -A "$dir")
message=$(bash -c 'ulimit -f 4; exec "$0" "$@"' "$SPARKED" -C "$dir" export old.txt 2>&1)
code=$?
[ "$code" = 1 ] || e2e_fail "an export past the size limit: exit code $code"
[ "$message" = "sparked: export: old.txt: write failed or disk full (DOS error 101); the old file is kept" ] ||
    e2e_fail "an export past the size limit: '$message'"
[ "$(cat "$dir/old.txt")" = "the old text" ] || e2e_fail "an export past the size limit changed the old file"
[ "$(ls -A "$dir" | grep -v '^old.txt~$')" = "$listing" ] ||
    e2e_fail "an export past the size limit left files: $(ls -A "$dir")"
rm -f "$dir/old.txt" "$dir/old.txt~"

# export - into a pipe whose reader has gone: the export says that its
# output is incomplete instead of vanishing without a word.
rm -f "$work/reader-gone"
{
    until [ -e "$work/reader-gone" ]; do sleep 0.05; done
    "$SPARKED" -C "$dir" export - 2> "$work/stderr.txt"
    echo $? > "$work/code"
} | {
    exec <&-
    : > "$work/reader-gone"
}
code=$(cat "$work/code")
[ "$code" = 1 ] || e2e_fail "export - into a closed pipe: exit code $code"
# A reader gone is a write that failed, not a refusal ("access denied").
grep -qx "sparked: export: standard output: write failed or disk full (DOS error 101); the output is incomplete" "$work/stderr.txt" ||
    e2e_fail "export - into a closed pipe said: '$(cat "$work/stderr.txt")'"

# Wrong command lines: exit 2, the usage on standard error, nothing on standard output.
for wrong in "frob" "import $work/stdout.txt" "export" "export --encoding latin1 x" "check extra"; do
    out=$("$SPARKED" -C "$dir" $wrong 2> "$work/stderr.txt")
    code=$?
    [ "$code" = 2 ] || e2e_fail "'$wrong': exit code $code"
    [ -z "$out" ] || e2e_fail "'$wrong': standard output '$out'"
    grep -q "^Usage: sparked" "$work/stderr.txt" || e2e_fail "'$wrong': no usage on standard error"
done
"$SPARKED" --help | grep -q "crontab\|30 3 \* \* \*" || e2e_fail "--help shows no crontab line"
echo "PASS"
