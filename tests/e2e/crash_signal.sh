# A crash while the main menu waits (a fault signal from outside stands in for
# one): the terminal is given back as it was, the process still dies of the
# signal, so that the shell and any core dump tell what happened, and the data
# files stay whole.
source "$E2E_LIB"
# No core files in the test's directory; the limit passes to tmux and sparked.
ulimit -c 0

crash_by_signal() {
    local signal=$1 expected=$2 dir pid code
    e2e_tempdir dir
    e2e_start "$dir"
    e2e_wait_for "E Exit" || exit 1
    pid=$(e2e_sparked_pid) || e2e_fail "SIG$signal: no sparked process"
    kill -"$signal" "$pid"
    code=$(e2e_wait_exit) || e2e_fail "SIG$signal: sparked did not end"
    [ "$code" = "$expected" ] || e2e_fail "SIG$signal: exit status $code, not $expected"
    e2e_expect_terminal_restored
    [ "$(stat -c %s "$dir/QUESTION.DAT")" = 483 ] || e2e_fail "SIG$signal: QUESTION.DAT is not 483 bytes"
    [ "$(stat -c %s "$dir/PLAYERS.DAT")" = 65 ] || e2e_fail "SIG$signal: PLAYERS.DAT is not 65 bytes"
}

# The shell reports death by a signal as 128 + its number.
while read -r signal expected; do
    (crash_by_signal "$signal" "$expected") </dev/null || exit 1
done <<'CASES'
SEGV 139
ABRT 134
CASES
exit 0
