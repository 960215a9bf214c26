# The closing banner on the normal screen keeps its colours and reads on any
# theme: the frame and the plain lines in the terminal's own colours (never an
# explicit light grey, which a white background would swallow), the logo blue
# and the pane texts green, each on an explicit black; after each row the
# terminal's own colours are back.
source "$E2E_LIB"
e2e_tempdir dir
e2e_start "$dir"
e2e_wait_for "Q Question(s)" || exit 1
e2e_keys Escape
code=$(e2e_wait_exit) || exit 1
[ "$code" = 0 ] || e2e_fail "exit code $code"
[ "$(e2e_pane_value '#{alternate_on}')" = 0 ] || e2e_fail "still on the alternate screen"

e2e_expect_style 1 13 "fg=default bg=default"
e2e_expect_style 2 13 "fg=default bg=default"
e2e_expect_style 2 15 "fg=34 bg=40"
e2e_expect_style 2 32 "fg=default bg=default"
e2e_expect_style 2 34 "fg=32 bg=40"
e2e_expect_style 5 22 "fg=32 bg=40"
e2e_expect_style 6 70 "fg=default bg=default"
e2e_expect_style 8 19 "fg=default bg=default"
e2e_expect_cells 8 19 "Customized Programming to fit YOUR Needs."

# Every look on the screen: the terminal's own colours, or a colour on black.
looks=$(e2e_visible_screen | grep -o '{[^}]*}' | sort -u)
while read -r look; do
    case "$look" in
    "{fg=default bg=default}" | "{blank bg=default}" | "{fg="*" bg=40}" | "{blank bg=40}") ;;
    *) e2e_fail "a cell is drawn $look; every look: $(tr '\n' ' ' <<<"$looks")" ;;
    esac
done <<<"$looks"

# tmux gives each change of colour as it stands in its cells.
advert_row=$(e2e_tmux capture-pane -p -e -t "$E2E_SESSION" | sed -n 8p)
[[ "$advert_row" == $'\e[39m\e[49m '* ]] || [[ "$advert_row" == ' '* ]] ||
    e2e_fail "the colours are not reset after a row: $(cat -v <<<"$advert_row")"
exit 0
