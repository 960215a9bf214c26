# In an empty directory: the main menu with its hint and the clock, Esc ends
# with the closing screen and exit code 0, and both data files are created
# holding only their blank placeholder record.
source "$E2E_LIB"
e2e_tempdir dir

e2e_start "$dir"
e2e_wait_for "Time:" || e2e_fail "no status line"
e2e_expect_cells 1 2 "Sparkit Editor Version 1.10"
e2e_expect_cells 1 68 "Time: "
[[ "$(e2e_cells 1 74 6)" =~ ^[\ 1][0-9]:[0-5][0-9][ap]$ ]] || e2e_fail "clock shows '$(e2e_cells 1 74 6)'"
e2e_expect_cells 5 10 "╔═[ Edit ]══════════╗"
e2e_expect_cells 6 10 "║ Q Question(s)     ║"
e2e_expect_cells 7 10 "║ P Player(s)       ║"
e2e_expect_cells 8 10 "║ C Configuration   ║"
e2e_expect_cells 9 10 "║ E Exit            ║"
e2e_expect_cells 10 10 "╚═══════════════════╝"
e2e_expect_cells 25 1 " Add/Delete/Change Questions in Question File"
e2e_expect_cells 12 1 "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░"

# The waiting helper fails by itself on a text the screen never shows.
if (e2e_wait_for "a text this program never shows" 1; exit 0) 2>/dev/null; then
    e2e_fail "e2e_wait_for let a text that never showed pass"
fi

e2e_keys Down
e2e_wait_for " Add/Delete/Change Player attributes in Player FIle" || e2e_fail "no player hint"
e2e_keys Escape
code=$(e2e_wait_exit) || exit 1
[ "$code" = 0 ] || e2e_fail "exit code $code"

e2e_expect_cells 1 13 "╔══════════════════╤═══════════════════════╤═════════════╗"
e2e_expect_cells 2 13 "║ ██▀▀▀▀█"
e2e_expect_cells 5 13 "║ ███▄▄▄█"
e2e_expect_cells 6 13 "╚══════════════════╧═══════════════════════╧═════════════╝"
e2e_expect_cells 8 19 "Customized Programming to fit YOUR Needs."
e2e_expect_cells 10 17 "Do you need programming done?  If so, contact:"
e2e_expect_terminal_restored

[ "$(stat -c %s "$dir/QUESTION.DAT")" = 483 ] || e2e_fail "QUESTION.DAT is not 483 bytes"
[ "$(stat -c %s "$dir/PLAYERS.DAT")" = 65 ] || e2e_fail "PLAYERS.DAT is not 65 bytes"
# Only the bytes a blank record fixes; the character areas of empty strings carry no meaning.
for offset in 2 78 155 231 307 383; do e2e_expect_bytes "$dir/QUESTION.DAT" "$offset" "00"; done
e2e_expect_bytes "$dir/QUESTION.DAT" 0 "00 00"
e2e_expect_bytes "$dir/QUESTION.DAT" 154 "01"
e2e_expect_bytes "$dir/QUESTION.DAT" 459 "$(e2e_zeros 24)"
e2e_expect_bytes "$dir/PLAYERS.DAT" 0 "00 00 00"
e2e_expect_bytes "$dir/PLAYERS.DAT" 38 "$(e2e_zeros 14)"
e2e_expect_bytes "$dir/PLAYERS.DAT" 52 "0a 20 20 2f 20 20 2f 20 20 20 20 00 00"
exit 0
