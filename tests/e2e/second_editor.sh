# Two SparkEd in one directory: the second is turned away with its box and
# ends as a failed start-up ends, touching no file; the lock is the kernel's,
# seen in /proc/locks; once the first has ended a new one starts.
source "$E2E_LIB"
e2e_tempdir dir

# Each instance runs in its own tmux session on the one server; these switch
# the helpers of lib.sh between them.
first_session=$E2E_SESSION
second_session="$E2E_SESSION-second"
use_first() { E2E_SESSION=$first_session; E2E_STATUS_FILE=$first_status; E2E_STTY_BEFORE=$first_status.stty-before; E2E_STTY_AFTER=$first_status.stty-after; }
use_second() { E2E_SESSION=$second_session; E2E_STATUS_FILE=$second_status; E2E_STTY_BEFORE=$second_status.stty-before; E2E_STTY_AFTER=$second_status.stty-after; }
cleanup() {
    rm -f "$first_status"* "$second_status"*
    e2e_stop
}

e2e_start "$dir"
first_status=$E2E_STATUS_FILE
e2e_wait_for "E Exit" || exit 1
first_pid=$(e2e_sparked_pid) || e2e_fail "no first sparked"
grep -q "OFDLCK" /proc/locks || e2e_fail "no lock in /proc/locks"
bank=$(e2e_bytes "$dir/QUESTION.DAT" 0 483)
players=$(e2e_bytes "$dir/PLAYERS.DAT" 0 65)

E2E_SESSION=$second_session
e2e_start "$dir"
second_status=$E2E_STATUS_FILE
trap cleanup EXIT
e2e_wait_for "QUESTION.DAT is in use by another SparkEd." || exit 1
# The box's lines show during its beep, when a key is still dropped.
e2e_wait_for "Press ENTER to Continue" || exit 1
e2e_expect_cells 12 28 "SparkEd cannot continue."
e2e_keys Enter
code=$(e2e_wait_exit) || e2e_fail "the second sparked did not end"
[ "$code" = 0 ] || e2e_fail "the second sparked ended with $code"
e2e_expect_terminal_restored
e2e_screen | grep -qF "Customized Programming" && e2e_fail "the refused start-up wrote the closing lines"
[ "$(e2e_bytes "$dir/QUESTION.DAT" 0 483)" = "$bank" ] || e2e_fail "QUESTION.DAT changed"
[ "$(e2e_bytes "$dir/PLAYERS.DAT" 0 65)" = "$players" ] || e2e_fail "PLAYERS.DAT changed"
[ "$(stat -c %s "$dir/QUESTION.DAT") $(stat -c %s "$dir/PLAYERS.DAT")" = "483 65" ] || e2e_fail "a data file changed size"

use_first
e2e_screen | grep -qF "Q Question(s)" || e2e_fail "the first sparked no longer shows its menu"
e2e_keys Escape
code=$(e2e_wait_exit) || e2e_fail "the first sparked did not end"
[ "$code" = 0 ] || e2e_fail "the first sparked ended with $code"
e2e_wait_process_end "$first_pid" || exit 1

# The lock went with the first one: a new instance gets the main menu.
e2e_tmux kill-session -t "$second_session"
use_second
e2e_start "$dir"
second_status=$E2E_STATUS_FILE
trap cleanup EXIT
e2e_wait_for "E Exit" || exit 1
e2e_screen | grep -qF "in use by another" && e2e_fail "refused after the first one ended"
e2e_keys Escape
code=$(e2e_wait_exit) || e2e_fail "the new sparked did not end"
[ "$code" = 0 ] || e2e_fail "the new sparked ended with $code"
exit 0
