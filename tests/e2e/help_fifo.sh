#!/usr/bin/env bash
# A FIFO named as a help file once held SparkEd until SIGKILL: the viewer
# now refuses it at once with its own not-found message, closes by itself
# within five seconds, and the program goes on and ends normally.
source "$E2E_LIB"

# One run per help menu entry, each in its own subshell with its own tmux
# server and directory.
help_from_fifo() {
    local entry=$1 dir code
    e2e_tempdir dir
    mkfifo "$dir/.hlp" "$dir/0.hlp"
    e2e_start "$dir"
    e2e_wait_for "E Exit" || exit 1
    e2e_keys F1
    e2e_wait_for "[ Help on: ]" || exit 1
    [ "$entry" = "Input Prompts" ] && e2e_keys Down
    e2e_keys Enter
    e2e_wait_for "Sorry, help file was not found in current directory!" || e2e_fail "$entry: no message"
    e2e_screen | grep -qF "No help is available without the file " || e2e_fail "$entry: the file is not named"
    for _ in $(seq 50); do
        e2e_screen | grep -qF "Help System" || break
        sleep 0.1
    done
    e2e_screen | grep -qF "Help System" && e2e_fail "$entry: the help window stayed open"
    e2e_keys Escape
    code=$(e2e_wait_exit) || e2e_fail "$entry: sparked did not end"
    [ "$code" = 0 ] || e2e_fail "$entry: exit code $code"
    e2e_expect_terminal_restored
    [ -p "$dir/.hlp" ] && [ -p "$dir/0.hlp" ] || e2e_fail "$entry: a FIFO was replaced"
}

for entry in "Current Area" "Input Prompts"; do
    (help_from_fifo "$entry") || exit 1
done
exit 0
