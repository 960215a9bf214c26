# In an empty directory: add a player with a date and a score, change the
# BBS name in the configuration and leave; PLAYERS.DAT and SPARKIT.CFG hold
# exactly the bytes of those edits.
source "$E2E_LIB"
e2e_tempdir dir

# Text goes in as a bracketed paste: keys sent all at once would arrive as
# type-ahead, which the key reader discards.
e2e_start "$dir"
e2e_wait_for "P Player(s)" || e2e_fail "no main menu"

e2e_keys p
e2e_wait_for "[ Select Player ]" || e2e_fail "no player list"
e2e_expect_cells 4 5 "    1  "
e2e_keys Enter
e2e_wait_for "[ Edit player ]" || e2e_fail "no player form"
e2e_keys Enter
e2e_paste "Quentin Marsh"
e2e_keys Enter
e2e_keys Enter
e2e_paste "04012025"
e2e_keys Enter
e2e_keys Enter
e2e_paste "77"
e2e_keys Enter
e2e_keys End
e2e_keys Up
e2e_wait_for " Save this player and Return to the player Selection Menu" || e2e_fail "not on Save and Exit"
e2e_keys Enter
e2e_wait_for "Quentin Marsh" || e2e_fail "the list does not show the player"
e2e_expect_cells 4 5 "    1  Quentin Marsh                   04/01/2025        N     77      0"
e2e_expect_cells 2 61 "    1 /     1"
e2e_keys Escape
e2e_wait_for " Add/Delete/Change Player attributes in Player FIle" || e2e_fail "not back in the main menu"

e2e_keys c
e2e_wait_for "[ Edit Configuration ]" || e2e_fail "no configuration form"
e2e_expect_cells 5 12 "BBS Name              : NorVale University BBS"
e2e_keys Enter
e2e_paste "Lantern Hill BBS"
e2e_keys Enter
e2e_expect_cells 5 36 "Lantern Hill BBS"
e2e_keys Escape
e2e_wait_for " Set Up Sparkit to Run with Your System" || e2e_fail "not back in the main menu"
e2e_keys Escape
code=$(e2e_wait_exit) || exit 1
[ "$code" = 0 ] || e2e_fail "exit code $code"

# Record 0 is the placeholder; record 1 the new player, its unused name room zero.
expected_players="$dir/expected.dat"
{
    printf '\x00\x00\x00%35s' '' | tr ' ' '\0'
    printf '%14s' '' | tr ' ' '\0'
    printf '\x0a  /  /    \x00\x00'
    printf '\x01\x00\x0dQuentin Marsh'
    printf '%22s' '' | tr ' ' '\0'
    printf '\x00\x00\x00\x00\x00\x4d\x00\x00\x00\x00\x00\x00\x00\x00'
    printf '\x0a04/01/2025\x00\x00'
} >"$expected_players"
cmp "$dir/PLAYERS.DAT" "$expected_players" || e2e_fail "PLAYERS.DAT: $(od -An -tx1 "$dir/PLAYERS.DAT")"

expected_config="$dir/expected.cfg"
printf '%s\r\n' \
    "Lantern Hill BBS" \
    "Ilse Marrow" \
    'C:\BBS\BULLET10.ASC' \
    'C:\BBS\BULLET10.ANS' \
    Y 0 Y \
    "Line 1: BBS Name (Case Matters!  NorVale and Norvale are two different words!" \
    "Line 2: Your (SYSOP's) name" \
    "Line 3: Path and filename to ASCII player bulletin. If left blank, this game" \
    "        will defualt to RANK.ASC" \
    "Line 4: Path and filename to ANSI  player bulletin.  If left blank, this game" \
    "        will defualt to RANK.ANS" \
    "Line 5: Initialize Fossil Routines.  Y or N.  Use Y unless users experience line" \
    "        garbage." \
    "Line 6: Time to allow user in this door.  0 = time left on the board" \
    "Line 7: Reset the game at the end of the month?  Y resets the top players to 0" \
    "for montly competition." \
    "" >"$expected_config"
cmp "$dir/SPARKIT.CFG" "$expected_config" || e2e_fail "SPARKIT.CFG differs: $(od -c "$dir/SPARKIT.CFG" | head -20)"
exit 0
