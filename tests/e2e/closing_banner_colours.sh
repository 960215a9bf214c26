# The closing banner on the normal screen keeps its colours: the frame light
# grey, the logo blue, the pane texts green; after each row the terminal's own
# colours are back.
source "$E2E_LIB"
e2e_tempdir dir
e2e_start "$dir"
e2e_wait_for "Q Question(s)" || exit 1
e2e_keys Escape
code=$(e2e_wait_exit) || exit 1
[ "$code" = 0 ] || e2e_fail "exit code $code"
[ "$(e2e_pane_value '#{alternate_on}')" = 0 ] || e2e_fail "still on the alternate screen"

# tmux gives each change of colour as it stands in its cells.
coloured=$(e2e_tmux capture-pane -p -e -t "$E2E_SESSION")
logo_row=$(sed -n 2p <<<"$coloured")
grep -qF $'\e[37m║ \e[34m██' <<<"$logo_row" || e2e_fail "no light grey frame and blue logo: $(cat -v <<<"$logo_row")"
grep -qF $'\e[37m│ \e[32m' <<<"$logo_row" || e2e_fail "no green pane text: $(cat -v <<<"$logo_row")"
advert_row=$(sed -n 8p <<<"$coloured")
[[ "$advert_row" == $'\e[39m '* ]] || e2e_fail "the colours are not reset after a row: $(cat -v <<<"$advert_row")"
e2e_expect_cells 8 19 "Customized Programming to fit YOUR Needs."
exit 0
