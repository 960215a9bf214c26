# SIGPIPE and SIGXFSZ do not end the program: a write that fails is reported
# as that write's error. Under a file size limit of 1024 bytes the second
# new question would pass it: the list shows error 101, the bank keeps the
# first question whole, and the program goes on and ends normally.
source "$E2E_LIB"
e2e_tempdir dir

new_question() {
    e2e_keys i
    e2e_wait_for "[ Edit Question ]" || exit 1
    e2e_keys End
    e2e_wait_for " Do *NOT* Save the Question" || exit 1
    e2e_keys Up
    e2e_keys Enter
}

E2E_RUN_AS="prlimit --fsize=1024 --"
e2e_start "$dir"
e2e_wait_for "E Exit" || exit 1
pid=$(e2e_sparked_pid) || e2e_fail "no sparked process"
kill -PIPE "$pid"
kill -XFSZ "$pid"
sleep 0.5
[ -d "/proc/$pid" ] || e2e_fail "a signal ended sparked"
e2e_keys q
e2e_wait_for "E Edit/Review Question(s)" || e2e_fail "the menu no longer answers"
e2e_keys e
e2e_wait_for "[ Select Question ]" || exit 1

new_question
e2e_wait_for "    1 /     1" || exit 1
[ "$(stat -c %s "$dir/QUESTION.DAT")" = 966 ] || e2e_fail "the first question was not appended"
new_question
e2e_wait_for "Error #101 writing QUESTION.DAT" || exit 1
# The box's lines show during its beep, when a key is still dropped.
e2e_wait_for "Press ENTER to Continue" || exit 1
[ "$(stat -c %s "$dir/QUESTION.DAT")" = 966 ] || e2e_fail "QUESTION.DAT is $(stat -c %s "$dir/QUESTION.DAT") bytes"
e2e_keys Enter
e2e_wait_for "    1 /     1" || exit 1
e2e_keys Escape
e2e_keys Escape
e2e_keys Escape
code=$(e2e_wait_exit) || exit 1
[ "$code" = 0 ] || e2e_fail "exit code $code"
e2e_expect_terminal_restored
e2e_screen | grep -qF "Customized Programming to fit YOUR Needs." || e2e_fail "no closing screen"
exit 0
