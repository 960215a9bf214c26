# The mouse in real terminals on a headless X server: xdotool clicks the main
# menu's first entry, the question file menu's Edit entry and the row of
# question 5, and Del with Yes then deletes question 5, the one clicked; Esc
# ends the program with exit code 0.
source "$E2E_LIB"
e2e_tempdir work
e2e_start_xvfb "$work" xterm st urxvt

for terminal in xterm st urxvt; do
    dir="$work/$terminal"
    e2e_demo_data "$dir"
    bank="$dir/QUESTION.DAT"
    size=$(stat -c %s "$bank")
    old_4=$(e2e_question_record "$bank" 4)
    old_6=$(e2e_question_record "$bank" 6)
    e2e_start_x_terminal "$terminal" "$dir"
    window=$E2E_WINDOW
    eval "$(xdotool getwindowgeometry --shell "$window")"
    # click COLUMN ROW: the middle of that cell of the 80 x 25 window.
    click() {
        e2e_send xdotool mousemove --window "$window" $((($1 * 2 - 1) * WIDTH / 160)) $((($2 * 2 - 1) * HEIGHT / 50)) \
            click 1
    }
    press() { local key; for key in "$@"; do e2e_send xdotool key "$key"; done; }
    shrunk_to() { [ "$(stat -c %s "$bank")" = "$1" ]; }

    click 15 6   # Add/Delete/Change Questions
    click 20 5   # E Edit/Review Question(s)
    click 40 8   # the row of question 5
    press Delete y
    e2e_wait_until 5 shrunk_to $((size - 483)) || e2e_fail "$terminal: the clicks and Del deleted nothing"
    press Escape Escape Escape
    code=$(e2e_wait_exit) || exit 1
    [ "$code" = 0 ] || e2e_fail "$terminal: exit code $code"
    [ "$(e2e_question_record "$bank" 4)" = "$old_4" ] || e2e_fail "$terminal: question 4 changed"
    [ "$(e2e_question_record "$bank" 5 | cut -c7-)" = "$(cut -c7- <<<"$old_6")" ] ||
        e2e_fail "$terminal: question 5 is not the old 6: another question was deleted"
    e2e_wait_process_end "$E2E_TERMINAL_PID" || exit 1
done
exit 0
