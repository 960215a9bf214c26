# Alt with a key: rxvt and PuTTY send Alt+Up as ESC ESC [ A, xterm and tmux
# as ESC [ 1 ; 3 A. Either way it moves the main menu's bar as Up does,
# where the ESC once ended the program; Alt with a letter does nothing; in
# the question list Alt+Del asks to erase, as Del does, instead of closing it.
source "$E2E_LIB"
e2e_tempdir work
dir="$work/demo"
e2e_demo_data "$dir"
bytes() { e2e_send e2e_tmux send-keys -t "$E2E_SESSION" -H "$@"; }
running() { e2e_find_sparked; [ -n "$E2E_PID" ]; }

e2e_start "$dir"
e2e_wait_for "Q Question(s)" || exit 1
bytes 1b 1b 5b 41
e2e_wait_for " Leave the Sparkit Utility Program" || exit 1
running || e2e_fail "Alt+Up (ESC ESC [ A) ended the program"
e2e_keys M-Up
e2e_wait_for " Set Up Sparkit to Run with Your System" || exit 1
bytes 1b 71
e2e_keys M-q
e2e_keys M-e
running || e2e_fail "Alt+q ended the program"
e2e_expect_row_contains 25 " Set Up Sparkit to Run with Your System"
e2e_screen | grep -qF "[ Edit Configuration ]" && e2e_fail "Alt with a letter acted as the letter"

e2e_keys q
e2e_wait_for "E Edit/Review Question(s)" || exit 1
e2e_keys e
e2e_wait_for "[ Select Question ]" || exit 1
bytes 1b 1b 5b 33 7e
e2e_wait_for "You are about to PERMENANTLY erase" || exit 1
e2e_keys n
e2e_wait_for "[ Select Question ]" || exit 1
e2e_keys Escape
e2e_keys Escape
e2e_keys Escape
code=$(e2e_wait_exit) || exit 1
[ "$code" = 0 ] || e2e_fail "exit code $code"
e2e_expect_terminal_restored
exit 0
