# The main menu and the question file menu's box in the three terminal
# settings besides a UTF-8 terminal of many colours: a locale without UTF-8
# draws with the terminal's line-drawing set, a terminal of 8 colours shows
# the bright colours as bold, one without colours (a monochrome screen)
# shows a light grey background as reverse and bright text as bold, and one
# of direct colours, which takes colour numbers past 7 as RGB values, shows
# the bright colours as the PC's RGB values rather than next to black.
source "$E2E_LIB"

# in_setting NAME TERMINAL MENU_CHECKS BOX_CHECKS: start sparked with that
# locale and terminal, run the checks at the main menu and in the question
# file menu, then leave; in a subshell, so that each run has its own server.
in_setting() {
    local name=$1 dir code
    E2E_TERMINAL=$2
    e2e_tempdir dir
    e2e_start "$dir"
    e2e_wait_for "E Exit" || e2e_fail "$name: no main menu"
    e2e_expect_cells 6 12 "Q Question(s)"
    e2e_expect_cells 1 2 "Sparkit Editor Version 1.10"
    "$3"
    e2e_keys q
    e2e_wait_for "W Write New Question Text File" || e2e_fail "$name: no question file menu"
    "$4"
    e2e_keys Escape
    e2e_wait_for " Add/Delete/Change Questions in Question File" || e2e_fail "$name: not back at the main menu"
    e2e_keys Escape
    code=$(e2e_wait_exit) || e2e_fail "$name: sparked did not end"
    [ "$code" = 0 ] || e2e_fail "$name: exit code $code"
    e2e_expect_terminal_restored
}

# The double frame, the light shade and the shadow fall back to the
# line-drawing set; the colours stay those of a terminal of 16 colours.
line_drawing_menu() {
    e2e_expect_cells 5 10 "lq[ Edit ]qqqqqqqqqqk"
    e2e_expect_cells 6 10 "x"
    e2e_expect_cells 10 10 "mqqqqqqqqqqqqqqqqqqqj"
    e2e_expect_style 5 10 "fg=37 bg=40 acs"
    e2e_expect_style 6 30 "fg=37 bg=40 acs"
    e2e_expect_style 6 12 "fg=30 bg=47"
    e2e_expect_style 12 1 "fg=97 bg=44 acs"
    e2e_expect_cells 12 1 "aaaa"
}
line_drawing_box() {
    e2e_expect_cells 4 10 "lq[ Edit Question File ]"
    e2e_expect_style 4 10 "fg=37 bg=40 acs"
    e2e_expect_style 4 12 "fg=37 bg=40"
    e2e_expect_style 4 14 "fg=32 bg=40"
    e2e_expect_style 5 12 "fg=30 bg=47"
    e2e_expect_style 10 12 "fg=90 bg=40 acs"
    e2e_expect_cells 5 46 "x"
}

# Bright white on blue and the dark grey shadow are bold.
eight_colours_menu() {
    e2e_expect_cells 5 10 "╔═[ Edit ]══════════╗"
    e2e_expect_style 5 10 "fg=37 bg=40"
    e2e_expect_style 6 12 "fg=30 bg=47"
    e2e_expect_style 12 1 "fg=37 bg=44 bold"
    e2e_expect_style 25 1 "fg=30 bg=47"
}
eight_colours_box() {
    e2e_expect_cells 4 10 "╔═[ Edit Question File ]"
    e2e_expect_style 4 14 "fg=32 bg=40"
    e2e_expect_style 5 12 "fg=30 bg=47"
    e2e_expect_style 6 12 "fg=37 bg=40"
    e2e_expect_style 10 12 "fg=30 bg=40 bold"
}

# No colour at all: the bar, the status line and the hint line are reverse;
# the frame and the green title are plain; bright text is bold.
monochrome_menu() {
    e2e_expect_cells 5 10 "╔═[ Edit ]══════════╗"
    e2e_expect_style 1 2 "fg=default bg=default reverse"
    e2e_expect_style 5 10 "fg=default bg=default"
    e2e_expect_style 6 12 "fg=default bg=default reverse"
    e2e_expect_style 7 12 "fg=default bg=default"
    e2e_expect_style 12 1 "fg=default bg=default bold"
    e2e_expect_style 25 1 "fg=default bg=default reverse"
}
monochrome_box() {
    e2e_expect_cells 4 10 "╔═[ Edit Question File ]"
    e2e_expect_style 4 14 "fg=default bg=default"
    e2e_expect_style 5 12 "fg=default bg=default reverse"
    e2e_expect_style 6 12 "fg=default bg=default"
    e2e_expect_style 10 12 "fg=default bg=default bold"
}

# The bright white of the background and the dark grey of a shadow by their
# RGB values; the colours 0 to 7 stay the terminal's own.
direct_colours_menu() {
    e2e_expect_style 12 1 "fg=255:255:255 bg=44"
    e2e_expect_style 11 12 "fg=85:85:85 bg=40"
    e2e_expect_style 6 12 "fg=30 bg=47"
    e2e_expect_style 5 10 "fg=37 bg=40"
}
direct_colours_box() {
    e2e_expect_style 4 14 "fg=32 bg=40"
    e2e_expect_style 10 12 "fg=85:85:85 bg=40"
}

(in_setting "LANG=C" "LANG=C LC_ALL=C TERM=xterm-256color" line_drawing_menu line_drawing_box) || exit 1
(in_setting "8 colours" "LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=xterm" eight_colours_menu eight_colours_box) || exit 1
(in_setting "monochrome" "LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=vt100" monochrome_menu monochrome_box) || exit 1
(in_setting "direct colours" "LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=xterm-direct" direct_colours_menu direct_colours_box) ||
    exit 1
exit 0
