# Terminals whose keys depend on keypad-transmit mode (st) get it while
# SparkEd runs and lose it at the end; Ins and Del act there. Elsewhere
# (xterm, PuTTY) it stays off, so that the numeric keypad types digits with
# NumLock on. A terminal that can set its cursor's shape shows the insert and
# overtype cursors, a field opened in insert mode shows its cursor under
# tmux's own entry, and the end gives back the cursor's own shape.
source "$E2E_LIB"
e2e_tempdir work
dir="$work/demo"
e2e_demo_data "$dir"
questions=$(($(stat -c %s "$dir/QUESTION.DAT") / 483 - 1))

open_list() {
    e2e_wait_for "Q Question(s)" || exit 1
    e2e_keys q
    e2e_wait_for "E Edit/Review Question(s)" || exit 1
    e2e_keys e
    e2e_wait_for "[ Select Question ]" || exit 1
}

cursor_flag_is() { [ "$(e2e_pane_value '#{cursor_flag}')" = "$1" ]; }

leave() {
    local key
    for key in "$@"; do e2e_keys "$key"; done
    code=$(e2e_wait_exit) || exit 1
    [ "$code" = 0 ] || e2e_fail "exit code $code"
}

first_session=$E2E_SESSION
for terminal in xterm-256color putty; do
    E2E_TERMINAL="LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=$terminal"
    E2E_SESSION="$first_session-$terminal"
    e2e_start "$dir"
    open_list
    [ "$(e2e_pane_value '#{keypad_flag}')" = 0 ] || e2e_fail "$terminal: keypad-transmit mode is on"
    e2e_keys DC
    e2e_wait_for "You are about to PERMENANTLY erase" || exit 1
    e2e_keys n
    e2e_wait_for "[ Select Question ]" || exit 1
    leave Escape Escape Escape
    e2e_expect_terminal_restored
    e2e_tmux kill-session -t "$E2E_SESSION"
done

E2E_TERMINAL="LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=st-256color"
E2E_SESSION="$first_session-st"
e2e_start "$dir"
open_list
[ "$(e2e_pane_value '#{keypad_flag}')" = 1 ] || e2e_fail "keypad-transmit mode is off while SparkEd runs"
e2e_keys DC
e2e_wait_for "You are about to PERMENANTLY erase" || exit 1
e2e_keys y
e2e_wait_for "[ Select Question ]" || exit 1
count() { echo $(($(stat -c %s "$dir/QUESTION.DAT") / 483 - 1)); }
[ "$(count)" = $((questions - 1)) ] || e2e_fail "Del did not delete: $(count) of $questions questions"
e2e_keys IC
e2e_wait_for "[ Edit Question ]" || exit 1
leave Escape Escape Escape Escape
[ "$(e2e_pane_value '#{keypad_flag}')" = 0 ] || e2e_fail "keypad-transmit mode is still on after the end"
e2e_expect_terminal_restored
e2e_tmux kill-session -t "$E2E_SESSION"

# The output sparked writes, as the terminal receives it.
output="$work/output"
E2E_SESSION="$E2E_SESSION-shape"
E2E_TERMINAL="LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=tmux-256color"
e2e_start "$dir"
e2e_tmux pipe-pane -o -t "$E2E_SESSION" "cat >> '$output'"
open_list
e2e_keys Enter
e2e_wait_for "[ Edit Question ]" || exit 1
e2e_keys q
e2e_wait_until 5 cursor_flag_is 1 || e2e_fail "the field hides its cursor"
: > "$output"
# Ins: insert mode, the blinking block (DECSCUSR 1) on a cursor that is shown.
e2e_keys IC
e2e_wait_until 5 grep -qF $'\e[1 q' "$output" || e2e_fail "no block cursor after Ins: $(od -c "$output" | head)"
cursor_flag_is 1 || e2e_fail "the insert cursor is hidden"
: > "$output"
# Ins again: overtype, the blinking underline (DECSCUSR 3).
e2e_keys IC
e2e_wait_until 5 grep -qF $'\e[3 q' "$output" || e2e_fail "no underline cursor after the second Ins"
cursor_flag_is 1 || e2e_fail "the overtype cursor is hidden"
# A field that opens in insert mode, from the form's hidden cursor, shows it.
e2e_keys IC
e2e_keys Enter
e2e_wait_until 5 cursor_flag_is 0 || e2e_fail "the form's menu shows a cursor"
e2e_keys q
e2e_wait_until 5 cursor_flag_is 1 || e2e_fail "a field opened in insert mode hides its cursor"
: > "$output"
leave Escape Escape Escape Escape Escape
# ESC [0 q: the shape the user chose, not the entry's block (ESC [2 q).
grep -qF $'\e[0 q' "$output" || e2e_fail "the cursor's shape was not given back at the end"
! grep -qF $'\e[2 q' "$output" || e2e_fail "the end gave the cursor a block"
exit 0
