# The mouse in a terminal: SparkEd asks for SGR mouse reports while it runs;
# a click on a menu entry runs it, a click on a list row moves the bar, a
# double click opens the record, the wheel moves the bar three rows, a click
# on Yes answers; the question list shows the counts the game writes while it
# stands open; mouse reporting is off again at the end. With --no-mouse it is
# never turned on.
source "$E2E_LIB"
e2e_tempdir work
dir="$work/demo"
e2e_demo_data "$dir"

position_is() { e2e_row 2 | grep -qF "$1"; }

e2e_start "$dir"
e2e_wait_for "Q Question(s)" || exit 1
[ "$(e2e_pane_value '#{mouse_any_flag}')" = 1 ] || e2e_fail "no mouse reporting asked for"
[ "$(e2e_pane_value '#{mouse_sgr_flag}')" = 1 ] || e2e_fail "no SGR mouse reports asked for"

# Beside the main menu: nothing; on its first entry: the question file menu.
e2e_click 60 12
e2e_screen | grep -qF "E Edit/Review Question(s)" && e2e_fail "a click beside the menu opened it"
e2e_click 15 6
e2e_wait_for "E Edit/Review Question(s)" || exit 1
e2e_click 20 5
e2e_wait_for "[ Select Question ]" || exit 1
e2e_wait_for "    1 /    57" || exit 1

e2e_click 40 7
e2e_wait_for "    4 /    57" || exit 1
e2e_wheel down 40 10
e2e_wait_for "    7 /    57" || exit 1
e2e_wheel up 40 10
e2e_wait_for "    4 /    57" || exit 1

# The game counts 300 right answers to question 2 while the list stands open.
e2e_game_writes "$dir/QUESTION.DAT" $((2 * 483 + 459)) 2c 01
e2e_wait_for "    2  Which planet is closest to the Sun?                    300" || exit 1
position_is "    4 /    57" || e2e_fail "the bar left its record: $(e2e_row 2)"

# A double click on question 2 opens it.
e2e_double_click 40 5
e2e_wait_for "[ Edit Question ]" || exit 1
e2e_keys Escape
e2e_wait_for "[ Select Question ]" || exit 1

# Delete asks; a click on Yes answers it.
e2e_keys Delete
e2e_wait_for "PERMENANTLY" || exit 1
e2e_click 39 15
e2e_wait_for "    2 /    56" || exit 1
e2e_keys Escape
e2e_wait_for "E Edit/Review Question(s)" || exit 1
e2e_keys Escape
e2e_wait_for "Q Question(s)" || exit 1
e2e_keys Escape
code=$(e2e_wait_exit) || exit 1
[ "$code" = 0 ] || e2e_fail "exit code $code"
e2e_expect_terminal_restored
e2e_tmux kill-session -t "$E2E_SESSION"

e2e_start "$dir" --no-mouse
e2e_wait_for "Q Question(s)" || exit 1
[ "$(e2e_pane_value '#{mouse_any_flag}')" = 0 ] || e2e_fail "--no-mouse asked for mouse reports"
e2e_keys Escape
code=$(e2e_wait_exit) || exit 1
[ "$code" = 0 ] || e2e_fail "--no-mouse: exit code $code"
e2e_expect_terminal_restored
exit 0
