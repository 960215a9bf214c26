# The terminal shrinks below 80 x 25 while the main menu waits: a notice names
# the size needed and the size there is, and stays while the program runs on.
# Keys typed or pasted meanwhile are dropped, as they would act on a screen
# no one sees. Back at 80 x 25, the menu screen returns whole, colours included.
source "$E2E_LIB"
e2e_tempdir dir

# The screen as it looks, colours and cursor included, the clock on row 1
# masked: it may tick meanwhile. (Curses may clear a blank cell in a second
# drawing where it wrote a space in the first, which leaves the blank's
# foreground unset; a blank shows no foreground, so that does not count.)
coloured_screen() { e2e_visible_screen | sed -E '1s/[0-9]{1,2}:[0-5][0-9][ap]/CLOCK/'; }

# The screen as one line of words, so that a wrapped notice reads as one text.
screen_words() { e2e_screen | tr -s ' \n' '  '; }

notice="SparkEd needs a terminal of at least 80 x 25; this one is 60 x 20. Please enlarge it."
notice_shown() { screen_words | grep -qF -- "$notice"; }
menu_back() { [ "$(coloured_screen)" = "$before" ]; }

e2e_start "$dir"
e2e_wait_for "E Exit" || exit 1
pid=$(e2e_sparked_pid) || e2e_fail "no sparked process"
before=$(coloured_screen)

e2e_tmux resize-window -t "$E2E_SESSION" -x 60 -y 20
e2e_wait_until 10 notice_shown || e2e_fail "no notice of the size"
e2e_screen | grep -q "Question(s)" && e2e_fail "the menu shows through the notice"
# The clock ticks meanwhile; the notice must stay as it is.
sleep 1.1
notice_shown || e2e_fail "the notice did not stay"
[ -d "/proc/$pid" ] && [ ! -s "$E2E_STATUS_FILE" ] || e2e_fail "sparked ended at the small size"
# "q" would open the question file menu behind the notice.
e2e_keys q
sleep 0.2
notice_shown || e2e_fail "a key typed at the small size showed through the notice"

e2e_tmux resize-window -t "$E2E_SESSION" -x 80 -y 25
if ! e2e_wait_until 10 menu_back; then
    diff <(echo "$before") <(coloured_screen) | cat -v >&2
    e2e_fail "the menu screen did not come back whole, or a key typed at the small size acted"
fi

# A paste into a field at the small size is dropped too.
e2e_keys c
e2e_wait_for "[ Edit Configuration ]" || e2e_fail "no configuration form"
e2e_keys Enter
e2e_tmux resize-window -t "$E2E_SESSION" -x 60 -y 20
e2e_wait_until 10 notice_shown || e2e_fail "no notice of the size in the form"
e2e_paste "Lantern Hill BBS"
e2e_tmux resize-window -t "$E2E_SESSION" -x 80 -y 25
e2e_wait_for "[ Edit Configuration ]" || e2e_fail "the form did not come back"
e2e_keys Enter
e2e_expect_cells 5 12 "BBS Name              : NorVale University BBS"
e2e_keys Escape
e2e_wait_for "E Exit" || e2e_fail "not back in the main menu"

e2e_keys Escape
code=$(e2e_wait_exit) || exit 1
[ "$code" = 0 ] || e2e_fail "exit code $code"
e2e_expect_terminal_restored
exit 0
