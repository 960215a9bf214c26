# A paste start whose end never comes (a cut-off paste, a broken link) must
# not leave the keyboard dead: once no byte has come for a moment the paste
# counts as ended, so Down moves the bar and Esc ends the program.
source "$E2E_LIB"
e2e_tempdir dir

e2e_start "$dir"
e2e_wait_for " Add/Delete/Change Questions in Question File" || e2e_fail "no main menu"
e2e_tmux send-keys -t "$E2E_SESSION" -H 1b 5b 32 30 30 7e
sleep 1.5
e2e_keys Down
e2e_wait_for " Add/Delete/Change Player attributes in Player FIle" || e2e_fail "Down after the cut-off paste did nothing"
e2e_keys Escape
code=$(e2e_wait_exit) || exit 1
[ "$code" = 0 ] || e2e_fail "exit code $code"
e2e_expect_terminal_restored
exit 0
