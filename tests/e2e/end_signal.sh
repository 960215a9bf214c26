# SIGTERM while the main menu waits: the program ends at once with exit code
# 0, the terminal is given back as it was, and the data files stay whole.
source "$E2E_LIB"
e2e_tempdir dir

e2e_start "$dir"
e2e_wait_for "E Exit" || exit 1
pid=$(e2e_sparked_pid)
[ -n "$pid" ] || e2e_fail "no sparked process"
kill -TERM "$pid"
code=$(e2e_wait_exit 3) || exit 1
[ "$code" = 0 ] || e2e_fail "exit code $code"
e2e_expect_terminal_restored
e2e_screen | grep -q "Question(s)" && e2e_fail "the menu is still shown"
[ "$(stat -c %s "$dir/QUESTION.DAT")" = 483 ] || e2e_fail "QUESTION.DAT is not 483 bytes"
[ "$(stat -c %s "$dir/PLAYERS.DAT")" = 65 ] || e2e_fail "PLAYERS.DAT is not 65 bytes"
exit 0
