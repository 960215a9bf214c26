#!/usr/bin/env bash
# Export the demo bank, change a question in the text file with an ordinary
# text tool, read the file back with Overwrite and find the change in the
# question list.
source "$E2E_LIB"
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'e2e_stop; rm -rf "$work"' EXIT
dir="$work/demo"
e2e_demo_data "$dir"
bank_size=$(stat -c %s "$dir/QUESTION.DAT")

e2e_start "$dir"
trap 'e2e_stop; rm -rf "$work"' EXIT
e2e_wait_for "Q Question(s)" || exit 1
e2e_keys q
e2e_wait_for "W Write New Question Text File" || exit 1
e2e_keys w
e2e_wait_for "Enter name of text file: Question.Txt" || exit 1
e2e_keys Enter
e2e_wait_for " Create a Question Text File for easier editing" || exit 1

# The demo file is in the form the export writes, so the export gives it back.
cmp -s "$dir/Question.Txt" "$here/../../demo/questions.txt" || e2e_fail "the export differs from the demo file"

sed -i 's/^What is the chemical symbol for gold?\r$/Which metal has the symbol Au?\r/' "$dir/Question.Txt"
grep -q "Which metal has the symbol Au?" "$dir/Question.Txt" || e2e_fail "sed did not change the text file"

e2e_keys r
e2e_wait_for "Incoming Questions Should:" || exit 1
e2e_keys o
e2e_wait_for "[ Read Question File ]" || exit 1
e2e_keys Enter
e2e_wait_for " Overwrite or Append a Question Text File to the Question File" || exit 1
[ "$(stat -c %s "$dir/QUESTION.DAT")" = "$bank_size" ] || e2e_fail "the bank changed its size"

e2e_keys e
e2e_wait_for "Select Question" || exit 1
e2e_wait_for "Which metal has the symbol Au?" || exit 1
e2e_screen | grep -q "What is the chemical symbol for gold?" && e2e_fail "the old text is still listed"

e2e_keys Escape
e2e_wait_for " Look at or Edit Questions Directly" || exit 1
e2e_keys Escape
e2e_wait_for " Add/Delete/Change Questions in Question File" || exit 1
e2e_keys Escape
code=$(e2e_wait_exit) || exit 1
[ "$code" = 0 ] || e2e_fail "exit code $code"
echo "PASS"
