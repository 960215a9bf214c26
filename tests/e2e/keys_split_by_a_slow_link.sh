# A link that passes one byte every 100 ms (a serial line, a relay) splits a
# cursor key's sequence: Down and Up still move the main menu's bar instead of
# ending the program as an Esc; an Esc with a letter 100 ms after it is the
# two keys; a key typed during the beep of a question box and cut in two
# there is dropped whole (the y of the keypad's 9, ESC O y, does not answer
# Yes); a lone Esc still ends the program. The link is slower than the
# default escape delay, so the SYSOP sets ESCDELAY for it.
source "$E2E_LIB"
E2E_TERMINAL="LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=xterm-256color ESCDELAY=300"
E2E_ESCAPE_DELAY=300
e2e_tempdir work
dir="$work/demo"
e2e_demo_data "$dir"
bank=$(e2e_bytes "$dir/QUESTION.DAT" 0 "$(stat -c %s "$dir/QUESTION.DAT")")

# slowly HEX...: the bytes reach sparked one at a time, 100 ms apart, in one
# tmux command, so that the pauses are kept by the server.
slowly() {
    local command=(send-keys -t "$E2E_SESSION" -H "$1") byte
    shift
    for byte in "$@"; do
        command+=(\; run-shell "sleep 0.1" \; send-keys -t "$E2E_SESSION" -H "$byte")
    done
    e2e_send e2e_tmux "${command[@]}"
}

e2e_start "$dir"
e2e_wait_for "Q Question(s)" || exit 1
# Down as the terminal's keypad mode sends it, Up as plain CSI.
slowly 1b 4f 42
e2e_wait_for "Add/Delete/Change Player attributes" || exit 1
slowly 1b 5b 41
e2e_wait_for "Add/Delete/Change Questions" || exit 1
e2e_keys q
e2e_wait_for "E Edit/Review Question(s)" || exit 1
e2e_keys e
e2e_wait_for "[ Select Question ]" || exit 1
# Del's box beeps for 150 ms before it waits: the ESC comes during the beep,
# the rest once the box waits.
e2e_tmux send-keys -t "$E2E_SESSION" d \; run-shell "sleep 0.05" \; send-keys -t "$E2E_SESSION" -H 1b \; \
    run-shell "sleep 0.2" \; send-keys -t "$E2E_SESSION" -H 4f \; run-shell "sleep 0.1" \; send-keys -t "$E2E_SESSION" -H 79
e2e_wait_for "You are about to PERMENANTLY erase" || exit 1
e2e_wait_ready
e2e_screen | grep -qF "PERMENANTLY" || e2e_fail "the rest of a key typed during the beep answered the box"
e2e_keys n
e2e_wait_for "[ Select Question ]" || exit 1
[ "$(e2e_bytes "$dir/QUESTION.DAT" 0 "$(stat -c %s "$dir/QUESTION.DAT")")" = "$bank" ] ||
    e2e_fail "QUESTION.DAT changed"
e2e_keys Escape
e2e_wait_for "E Edit/Review Question(s)" || exit 1
# Esc leaves the question file menu, the p then opens the players.
slowly 1b 70
e2e_wait_for "[ Select Player ]" || exit 1
e2e_keys Escape
e2e_wait_for "Add/Delete/Change Player attributes" || exit 1
e2e_keys Escape
code=$(e2e_wait_exit) || exit 1
[ "$code" = 0 ] || e2e_fail "exit code $code"
e2e_expect_terminal_restored
exit 0
