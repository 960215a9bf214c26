# A copy of sparked on its own, with no help file beside it (no
# ../share/sparked) nor in the data directory, finds neither help file: each
# choice of the help menu shows the not-found message naming its file, and the
# window closes by itself. Nothing from the tree it was built in stands in.
source "$E2E_LIB"
e2e_tempdir dir

mkdir -p "$dir/bin" "$dir/data"
cp "$SPARKED" "$dir/bin/sparked"
E2E_SPARKED="$dir/bin/sparked"

e2e_start "$dir/data"
e2e_wait_for "Q Question(s)" || exit 1

# Enter: the current area's help (.hlp); I: the input prompts' help (0.hlp).
for choice in "Enter .hlp" "I 0.hlp"; do
    key=${choice% *}
    name=${choice#* }
    e2e_keys F1
    e2e_wait_for "[ Help on: ]" || exit 1
    e2e_keys "$key"
    e2e_wait_for "Sorry, help file was not found in current directory!" ||
        e2e_fail "no not-found message for $name"
    e2e_expect_cells 4 11 "Sorry, help file was not found in current directory!"
    e2e_expect_cells 6 11 "No help is available without the file $name."
    # The window covers the main menu until it closes by itself.
    e2e_wait_for "Q Question(s)" 8 || e2e_fail "the help window stayed open after the message for $name"
done

# An Esc typed while the message stands, to close it, was meant for the
# message: once the window has closed by itself the main menu still waits,
# where that Esc would have ended the program.
e2e_keys F1
e2e_wait_for "[ Help on: ]" || exit 1
e2e_keys Enter
e2e_wait_for "Sorry, help file was not found in current directory!" || exit 1
e2e_tmux send-keys -t "$E2E_SESSION" Escape
e2e_wait_for "Q Question(s)" 8 || e2e_fail "the help window stayed open after an Esc at the message"
e2e_keys p
e2e_wait_for "[ Select Player ]" || e2e_fail "an Esc typed at the not-found message reached the main menu"
e2e_keys Escape
e2e_wait_for "Q Question(s)" || exit 1

e2e_keys Escape
code=$(e2e_wait_exit) || exit 1
[ "$code" = 0 ] || e2e_fail "exit code $code"
[ "$(ls -A "$dir/data" | sort | tr '\n' ' ')" = "PLAYERS.DAT QUESTION.DAT " ] ||
    e2e_fail "the data directory holds $(ls -A "$dir/data")"
