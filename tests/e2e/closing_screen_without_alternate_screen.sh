# On a terminal without an alternate screen (the Linux console; a VT100 in a
# locale without UTF-8), or one that does not keep it apart (GNU screen as
# installed, tmux with alternate-screen off), the editor's last frame does
# not stay behind: after Esc the closing screen stands alone from the top
# row, nothing of the main menu around or above it, and the terminal is given
# back as it was.
source "$E2E_LIB"

# closes_cleanly TERMINAL BANNER_TOP: in a subshell, so that each run has its own server.
closes_cleanly() {
    local dir code row
    E2E_TERMINAL=$1
    e2e_tempdir dir
    e2e_start "$dir"
    e2e_wait_for "E Exit" || exit 1
    e2e_keys Escape
    code=$(e2e_wait_exit) || exit 1
    [ "$code" = 0 ] || e2e_fail "$1: exit code $code"
    e2e_expect_cells 1 1 "            $2"
    e2e_expect_cells 8 1 "                  Customized Programming to fit YOUR Needs."
    for row in 7 9 $(seq 15 25); do
        [ -z "$(e2e_row "$row" | tr -d ' ')" ] || e2e_fail "$1: row $row shows '$(e2e_row "$row")'"
    done
    e2e_expect_terminal_restored
}

# tmux_without_alternate_screen COMMAND...: COMMAND with tmux's server set
# up first (by a session of its own) to keep no alternate screen.
tmux_without_alternate_screen() {
    e2e_tmux -f /dev/null new-session -d -s holder -x 80 -y 25 "sleep 60" \; set-option -g -w alternate-screen off
    "$@"
}

(closes_cleanly "LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=linux" "╔══════════════════╤═══") || exit 1
(tmux_without_alternate_screen closes_cleanly "LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=xterm-256color" \
    "╔══════════════════╤═══") || exit 1
(tmux_without_alternate_screen closes_cleanly "LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=screen" "╔══════════════════╤═══") ||
    exit 1
(closes_cleanly "LANG=C LC_ALL=C TERM=vt100" "+==================+===") || exit 1
exit 0
