# The terminal goes away while the main menu waits (its tmux window is closed):
# the program ends at once rather than running on, or spinning, with no one to
# serve, and the data files stay whole. Run once as a plain child of the
# terminal's shell, which the closing terminal hangs up, and once in a session
# of its own, which learns of it only from its input.
source "$E2E_LIB"

lose_terminal() {
    local how=$1 dir pid
    e2e_tempdir dir
    E2E_RUN_AS=$2 e2e_start "$dir"
    e2e_wait_for "E Exit" || exit 1
    pid=$(e2e_sparked_pid) || e2e_fail "$how: no sparked process"
    e2e_tmux kill-window -t "$E2E_SESSION"
    e2e_wait_process_end "$pid" || exit 1
    [ "$(stat -c %s "$dir/QUESTION.DAT")" = 483 ] || { echo "FAIL: $how: QUESTION.DAT is not 483 bytes" >&2; exit 1; }
    [ "$(stat -c %s "$dir/PLAYERS.DAT")" = 65 ] || { echo "FAIL: $how: PLAYERS.DAT is not 65 bytes" >&2; exit 1; }
}

(lose_terminal "hung up" "") || exit 1
(lose_terminal "own session" setsid) || exit 1
exit 0
