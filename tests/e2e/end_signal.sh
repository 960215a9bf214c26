# Every signal that ends the program, sent while the question form is open
# with an edit not yet saved: the program ends at once with exit code 128 +
# the signal's number (as a shell reports a program the signal ended), the
# terminal is given back as it was, and the data files hold exactly what they
# held before the form opened.
source "$E2E_LIB"

# One run per signal, each in its own subshell so that it has its own tmux
# server and directory, taken down when the subshell ends.
end_by_signal() {
    local signal=$1 dir pid code bank players
    e2e_tempdir dir
    e2e_start "$dir"
    e2e_wait_for "E Exit" || exit 1
    bank=$(e2e_bytes "$dir/QUESTION.DAT" 0 483)
    players=$(e2e_bytes "$dir/PLAYERS.DAT" 0 65)
    e2e_keys q
    e2e_wait_for "E Edit/Review Question(s)" || exit 1
    e2e_keys e
    e2e_wait_for "[ Select Question ]" || exit 1
    e2e_keys i
    e2e_wait_for "[ Edit Question ]" || exit 1
    e2e_keys q
    e2e_paste "Never saved"
    e2e_keys Enter
    e2e_wait_for "Q Never saved" || exit 1
    pid=$(e2e_sparked_pid) || e2e_fail "SIG$signal: no sparked process"
    kill -"$signal" "$pid"
    code=$(e2e_wait_exit) || e2e_fail "SIG$signal: sparked did not end"
    [ "$code" = $((128 + $(kill -l "$signal"))) ] || e2e_fail "SIG$signal: exit code $code"
    e2e_expect_terminal_restored
    e2e_screen | grep -q "Edit Question" && e2e_fail "SIG$signal: the form is still shown"
    [ "$(stat -c %s "$dir/QUESTION.DAT") $(stat -c %s "$dir/PLAYERS.DAT")" = "483 65" ] ||
        e2e_fail "SIG$signal: a data file changed its size"
    [ "$(e2e_bytes "$dir/QUESTION.DAT" 0 483)" = "$bank" ] || e2e_fail "SIG$signal: QUESTION.DAT changed"
    [ "$(e2e_bytes "$dir/PLAYERS.DAT" 0 65)" = "$players" ] || e2e_fail "SIG$signal: PLAYERS.DAT changed"
}

for signal in TERM HUP INT QUIT USR1 USR2 ALRM XCPU VTALRM PROF; do
    (end_by_signal "$signal") || exit 1
done
exit 0
