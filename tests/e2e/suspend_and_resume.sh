# Ctrl+Z, and SIGTSTP from outside, stop SparkEd with the terminal given back
# as at the end: keypad-transmit mode, bracketed paste, mouse reporting and
# the alternate screen off, the cursor shown in its own shape, the terminal's modes as
# before. SIGCONT sets every mode again and redraws the whole screen, and the
# program goes on where it stood; so it does after a SIGSTOP, which gives
# nothing back.
source "$E2E_LIB"
e2e_tempdir work
output="$work/output"

state_of() {
    local rest
    { read -r rest < "/proc/$1/stat"; } 2>/dev/null || { echo gone; return; }
    rest=${rest##*) }
    echo "${rest%% *}"
}
stopped() { [ "$(state_of "$pid")" = T ]; }
going_on() { [ "$(state_of "$pid")" != T ]; }
# The last bracketed-paste switch written to the terminal: h (on) or l (off).
last_paste_mode() { grep -ao $'\e\[?2004[hl]' "$output" | tail -1 | tail -c 2; }
paste_mode_is() { [ "$(last_paste_mode)" = "$1" ]; }
pane_is() { [ "$(e2e_pane_value "$1")" = "$2" ]; }
# Rows 2 to 25: row 1 holds the clock.
shown() { e2e_screen | sed -n '2,25p'; }
shown_as_before() { [ "$(shown)" = "$before" ]; }

expect_given_back() {
    e2e_wait_until 10 stopped || e2e_fail "$1: the process did not stop (state $(state_of "$pid"))"
    # Stopped, it has written all it writes; tmux may still be reading it.
    e2e_wait_until 5 pane_is '#{alternate_on}' 0 || e2e_fail "$1: still on the alternate screen"
    e2e_wait_until 5 pane_is '#{keypad_flag}' 0 || e2e_fail "$1: keypad-transmit mode is still on"
    e2e_wait_until 5 pane_is '#{cursor_flag}' 1 || e2e_fail "$1: the cursor is hidden"
    e2e_wait_until 5 paste_mode_is l || e2e_fail "$1: bracketed paste is still on"
    e2e_wait_until 5 pane_is '#{mouse_any_flag}' 0 || e2e_fail "$1: mouse reporting is still on"
    e2e_wait_until 5 grep -qF $'\e[0 q' "$output" || e2e_fail "$1: the cursor's shape was not given back"
    [ "$(stty -g < "$tty")" = "$(cat "$E2E_STTY_BEFORE")" ] || e2e_fail "$1: the terminal's modes were not given back"
}

expect_taken_again() {
    : > "$output"
    kill -CONT "$pid"
    e2e_wait_until 10 going_on || e2e_fail "$1: SIGCONT did not continue it"
    e2e_wait_until 5 pane_is '#{alternate_on}' 1 || e2e_fail "$1: the alternate screen is not back"
    e2e_wait_until 5 pane_is '#{keypad_flag}' 1 || e2e_fail "$1: keypad-transmit mode is not back"
    e2e_wait_until 5 paste_mode_is h || e2e_fail "$1: bracketed paste is not back"
    e2e_wait_until 5 pane_is '#{mouse_sgr_flag}' 1 || e2e_fail "$1: mouse reporting is not back"
    e2e_wait_until 5 shown_as_before || e2e_fail "$1: the screen was not drawn again"
    [ "$(stty -g < "$tty")" != "$(cat "$E2E_STTY_BEFORE")" ] || e2e_fail "$1: the terminal is not in raw mode"
}

# st, whose Ins and Del need keypad-transmit mode.
E2E_TERMINAL="LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=st-256color"
e2e_start "$work"
e2e_tmux pipe-pane -o -t "$E2E_SESSION" "cat >> '$output'"
e2e_wait_for "Q Question(s)" || exit 1
e2e_wait_ready
tty=$(e2e_pane_value '#{pane_tty}')
pid=$(e2e_sparked_pid) || e2e_fail "no sparked process"
pane_is '#{keypad_flag}' 1 || e2e_fail "keypad-transmit mode is off before the stop"
pane_is '#{mouse_sgr_flag}' 1 || e2e_fail "mouse reporting is off before the stop"
before=$(shown)

: > "$output"
e2e_tmux send-keys -t "$E2E_SESSION" C-z
expect_given_back "Ctrl+Z"
expect_taken_again "Ctrl+Z"
# Bracketed paste acts again: a pasted q is text, not the menu's hot key.
e2e_paste "q"
e2e_expect_row_contains 25 " Add/Delete/Change Questions in Question File"
shown | grep -qF "E Edit/Review Question(s)" && e2e_fail "a pasted q opened the question file menu"
e2e_keys q
e2e_wait_for "E Edit/Review Question(s)" || exit 1
e2e_keys Escape
e2e_wait_for " Add/Delete/Change Questions in Question File" || exit 1

: > "$output"
kill -TSTP "$pid"
expect_given_back "SIGTSTP"
expect_taken_again "SIGTSTP"

# SIGSTOP cannot be caught: nothing is given back, and meanwhile others write
# over the screen and set the terminal's modes. SIGCONT mends both.
kill -STOP "$pid"
e2e_wait_until 10 stopped || e2e_fail "SIGSTOP did not stop it"
stty sane < "$tty"
printf '\e[2J\e[Hwritten over the screen' > "$tty"
e2e_wait_for "written over the screen" || exit 1
expect_taken_again "SIGSTOP"
e2e_keys q
e2e_wait_for "E Edit/Review Question(s)" || exit 1
e2e_keys Escape
e2e_wait_for " Add/Delete/Change Questions in Question File" || exit 1

e2e_keys Escape
code=$(e2e_wait_exit) || exit 1
[ "$code" = 0 ] || e2e_fail "exit code $code"
e2e_expect_terminal_restored
exit 0
