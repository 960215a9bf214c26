# The real xterm, st, rxvt-unicode and PuTTY's pterm on a headless X server:
# Alt+Up twice at the main menu moves the bar to the configuration (rxvt and
# PuTTY send Alt+Up as ESC ESC [ A, which once ended the program); there the
# numeric keypad with NumLock on types digits into the first field (PuTTY
# sent ESC O q and the like in keypad-transmit mode, and NumLock as F1),
# which Esc stores in SPARKIT.CFG. In the question list End and Del delete
# question 16; End, Up and Del of the keypad with NumLock off then delete
# question 15 (st sends its keypad's Up as ESC O x, the digit 8 of other
# terminals in that mode); Esc ends the program with exit code 0.
source "$E2E_LIB"
e2e_tempdir work
e2e_start_xvfb "$work" xterm st urxvt pterm

# The keypad's keys as the keyboard sends them, so that the lock decides
# what they are: 1 or End, 8 or Up, . or Del, Enter, and NumLock itself.
kp_1=87 kp_8=80 kp_dot=91 kp_enter=104 num_lock=77

for terminal in xterm st urxvt pterm; do
    dir="$work/$terminal"
    e2e_demo_data "$dir"
    bank="$dir/QUESTION.DAT"
    size=$(stat -c %s "$bank")
    old_14=$(e2e_question_record "$bank" 14)
    old_17=$(e2e_question_record "$bank" 17)
    e2e_start_x_terminal "$terminal" "$dir"
    window=$E2E_WINDOW
    press() { local key; for key in "$@"; do e2e_send xdotool key "$key"; done; }
    shrunk_to() { [ "$(stat -c %s "$bank")" = "$1" ]; }
    bbs_name_is() { [ "$(head -1 "$dir/SPARKIT.CFG")" = "$1"$'\r' ]; }

    press alt+Up alt+Up Return Return
    press "$num_lock" "$kp_1" "$kp_8" "$kp_dot" "$kp_enter" "$num_lock" Escape
    # The demo's SPARKIT.CFG names another BBS until the configuration is left.
    e2e_wait_until 5 bbs_name_is "18." ||
        e2e_fail "$terminal: the configuration holds '$(head -1 "$dir/SPARKIT.CFG" | cat -v)', not the keypad's 18."
    press q e End Delete y
    e2e_wait_until 5 shrunk_to $((size - 483)) || e2e_fail "$terminal: End, Del and Yes deleted nothing"
    press KP_End KP_Up KP_Delete y
    e2e_wait_until 5 shrunk_to $((size - 2 * 483)) || e2e_fail "$terminal: the keypad's End and Del deleted nothing"
    press Escape Escape Escape
    code=$(e2e_wait_exit) || exit 1
    [ "$code" = 0 ] || e2e_fail "$terminal: exit code $code"
    [ "$(e2e_question_record "$bank" 14)" = "$old_14" ] || e2e_fail "$terminal: question 14 changed"
    # Question 17 has moved up to 15: its number is new, the rest is as it was.
    [ "$(e2e_question_record "$bank" 15 | cut -c7-)" = "$(cut -c7- <<<"$old_17")" ] || e2e_fail "$terminal: question 15 is not the old 17"
    e2e_wait_process_end "$E2E_TERMINAL_PID" || exit 1
done
exit 0
