#!/usr/bin/env bash
# Mistakes that cost nothing, with the real program: an Overwrite with a file
# of one line is refused; an Overwrite with the wrong file (the README) keeps
# the bank in QUESTION.DAT~ and says what it took; an export over the SYSOP's
# text file keeps it in Question.Txt~; and the README's cp -p puts the bank
# back byte for byte.
source "$E2E_LIB"
here=$(cd "$(dirname "$0")" && pwd)
e2e_tempdir work
dir="$work/board"
e2e_demo_data "$dir"
cp "$here/../../demo/questions.txt" "$dir/Question.Txt"
cp "$here/../../README.md" "$dir/README.md"
printf 'Just a note.\r\n' > "$dir/notes.txt"
cp -p "$dir/QUESTION.DAT" "$work/bank.before"
chmod 0640 "$dir/QUESTION.DAT" "$dir/Question.Txt"

e2e_start "$dir"
e2e_wait_for "Q Question(s)" || exit 1
e2e_keys q
e2e_wait_for "R Read Questions from Text File" || exit 1

# A file without a question leaves the bank and the directory as they were.
e2e_keys r
e2e_wait_for "Incoming Questions Should:" || exit 1
e2e_keys o
e2e_wait_for "[ Read Question File ]" || exit 1
e2e_text "notes.txt"
e2e_keys Enter
e2e_wait_for "No question found in notes.txt." || exit 1
e2e_wait_for "Bank NOT changed." || exit 1
# The box's lines show during its beep, when a key is still dropped.
e2e_wait_for "Press ENTER to Continue" || exit 1
e2e_keys Enter
e2e_wait_for " Overwrite or Append a Question Text File to the Question File" || exit 1
cmp -s "$dir/QUESTION.DAT" "$work/bank.before" || e2e_fail "the refused import changed the bank"
[ -e "$dir/QUESTION.DAT~" ] && e2e_fail "the refused import made a backup"

# The README read as questions: stored, counted, and the old bank kept.
e2e_keys r
e2e_wait_for "Incoming Questions Should:" || exit 1
e2e_keys o
e2e_wait_for "[ Read Question File ]" || exit 1
e2e_text "README.md"
e2e_keys Enter
# The README holds more than ASCII: the import asks how to read it. Read
# byte for byte, it holds no control code that the export below would name.
e2e_wait_for "Read the Text File As:" || exit 1
e2e_keys c
e2e_wait_for "have no right answer 1 to 4." || exit 1
e2e_wait_for "The first of them is question " || exit 1
e2e_wait_for "The previous bank is kept in QUESTION.DAT~." || exit 1
e2e_wait_for "Press ENTER to Continue" || exit 1
e2e_keys Enter
e2e_wait_for " Overwrite or Append a Question Text File to the Question File" || exit 1
cmp -s "$dir/QUESTION.DAT~" "$work/bank.before" || e2e_fail "QUESTION.DAT~ is not the bank as it was"
[ "$(stat -c %a "$dir/QUESTION.DAT~")" = 640 ] || e2e_fail "QUESTION.DAT~ has mode $(stat -c %a "$dir/QUESTION.DAT~")"

# W where R was meant: the text file is replaced, and kept.
e2e_keys w
e2e_wait_for "Enter name of text file: README.md" || exit 1
e2e_text "Question.Txt"
e2e_keys Enter
# The bank holds the README's UTF-8 bytes as they were read, which the
# export may say look like UTF-8 in a box of its own.
export_ended() { e2e_screen | grep -qF -e "Press ENTER to Continue" -e " Create a Question Text File for easier editing"; }
e2e_wait_until 10 export_ended || e2e_fail "the export never ended"
if e2e_screen | grep -qF "Press ENTER to Continue"; then
    e2e_wait_for "Its bytes happen to look like UTF-8:" || exit 1
    e2e_keys Enter
fi
e2e_wait_for " Create a Question Text File for easier editing" || exit 1
cmp -s "$dir/Question.Txt~" "$here/../../demo/questions.txt" || e2e_fail "Question.Txt~ is not the old text file"
[ "$(stat -c %a "$dir/Question.Txt~")" = 640 ] || e2e_fail "Question.Txt~ has mode $(stat -c %a "$dir/Question.Txt~")"
cmp -s "$dir/Question.Txt" "$here/../../demo/questions.txt" && e2e_fail "the export did not replace the text file"

e2e_keys Escape
e2e_wait_for " Add/Delete/Change Questions in Question File" || exit 1
e2e_keys Escape
code=$(e2e_wait_exit) || exit 1
[ "$code" = 0 ] || e2e_fail "exit code $code"

# Putting the bank back as the README says.
(cd "$dir" && cp -p QUESTION.DAT~ QUESTION.DAT) || e2e_fail "cp -p failed"
cmp -s "$dir/QUESTION.DAT" "$work/bank.before" || e2e_fail "the bank put back differs from the bank before"
leftovers=$(cd "$dir" && ls -A | grep -v -x -e QUESTION.DAT -e 'QUESTION.DAT~' -e PLAYERS.DAT -e SPARKIT.CFG \
    -e Question.Txt -e 'Question.Txt~' -e README.md -e notes.txt -e '.*\.lock' || true)
[ -z "$leftovers" ] || e2e_fail "files left in the directory: $leftovers"
echo "PASS"
