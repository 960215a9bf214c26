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
    E2E_STATUS_FILE="$dir/exit-code"
    size_option=(-geometry 80x25)
    [ "$terminal" = st ] && size_option=(-g 80x25)
    (cd "$dir" && exec env LANG=C.UTF-8 LC_ALL=C.UTF-8 "$terminal" "${size_option[@]}" \
        -e sh -c "'$E2E_SPARKED'; echo \$? > '$E2E_STATUS_FILE'") &
    terminal_pid=$!
    E2E_PID=""
    e2e_wait_until 10 e2e_find_sparked_in "$dir" || e2e_fail "$terminal did not start sparked"
    E2E_PID_SESSION=$E2E_SESSION
    window=""
    for _ in $(seq 50); do
        window=$(xdotool search --pid "$terminal_pid" 2>/dev/null | tail -1) && [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || e2e_fail "no window of $terminal"
    xdotool windowfocus --sync "$window"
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
    e2e_wait_process_end "$terminal_pid" || exit 1
done
exit 0
