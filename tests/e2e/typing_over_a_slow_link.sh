# Keys as a remote link delivers them: a whole line arriving in one read is
# typed whole and saved; a Yes typed 50 ms after the delete key, during the
# confirmation box's beep, is dropped and the box waits; so is an Esc.
source "$E2E_LIB"
e2e_tempdir work
dir="$work/demo"
e2e_demo_data "$dir"
bank=$(e2e_bytes "$dir/QUESTION.DAT" 0 "$(stat -c %s "$dir/QUESTION.DAT")")

e2e_start "$dir"
e2e_wait_for "Q Question(s)" || exit 1
e2e_keys q
e2e_wait_for "E Edit/Review Question(s)" || exit 1
e2e_keys e
e2e_wait_for "[ Select Question ]" || exit 1

# d, then y 50 ms later: the y comes during the beep, before the box waits.
# One tmux command, so that the 50 ms are kept by the server, not by the
# start-up of two clients.
e2e_tmux send-keys -t "$E2E_SESSION" d \; run-shell "sleep 0.05" \; send-keys -t "$E2E_SESSION" y
e2e_wait_for "Are you sure?" || exit 1
e2e_wait_for "You are about to PERMENANTLY erase" || exit 1
e2e_keys n
e2e_wait_for "[ Select Question ]" || exit 1
e2e_screen | grep -qF "PERMENANTLY" && e2e_fail "the box is still there after No"
[ "$(e2e_bytes "$dir/QUESTION.DAT" 0 "$(stat -c %s "$dir/QUESTION.DAT")")" = "$bank" ] ||
    e2e_fail "QUESTION.DAT changed"

# The same with Esc, a key that needs its escape delay to be told from a
# sequence: it is dropped as well, and the box waits.
e2e_tmux send-keys -t "$E2E_SESSION" d \; run-shell "sleep 0.05" \; send-keys -t "$E2E_SESSION" Escape
e2e_wait_for "You are about to PERMENANTLY erase" || exit 1
e2e_keys n
e2e_wait_for "[ Select Question ]" || exit 1
e2e_screen | grep -qF "PERMENANTLY" && e2e_fail "the box is still there after No"

# Enter opens question 1; q opens its first line; the new line comes in one
# send, as a telnet client that coalesces keys sends it.
e2e_keys Enter
e2e_wait_for "[ Edit Question ]" || exit 1
e2e_keys q
e2e_text "Which metal has the symbol Au?"
e2e_keys Enter
e2e_wait_for "Which metal has the symbol Au?" || exit 1
e2e_keys End
e2e_keys Up
e2e_wait_for " Save this Question" || exit 1
e2e_keys Enter
e2e_wait_for "[ Select Question ]" || exit 1
e2e_keys Escape
e2e_keys Escape
e2e_keys Escape
code=$(e2e_wait_exit) || exit 1
[ "$code" = 0 ] || e2e_fail "exit code $code"
# QuestionLine1 follows the record's 2-byte number: its length, then the text.
text="Which metal has the symbol Au?"
expected=$(printf '%02x' ${#text})
for ((i = 0; i < ${#text}; i++)); do expected+=" $(printf '%02x' "'${text:i:1}")"; done
e2e_expect_bytes "$dir/QUESTION.DAT" $((483 + 2)) "$expected"
exit 0
