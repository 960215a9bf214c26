# SIGTERM, SIGHUP or SIGINT while the main menu waits: the program ends at
# once with exit code 0, the terminal is given back as it was, and the data
# files stay whole.
source "$E2E_LIB"

# One run per signal, each in its own subshell so that it has its own tmux
# server and directory, taken down when the subshell ends.
end_by_signal() {
    local signal=$1 dir pid code
    e2e_tempdir dir
    e2e_start "$dir"
    e2e_wait_for "E Exit" || exit 1
    pid=$(e2e_sparked_pid) || e2e_fail "SIG$signal: no sparked process"
    kill -"$signal" "$pid"
    code=$(e2e_wait_exit 3) || e2e_fail "SIG$signal: sparked did not end"
    [ "$code" = 0 ] || e2e_fail "SIG$signal: exit code $code"
    e2e_expect_terminal_restored
    e2e_screen | grep -q "Question(s)" && e2e_fail "SIG$signal: the menu is still shown"
    [ "$(stat -c %s "$dir/QUESTION.DAT")" = 483 ] || e2e_fail "SIG$signal: QUESTION.DAT is not 483 bytes"
    [ "$(stat -c %s "$dir/PLAYERS.DAT")" = 65 ] || e2e_fail "SIG$signal: PLAYERS.DAT is not 65 bytes"
}

for signal in TERM HUP INT; do
    (end_by_signal "$signal") || exit 1
done
exit 0
