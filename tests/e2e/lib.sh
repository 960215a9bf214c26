# End-to-end helpers: run the real sparked in a detached tmux session of
# 80 x 25 with a UTF-8 locale, type into it and read its screen.
# Use: source this file, then call e2e_start DIR [ARGS...] and the others.
set -u

E2E_SPARKED=${SPARKED:?set SPARKED to the sparked binary}
E2E_SESSION="sparked-e2e-$$-${RANDOM}"
E2E_STATUS_FILE=""
E2E_SOCKET="sparked-e2e-$$"

e2e_tmux() { tmux -L "$E2E_SOCKET" "$@"; }

# e2e_start DIR [ARGS...]: start sparked in DIR; its exit code goes to DIR/../exit-code.
e2e_start() {
    local dir=$1
    shift
    E2E_STATUS_FILE="$(mktemp -u "${TMPDIR:-/tmp}/sparked-exit-XXXXXX")"
    local command="cd '$dir' && '$E2E_SPARKED' $* ; echo \$? > '$E2E_STATUS_FILE'; sleep 30"
    e2e_tmux -f /dev/null new-session -d -s "$E2E_SESSION" -x 80 -y 25 \
        env LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=xterm-256color bash -c "$command"
    e2e_tmux set-option -t "$E2E_SESSION" status off >/dev/null
    trap e2e_stop EXIT
}

e2e_stop() {
    e2e_tmux kill-server 2>/dev/null || true
}

# e2e_keys KEY...: tmux key names (Escape, Enter, Down, F1, ...) or literal text with -l.
e2e_keys() { e2e_tmux send-keys -t "$E2E_SESSION" "$@"; sleep 0.15; }
e2e_text() { e2e_tmux send-keys -t "$E2E_SESSION" -l "$1"; sleep 0.15; }

e2e_screen() { e2e_tmux capture-pane -p -t "$E2E_SESSION"; }
# e2e_row N: screen row N (1-based).
e2e_row() { e2e_screen | sed -n "${1}p"; }

# e2e_wait_for TEXT [SECONDS]: until the screen shows TEXT.
e2e_wait_for() {
    local text=$1 limit=${2:-10} waited=0
    until e2e_screen | grep -qF -- "$text"; do
        sleep 0.1
        waited=$((waited + 1))
        if [ "$waited" -ge $((limit * 10)) ]; then
            echo "FAIL: screen never showed '$text'; it shows:" >&2
            e2e_screen >&2
            return 1
        fi
    done
}

# e2e_wait_exit [SECONDS]: until sparked has ended; prints its exit code.
e2e_wait_exit() {
    local limit=${1:-10} waited=0
    until [ -s "$E2E_STATUS_FILE" ]; do
        sleep 0.1
        waited=$((waited + 1))
        if [ "$waited" -ge $((limit * 10)) ]; then
            echo "FAIL: sparked did not end; the screen:" >&2
            e2e_screen >&2
            return 1
        fi
    done
    cat "$E2E_STATUS_FILE"
}

e2e_fail() {
    echo "FAIL: $*" >&2
    e2e_screen >&2
    exit 1
}

# e2e_expect_row N TEXT: row N begins with TEXT (after the first COLUMN-1 characters when given a 3rd arg).
e2e_expect_row_contains() {
    local row=$1 text=$2
    e2e_row "$row" | grep -qF -- "$text" || e2e_fail "row $row lacks '$text': '$(e2e_row "$row")'"
}
