#!/usr/bin/env bash
# The game counts answers while the SYSOP has the record open in a form: a
# small script stands in for it and writes counters into QUESTION.DAT and
# PLAYERS.DAT in place. After "Save and Exit" the SYSOP's edit and the game's
# counters are both in the file; after "Exit without Save" the file holds
# exactly the bytes the game left.
source "$E2E_LIB"
e2e_tempdir dir

e2e_start "$dir"
e2e_wait_for "Q Question(s)" || exit 1
e2e_keys q
e2e_wait_for "E Edit/Review Question(s)" || exit 1
e2e_keys e
e2e_wait_for "[ Select Question ]" || exit 1

# Question 1 is made on the first blank row, then opened again.
e2e_keys Enter
e2e_wait_for "[ Edit Question ]" || exit 1
e2e_keys Escape
e2e_wait_for "    1  " || exit 1
e2e_keys Enter
e2e_wait_for "[ Edit Question ]" || exit 1
e2e_keys q
e2e_paste "Edited by the SYSOP"
e2e_keys Enter
e2e_game_writes "$dir/QUESTION.DAT" $((483 + 459)) 2c 01 90 01  # 300 right, 400 wrong
e2e_keys End
e2e_keys Up
e2e_wait_for " Save this Question and Return to the Question Selection Menu" || exit 1
e2e_keys Enter
e2e_wait_for "    1  Edited by the SYSOP" || exit 1
e2e_expect_cells 4 65 "  300    400"
e2e_expect_bytes "$dir/QUESTION.DAT" 483 "01 00 13 $(printf 'Edited by the SYSOP' | od -An -tx1 | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')"
e2e_expect_bytes "$dir/QUESTION.DAT" $((483 + 459)) "2c 01 90 01"

# Edited again, the game counts again, and the form is left without saving.
e2e_keys Enter
e2e_wait_for "[ Edit Question ]" || exit 1
e2e_keys q
e2e_paste "Not kept"
e2e_keys Enter
e2e_game_writes "$dir/QUESTION.DAT" $((483 + 459)) 2d 01 91 01
cp "$dir/QUESTION.DAT" "$dir/game-left.dat"
e2e_keys Escape
e2e_wait_for "  301    401" || exit 1
cmp -s "$dir/QUESTION.DAT" "$dir/game-left.dat" || e2e_fail "QUESTION.DAT is not as the game left it"
e2e_keys Escape
e2e_keys Escape
e2e_wait_for "P Player(s)" || exit 1

# The player form: the game adds to the score and the wrong answers.
e2e_keys p
e2e_wait_for "[ Select Player ]" || exit 1
e2e_keys Enter
e2e_wait_for "[ Edit player ]" || exit 1
e2e_keys Enter
e2e_paste "Ann"
e2e_keys Enter
e2e_game_writes "$dir/PLAYERS.DAT" $((65 + 43)) 40 42 0f 00 07 00 00 00  # 1000000 right, 7 wrong
e2e_keys End
e2e_keys Up
e2e_wait_for " Save this player and Return to the player Selection Menu" || exit 1
e2e_keys Enter
e2e_wait_for "    1  Ann" || exit 1
e2e_expect_bytes "$dir/PLAYERS.DAT" 65 "01 00 03 41 6e 6e"
e2e_expect_bytes "$dir/PLAYERS.DAT" $((65 + 43)) "40 42 0f 00 07 00 00 00"

e2e_keys Enter
e2e_wait_for "[ Edit player ]" || exit 1
e2e_keys Enter
e2e_paste "Not kept"
e2e_keys Enter
e2e_game_writes "$dir/PLAYERS.DAT" $((65 + 43)) 41 42 0f 00 08 00 00 00
cp "$dir/PLAYERS.DAT" "$dir/game-left.dat"
e2e_keys Escape
e2e_wait_for "1000001" || exit 1
cmp -s "$dir/PLAYERS.DAT" "$dir/game-left.dat" || e2e_fail "PLAYERS.DAT is not as the game left it"
e2e_keys Escape
e2e_keys Escape
code=$(e2e_wait_exit) || exit 1
[ "$code" = 0 ] || e2e_fail "exit code $code"
exit 0
