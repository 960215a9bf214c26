#!/usr/bin/env bash
# In an empty directory: add two questions through the question list, change
# the right answer of the first, delete the second and leave; QUESTION.DAT
# then holds the placeholder and the first question, byte for byte.
source "$E2E_LIB"
e2e_tempdir dir

# Text goes in as bracketed pastes.
e2e_start "$dir"
e2e_wait_for "Q Question(s)" || exit 1
e2e_keys q
e2e_wait_for "E Edit/Review Question(s)" || exit 1
e2e_keys e
e2e_wait_for "[ Select Question ]" || exit 1
e2e_wait_for "    1 /     0" || exit 1

# First question: two answers, the second one right.
e2e_keys i
e2e_wait_for "[ Edit Question ]" || exit 1
e2e_keys q
e2e_paste "First question"
e2e_keys Enter
e2e_text "1"
e2e_paste "Red"
e2e_keys Enter
e2e_text "2"
e2e_paste "Blue"
e2e_keys Enter
e2e_text "?"
e2e_text "2"
e2e_keys Enter
e2e_keys Down
e2e_keys Down
e2e_wait_for " Save this Question and Return to the Question Selection Menu" || exit 1
e2e_keys Enter
e2e_wait_for "    1  First question" || exit 1

e2e_keys i
e2e_wait_for "[ Edit Question ]" || exit 1
e2e_keys q
e2e_paste "Second question"
e2e_keys Enter
e2e_keys End
e2e_keys Up
e2e_wait_for " Save this Question and Return to the Question Selection Menu" || exit 1
e2e_keys Enter
e2e_wait_for "    2  Second question" || exit 1
e2e_wait_for "    2 /     2" || exit 1

# The first question's right answer becomes 1.
e2e_keys Up
e2e_wait_for "    1 /     2" || exit 1
e2e_keys Enter
e2e_wait_for "? 2" || exit 1
e2e_text "?"
e2e_text "1"
e2e_keys Enter
e2e_keys Down
e2e_keys Down
e2e_wait_for " Save this Question and Return to the Question Selection Menu" || exit 1
e2e_keys Enter
e2e_wait_for "[ Select Question ]" || exit 1

e2e_keys Down
e2e_wait_for "    2 /     2" || exit 1
e2e_keys d
e2e_wait_for "Are you sure?" || exit 1
e2e_keys y
e2e_wait_for "    2 /     1" || exit 1
e2e_screen | grep -q "Second question" && e2e_fail "the deleted question is still listed"

e2e_keys Escape
e2e_wait_for " Look at or Edit Questions Directly" || exit 1
e2e_keys Escape
e2e_wait_for "Q Question(s)" || exit 1
e2e_keys Escape
code=$(e2e_wait_exit) || exit 1
[ "$code" = 0 ] || e2e_fail "exit code $code"

# The expected bank: a blank placeholder and question 1.
expected="$dir/expected.dat"
head -c 966 /dev/zero >"$expected"
put() { printf "$2" | dd of="$expected" bs=1 seek="$1" conv=notrunc status=none; }
put 154 '\x01'                    # placeholder: right answer 1
put 483 '\x01\x00'                # question number 1
put $((483 + 2)) '\x0eFirst question'
put $((483 + 154)) '\x01'         # right answer 1
put $((483 + 155)) '\x03Red'
put $((483 + 231)) '\x04Blue'
if ! cmp -s "$expected" "$dir/QUESTION.DAT"; then
    echo "FAIL: QUESTION.DAT differs from the expected bytes:" >&2
    cmp -l "$expected" "$dir/QUESTION.DAT" >&2 | head -20
    exit 1
fi
echo "PASS"
