# The mouse in real terminals on a headless X server: xdotool clicks the main
# menu's first entry, the question file menu's Edit entry and the row of
# question 5, and Del with Yes then deletes question 5, the one clicked; Esc
# ends the program with exit code 0.
source "$E2E_LIB"
for tool in Xvfb xdotool xterm st urxvt; do
    command -v "$tool" >/dev/null || e2e_fail "$tool is missing: run scripts/setup-deps"
done
e2e_tempdir work
# Nothing here runs in tmux: the screen of a failure is not shown.
e2e_screen() { echo "(the screen of an X terminal is not captured)"; }

e2e_start_xvfb "$work"
# A click made before SparkEd has turned reporting on, or while it is busy,
# is lost, so each waits until it waits for input.
e2e_find_sparked() { e2e_find_sparked_in "$dir" || E2E_PID=""; }

record() { e2e_bytes "$1" $(($2 * 483)) 483; }

for terminal in xterm st urxvt; do
    dir="$work/$terminal"
    e2e_demo_data "$dir"
    bank="$dir/QUESTION.DAT"
    size=$(stat -c %s "$bank")
    old_4=$(record "$bank" 4)
    old_6=$(record "$bank" 6)
    E2E_STATUS_FILE="$dir/exit-code"
    size_option=(-geometry 80x25)
    [ "$terminal" = st ] && size_option=(-g 80x25)
    (cd "$dir" && exec env LANG=C.UTF-8 LC_ALL=C.UTF-8 "$terminal" "${size_option[@]}" \
        -e sh -c "'$E2E_SPARKED'; echo \$? > '$E2E_STATUS_FILE'") &
    terminal_pid=$!
    E2E_PID=""
    e2e_wait_until 10 e2e_find_sparked_in "$dir" || e2e_fail "$terminal did not start sparked"
    window=""
    for _ in $(seq 50); do
        window=$(xdotool search --pid "$terminal_pid" 2>/dev/null | tail -1) && [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || e2e_fail "no window of $terminal"
    xdotool windowfocus --sync "$window"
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
    [ "$(record "$bank" 4)" = "$old_4" ] || e2e_fail "$terminal: question 4 changed"
    [ "$(record "$bank" 5 | cut -c7-)" = "$(cut -c7- <<<"$old_6")" ] ||
        e2e_fail "$terminal: question 5 is not the old 6: another question was deleted"
    e2e_wait_process_end "$terminal_pid" || exit 1
done
exit 0
