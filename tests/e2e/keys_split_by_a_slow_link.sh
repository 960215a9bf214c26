# A link that passes one byte every 100 ms (a serial line, a relay) splits a
# cursor key's sequence: Down and Up still move the main menu's bar instead of
# ending the program as an Esc; an Esc with a letter 100 ms after it is the
# two keys; a lone Esc still ends the program.
source "$E2E_LIB"
: "${MAKE_DEMO:?set MAKE_DEMO to the make_demo binary}"
here=$(cd "$(dirname "$0")" && pwd)
e2e_tempdir work
dir="$work/demo"
"$MAKE_DEMO" "$here/../../demo/questions.txt" "$dir" >/dev/null || e2e_fail "make_demo failed"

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
