# The real xterm, st and rxvt-unicode on a headless X server: in the question
# list End and Del delete question 16; End, Up and Del of the numeric keypad
# with NumLock off then delete question 15 (in keypad-transmit mode rxvt sends
# its End and Del as ESC O q and ESC O n, st its Up as ESC O x, which are the
# digits 1, . and 8 elsewhere); Esc ends the program with exit code 0.
source "$E2E_LIB"
for tool in Xvfb xdotool xterm st urxvt; do
    command -v "$tool" >/dev/null || e2e_fail "$tool is missing: run scripts/setup-deps"
done
e2e_tempdir work
# Nothing here runs in tmux: the screen of a failure is not shown.
e2e_screen() { echo "(the screen of an X terminal is not captured)"; }

e2e_start_xvfb "$work"

record() { e2e_bytes "$1" $(($2 * 483)) 483; }

for terminal in xterm st urxvt; do
    dir="$work/$terminal"
    e2e_demo_data "$dir"
    bank="$dir/QUESTION.DAT"
    size=$(stat -c %s "$bank")
    old_14=$(record "$bank" 14)
    old_17=$(record "$bank" 17)
    e2e_start_x_terminal "$terminal" "$dir"
    window=$E2E_WINDOW
    press() { local key; for key in "$@"; do e2e_send xdotool key "$key"; done; }
    shrunk_to() { [ "$(stat -c %s "$bank")" = "$1" ]; }

    press q e End Delete y
    e2e_wait_until 5 shrunk_to $((size - 483)) || e2e_fail "$terminal: End, Del and Yes deleted nothing"
    press KP_End KP_Up KP_Delete y
    e2e_wait_until 5 shrunk_to $((size - 2 * 483)) || e2e_fail "$terminal: the keypad's End and Del deleted nothing"
    press Escape Escape Escape
    code=$(e2e_wait_exit) || exit 1
    [ "$code" = 0 ] || e2e_fail "$terminal: exit code $code"
    [ "$(record "$bank" 14)" = "$old_14" ] || e2e_fail "$terminal: question 14 changed"
    # Question 17 has moved up to 15: its number is new, the rest is as it was.
    [ "$(record "$bank" 15 | cut -c7-)" = "$(cut -c7- <<<"$old_17")" ] || e2e_fail "$terminal: question 15 is not the old 17"
    e2e_wait_process_end "$E2E_TERMINAL_PID" || exit 1
done
exit 0
