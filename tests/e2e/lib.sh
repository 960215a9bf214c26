# End-to-end helpers: run the real sparked in a detached tmux session of
# 80 x 25 with a UTF-8 locale, type into it and read its screen.
# Use: source this file, then call e2e_start DIR [ARGS...] and the others.
set -u

E2E_SPARKED=${SPARKED:?set SPARKED to the sparked binary}
E2E_SESSION="sparked-e2e-$$-${RANDOM}"
E2E_STATUS_FILE=""
E2E_STTY_BEFORE=""
E2E_STTY_AFTER=""
E2E_TEMP_DIRS=()
# Columns are counted in characters, so the screen is read as UTF-8.
export LC_ALL=C.UTF-8
E2E_SOCKET="sparked-e2e-$$"

e2e_tmux() { tmux -L "$E2E_SOCKET" "$@"; }

# e2e_start DIR [ARGS...]: start sparked in DIR. Its exit code goes to a
# status file (see e2e_wait_exit); the terminal modes before and after it ran
# are kept for e2e_expect_terminal_restored. With E2E_RUN_AS set (e.g. to
# "setpriv --reuid=65534 --regid=65534 --clear-groups") sparked runs under it.
# E2E_TERMINAL holds the locale and terminal type it sees (by default a UTF-8
# locale and a terminal of 256 colours), e.g. "LANG=C LC_ALL=C TERM=vt100".
e2e_start() {
    local dir=$1
    shift
    E2E_STATUS_FILE="$(mktemp -u "${TMPDIR:-/tmp}/sparked-exit-XXXXXX")"
    E2E_STTY_BEFORE="$E2E_STATUS_FILE.stty-before"
    E2E_STTY_AFTER="$E2E_STATUS_FILE.stty-after"
    local command="cd '$dir' && stty -g > '$E2E_STTY_BEFORE'; ${E2E_RUN_AS:-} '$E2E_SPARKED' $*; code=\$?; stty -g > '$E2E_STTY_AFTER'; echo \$code > '$E2E_STATUS_FILE'; sleep 30"
    e2e_tmux -f /dev/null new-session -d -s "$E2E_SESSION" -x 80 -y 25 \
        env ${E2E_TERMINAL:-LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=xterm-256color} bash -c "$command"
    e2e_tmux set-option -t "$E2E_SESSION" status off >/dev/null
    trap e2e_stop EXIT
}

e2e_stop() {
    e2e_tmux kill-server 2>/dev/null || true
    rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$E2E_SOCKET"
    rm -f "$E2E_STATUS_FILE" "$E2E_STTY_BEFORE" "$E2E_STTY_AFTER"
    if [ ${#E2E_TEMP_DIRS[@]} -gt 0 ]; then rm -rf "${E2E_TEMP_DIRS[@]}"; fi
}

# e2e_demo_data DIR: the demo's data files, made by make_demo in DIR from the
# demo's question text file.
e2e_demo_data() {
    : "${MAKE_DEMO:?set MAKE_DEMO to the make_demo binary}"
    local demo
    demo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../demo" && pwd)/questions.txt"
    "$MAKE_DEMO" "$demo" "$1" >/dev/null || e2e_fail "make_demo failed"
}

# e2e_tempdir VARIABLE: a fresh empty directory, removed when the test ends.
e2e_tempdir() {
    local made
    made=$(mktemp -d "${TMPDIR:-/tmp}/sparked-e2e-XXXXXX")
    E2E_TEMP_DIRS+=("$made")
    trap e2e_stop EXIT
    printf -v "$1" '%s' "$made"
}

# Keys are typed only at a sparked that waits for one, and each send is over
# once sparked has taken it and waits again: keys that arrive while it is busy
# (drawing a box during its beep, or still working on the key before) are
# dropped by its key reader, however much later the screen shows the text
# that a test waits for. A test of keys typed at a busy sparked sends them
# with e2e_tmux send-keys itself.

# e2e_find_sparked: sets E2E_PID to the running sparked of this session, or
# to "" when there is none (not started yet, or ended).
E2E_PID=""
E2E_PID_SESSION=""
e2e_find_sparked() {
    local comm=""
    if [ "$E2E_PID_SESSION" = "$E2E_SESSION" ] && [ -n "$E2E_PID" ] &&
        { read -r comm < "/proc/$E2E_PID/comm"; } 2>/dev/null && [ "$comm" = sparked ]; then
        return
    fi
    E2E_PID_SESSION=$E2E_SESSION
    E2E_PID=$(e2e_sparked_pid) || E2E_PID=""
    if [ -n "$E2E_PID" ] && ! { { read -r comm < "/proc/$E2E_PID/comm"; } 2>/dev/null && [ "$comm" = sparked ]; }; then
        E2E_PID=""
    fi
}

# e2e_sparked_waiting: E2E_PID is blocked in sparked's wait for a key, its
# poll of the terminal and its wake pipe (poll or ppoll, on two descriptors),
# for longer than the escape delay (E2E_ESCAPE_DELAY, in milliseconds, where a
# test sets ESCDELAY): a shorter wait may be sparked still telling a lone Esc
# from a sequence. (The wait during a beep polls no descriptor.)
# Status 2 when the kernel does not show the call.
e2e_sparked_waiting() {
    local call fds count limit rest
    { read -r call fds count limit rest < "/proc/$E2E_PID/syscall"; } 2>/dev/null || return 2
    [ "$fds" != 0x0 ] && [ "$count" = 0x2 ] || return 1
    case "$call" in
    7) [ $((limit)) -gt "${E2E_ESCAPE_DELAY:-50}" ] ;; # poll (x86-64), its limit in milliseconds
    271 | 73) return 0 ;;        # ppoll (x86-64, arm64), its limit out of sight
    *) return 1 ;;
    esac
}

# e2e_count_sleeps: sets E2E_SLEEPS to how often E2E_PID has blocked so far
# ("gone" once it has ended).
E2E_SLEEPS=""
e2e_count_sleeps() {
    local key value
    E2E_SLEEPS=gone
    while read -r key value; do
        if [ "$key" = voluntary_ctxt_switches: ]; then
            E2E_SLEEPS=$value
            return
        fi
    done 2>/dev/null < "/proc/$E2E_PID/status"
}

# e2e_wait_ready [SECONDS]: until sparked waits for a key (at once when it
# does not run). Status 1, with a note, when it is still busy at the limit.
e2e_wait_ready() {
    local limit=${1:-10} waited=0 state
    e2e_find_sparked
    while [ -n "$E2E_PID" ]; do
        e2e_sparked_waiting
        state=$?
        if [ "$state" = 0 ]; then
            return 0
        elif [ "$state" = 2 ] && [ -d "/proc/$E2E_PID" ]; then
            # Without the kernel's view of its calls, a pause is all there is.
            sleep 0.15
            return 0
        fi
        sleep 0.02
        waited=$((waited + 1))
        if [ "$waited" -ge $((limit * 50)) ]; then
            echo "note: sparked was still busy after ${limit} s" >&2
            return 1
        fi
        e2e_find_sparked
    done
}

# e2e_send COMMAND...: runs the tmux command that types into the pane once
# sparked waits for a key, then waits until sparked has taken it: it blocked
# again since and waits for a key again, or has ended.
e2e_send() {
    local before waited=0
    e2e_wait_ready || true
    [ -n "$E2E_PID" ] && e2e_count_sleeps
    before=$E2E_SLEEPS
    "$@"
    [ -n "$E2E_PID" ] || return 0
    while [ "$waited" -lt 500 ]; do
        e2e_count_sleeps
        if [ "$E2E_SLEEPS" != "$before" ]; then
            e2e_wait_ready || true
            return 0
        fi
        sleep 0.02
        waited=$((waited + 1))
    done
}

# e2e_keys KEY...: tmux key names (Escape, Enter, Down, F1, ...) or literal text with -l.
e2e_keys() { e2e_send e2e_tmux send-keys -t "$E2E_SESSION" "$@"; }
# e2e_text TEXT: typed in one burst, as a remote link delivers a line.
e2e_text() { e2e_send e2e_tmux send-keys -t "$E2E_SESSION" -l "$1"; }
# e2e_paste TEXT: as a bracketed paste.
e2e_paste() {
    e2e_tmux set-buffer -- "$1"
    e2e_send e2e_tmux paste-buffer -p -t "$E2E_SESSION"
}

e2e_screen() { e2e_tmux capture-pane -p -t "$E2E_SESSION"; }
# e2e_row N: screen row N (1-based).
e2e_row() { e2e_screen | sed -n "${1}p"; }

# e2e_wait_for TEXT [SECONDS]: until the screen shows TEXT. A screen that
# never shows it fails the test here, so that no caller can forget to; in a
# subshell it ends that subshell with status 1. ("|| e2e_fail ..." after it
# still reads well and does no harm.)
e2e_wait_for() {
    local text=$1 limit=${2:-10} waited=0
    until e2e_screen | grep -qF -- "$text"; do
        sleep 0.1
        waited=$((waited + 1))
        if [ "$waited" -ge $((limit * 10)) ]; then
            e2e_fail "screen never showed '$text' in ${limit} s; it shows:"
        fi
    done
}

# e2e_wait_until SECONDS COMMAND...: until COMMAND succeeds; status 1 when it
# still fails at the limit.
e2e_wait_until() {
    local limit=$1 waited=0
    shift
    until "$@"; do
        sleep 0.1
        waited=$((waited + 1))
        [ "$waited" -lt $((limit * 10)) ] || return 1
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

# e2e_expect_row_contains N TEXT: row N shows TEXT somewhere.
e2e_expect_row_contains() {
    local row=$1 text=$2
    e2e_row "$row" | grep -qF -- "$text" || e2e_fail "row $row lacks '$text': '$(e2e_row "$row")'"
}

# e2e_cells ROW COLUMN LENGTH: the characters shown from COLUMN (1-based) on ROW.
e2e_cells() {
    local line
    line=$(e2e_row "$1")
    line=$(printf '%-80s' "$line")
    printf '%s' "${line:$(($2 - 1)):$3}"
}

# e2e_expect_cells ROW COLUMN TEXT: TEXT stands on ROW from COLUMN.
e2e_expect_cells() {
    local shown
    shown=$(e2e_cells "$1" "$2" "${#3}")
    [ "$shown" = "$3" ] || e2e_fail "row $1 column $2 shows '$shown', not '$3'"
}

# e2e_pane_value FORMAT: a tmux format of the pane (#{alternate_on}, #{cursor_flag}, #{pane_pid}).
e2e_pane_value() { e2e_tmux display-message -p -t "$E2E_SESSION" "$1"; }

# e2e_sparked_pid: the process id of the running sparked (a child of the pane's shell).
# Read from /proc, so that the tests need no process tools.
e2e_sparked_pid() {
    local shell_pid stat rest
    shell_pid=$(e2e_pane_value '#{pane_pid}')
    for stat in /proc/[0-9]*/stat; do
        { read -r rest < "$stat"; } 2>/dev/null || continue
        # pid (comm) state ppid ...: the fields after the last ")".
        rest=${rest##*) }
        rest=${rest#* }
        if [ "${rest%% *}" = "$shell_pid" ]; then
            stat=${stat#/proc/}
            echo "${stat%/stat}"
            return 0
        fi
    done
    return 1
}

# e2e_wait_process_end PID [SECONDS]: until the process has ended (gone, or a
# zombie not yet reaped, when its parent went first). A process still there
# at the limit is killed, so that a test that fails leaves nothing running.
e2e_wait_process_end() {
    local pid=$1 limit=${2:-10} waited=0 rest
    while { read -r rest < "/proc/$pid/stat"; } 2>/dev/null; do
        rest=${rest##*) }
        [ "${rest%% *}" = Z ] && return 0
        sleep 0.1
        waited=$((waited + 1))
        if [ "$waited" -ge $((limit * 10)) ]; then
            echo "FAIL: process $pid did not end (state ${rest%% *})" >&2
            kill -KILL "$pid" 2>/dev/null
            return 1
        fi
    done
}

# After sparked has ended: the terminal modes are those it started with, the
# normal screen is back, the cursor is shown, and keypad-transmit mode and
# mouse reporting are off.
e2e_expect_terminal_restored() {
    [ -s "$E2E_STTY_AFTER" ] || e2e_fail "terminal modes after the run were not recorded"
    cmp -s "$E2E_STTY_BEFORE" "$E2E_STTY_AFTER" ||
        e2e_fail "terminal modes changed: '$(cat "$E2E_STTY_BEFORE")' became '$(cat "$E2E_STTY_AFTER")'"
    [ "$(e2e_pane_value '#{alternate_on}')" = 0 ] || e2e_fail "still on the alternate screen"
    [ "$(e2e_pane_value '#{cursor_flag}')" = 1 ] || e2e_fail "the cursor is still hidden"
    [ "$(e2e_pane_value '#{keypad_flag}')" = 0 ] || e2e_fail "keypad-transmit mode is still on"
    [ "$(e2e_pane_value '#{mouse_any_flag}')" = 0 ] || e2e_fail "mouse reporting is still on"
    [ "$(e2e_pane_value '#{mouse_sgr_flag}')" = 0 ] || e2e_fail "SGR mouse reporting is still on"
}

# e2e_click COLUMN ROW [RELEASE]: a left click at the cell (1-based) as an
# xterm in SGR mode reports it, press and release.
e2e_click() {
    e2e_send e2e_tmux send-keys -t "$E2E_SESSION" -H $(printf '1b 5b 3c 30 3b %s 3b %s 4d 1b 5b 3c 30 3b %s 3b %s 6d' \
        "$(e2e_hex "$1")" "$(e2e_hex "$2")" "$(e2e_hex "$1")" "$(e2e_hex "$2")")
}

# e2e_double_click COLUMN ROW: two clicks on the cell in one write, as a
# quick double click arrives.
e2e_double_click() {
    local click
    click=$(printf '1b 5b 3c 30 3b %s 3b %s 4d 1b 5b 3c 30 3b %s 3b %s 6d' \
        "$(e2e_hex "$1")" "$(e2e_hex "$2")" "$(e2e_hex "$1")" "$(e2e_hex "$2")")
    e2e_send e2e_tmux send-keys -t "$E2E_SESSION" -H $click $click
}

# e2e_wheel up|down COLUMN ROW: a notch of the wheel at the cell.
e2e_wheel() {
    local button=64
    [ "$1" = down ] && button=65
    e2e_send e2e_tmux send-keys -t "$E2E_SESSION" -H $(printf '1b 5b 3c %s 3b %s 3b %s 4d' \
        "$(e2e_hex "$button")" "$(e2e_hex "$2")" "$(e2e_hex "$3")")
}

# e2e_hex NUMBER: its decimal digits as hex bytes, blank-separated.
e2e_hex() {
    local digits=$1 i out=""
    for ((i = 0; i < ${#digits}; i++)); do out+="$(printf '%02x' "'${digits:i:1}") "; done
    echo "${out% }"
}

# e2e_bytes FILE OFFSET COUNT: the bytes as two-digit hex numbers, blank-separated.
e2e_bytes() {
    od -An -v -tx1 -j "$2" -N "$3" "$1" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'
}

# e2e_question_record FILE N: the bytes of question record N of FILE, as
# e2e_bytes shows them.
e2e_question_record() { e2e_bytes "$1" $(($2 * 483)) 483; }

# e2e_zeros COUNT: COUNT bytes 00 as e2e_bytes shows them.
e2e_zeros() {
    local out="" i
    for ((i = 0; i < $1; i++)); do out+="00 "; done
    printf '%s' "${out% }"
}

# e2e_expect_bytes FILE OFFSET EXPECTED: the bytes from OFFSET are EXPECTED (e2e_bytes form).
e2e_expect_bytes() {
    local count shown
    count=$(wc -w <<<"$3")
    shown=$(e2e_bytes "$1" "$2" "$count")
    [ "$shown" = "$3" ] || e2e_fail "$(basename "$1") at $2: '$shown', not '$3'"
}

# e2e_cell_style ROW COLUMN: how the cell is drawn, from the pane's escape
# sequences: "fg=F bg=B" (SGR colour numbers, "default" when none is set)
# and the words bold, blink, reverse and acs (the line-drawing set) that apply.
e2e_cell_style() { e2e_styled_cells "$1" "$2"; }

# e2e_visible_screen: the screen as it looks, one line a row, each change of
# look marked "{fg=F bg=B ...}", the cursor last. A blank that is not reversed
# and not under the shown cursor puts no ink on the screen, so its foreground
# is left out ("{blank bg=B}"): two screens that differ only there look the
# same.
e2e_visible_screen() {
    local cursor
    cursor=$(e2e_pane_value '#{cursor_flag} #{cursor_y} #{cursor_x}')
    e2e_styled_cells 0 0 "$cursor"
    echo "cursor $cursor"
}

# e2e_styled_cells ROW COLUMN [CURSOR]: the style of one cell, or with ROW 0
# every row as e2e_visible_screen shows it (CURSOR: "SHOWN Y X", 0-based).
e2e_styled_cells() {
    e2e_tmux capture-pane -p -e -t "$E2E_SESSION" | LC_ALL=C awk -v want_row="$1" -v want_column="$2" \
        -v cursor="${3:-0 0 0}" '
        BEGIN {
            esc = sprintf("%c", 27); so = sprintf("%c", 14); si = sprintf("%c", 15)
            for (i = 128; i < 192; i++) continuation = continuation sprintf("%c", i)
            reset()
        }
        function reset() { fg = "default"; bg = "default"; bold = 0; blink = 0; reverse = 0 }
        function sgr(list,    n, p, k) {
            n = split(list, p, ";")
            if (n == 0) { reset(); return }
            for (k = 1; k <= n; k++) {
                if (p[k] == "" || p[k] == 0) reset()
                else if (p[k] == 1) bold = 1
                else if (p[k] == 22) bold = 0
                else if (p[k] == 5) blink = 1
                else if (p[k] == 25) blink = 0
                else if (p[k] == 7) reverse = 1
                else if (p[k] == 27) reverse = 0
                else if (p[k] == 39) fg = "default"
                else if (p[k] == 49) bg = "default"
                else if (p[k] == 38 || p[k] == 48) {
                    colour = p[k + 1] == 5 ? p[k + 2] : p[k + 2] ":" p[k + 3] ":" p[k + 4]
                    if (p[k] == 38) fg = colour; else bg = colour
                    k += p[k + 1] == 5 ? 2 : 4
                }
                else if ((p[k] >= 30 && p[k] <= 37) || (p[k] >= 90 && p[k] <= 97)) fg = p[k]
                else if ((p[k] >= 40 && p[k] <= 47) || (p[k] >= 100 && p[k] <= 107)) bg = p[k]
            }
        }
        {
            line = $0; column = 0; i = 1
            while (i <= length(line)) {
                c = substr(line, i, 1)
                if (c == esc && substr(line, i + 1, 1) == "[") {
                    j = i + 2
                    while (j <= length(line) && substr(line, j, 1) !~ /[@-~]/) j++
                    if (substr(line, j, 1) == "m") sgr(substr(line, i + 2, j - i - 2))
                    i = j + 1
                    continue
                }
                if (c == so) { acs = 1; i++; continue }
                if (c == si) { acs = 0; i++; continue }
                if (index(continuation, c) == 0) {
                    column++
                    if (want_row == 0) {
                        # The character with its UTF-8 continuation bytes.
                        k = i + 1
                        while (k <= length(line) && index(continuation, substr(line, k, 1)) > 0) k++
                        glyph = substr(line, i, k - i)
                        split(cursor, at, " ")
                        under_cursor = at[1] == 1 && at[2] + 1 == NR && at[3] + 1 == column
                        ink = glyph != " " || reverse || under_cursor
                        look = sprintf("{%s bg=%s%s%s%s%s}", ink ? "fg=" fg : "blank", bg, bold ? " bold" : "", \
                            blink ? " blink" : "", reverse ? " reverse" : "", acs ? " acs" : "")
                        if (look != shown_look) printf "%s", look
                        shown_look = look
                        printf "%s", glyph
                    } else if (NR == want_row && column == want_column) {
                        printf "fg=%s bg=%s%s%s%s%s\n", fg, bg, bold ? " bold" : "", blink ? " blink" : "", \
                            reverse ? " reverse" : "", acs ? " acs" : ""
                        found = 1
                        exit
                    }
                }
                i++
            }
            if (want_row == 0) { printf "\n"; shown_look = "" }
        }
        END { if (!found && want_row != 0) print "none" }'
}

# e2e_expect_style ROW COLUMN STYLE: the cell is drawn as e2e_cell_style says STYLE.
e2e_expect_style() {
    local shown
    shown=$(e2e_cell_style "$1" "$2")
    [ "$shown" = "$3" ] || e2e_fail "row $1 column $2 is drawn '$shown', not '$3'"
}

# e2e_start_xvfb DIR [TERMINAL...]: a headless X server for real terminals,
# its DISPLAY exported, taken down when the test ends; its log goes into DIR.
# The test fails at once where it or a terminal named is not installed. No
# screen of a failure is shown: nothing runs in tmux.
e2e_start_xvfb() {
    local display_pipe display_number tool
    for tool in Xvfb xdotool "${@:2}"; do
        command -v "$tool" >/dev/null || e2e_fail "$tool is missing: run scripts/setup-deps"
    done
    e2e_screen() { echo "(the screen of an X terminal is not captured)"; }
    exec {display_pipe}<> <(:)
    Xvfb -displayfd "$display_pipe" -nolisten tcp -screen 0 1024x768x24 2>"$1/xvfb.log" &
    E2E_XVFB_PID=$!
    trap 'kill "$E2E_XVFB_PID" 2>/dev/null; e2e_stop' EXIT
    read -r -t 10 display_number <&"$display_pipe" || e2e_fail "Xvfb did not start: $(cat "$1/xvfb.log")"
    export DISPLAY=":$display_number"
}

# e2e_find_sparked_in DIR: sets E2E_PID to the sparked running in DIR, once
# there is one (status 1 while there is none).
e2e_find_sparked_in() {
    local stat comm pid
    for stat in /proc/[0-9]*/stat; do
        pid=${stat#/proc/}
        pid=${pid%/stat}
        { read -r comm < "/proc/$pid/comm"; } 2>/dev/null || continue
        [ "$comm" = sparked ] && [ "$(readlink "/proc/$pid/cwd")" = "$1" ] && { E2E_PID=$pid; return 0; }
    done
    return 1
}

# e2e_start_x_terminal TERMINAL DIR: the X terminal (xterm, st or urxvt) at
# 80 x 25 running sparked in DIR, its window focused. Sets E2E_TERMINAL_PID,
# E2E_WINDOW, E2E_PID (sparked, which e2e_send then waits for) and
# E2E_STATUS_FILE (DIR/exit-code).
e2e_start_x_terminal() {
    local terminal=$1 dir=$2 size_option=(-geometry 80x25)
    E2E_STATUS_FILE="$dir/exit-code"
    [ "$terminal" = st ] && size_option=(-g 80x25)
    (cd "$dir" && exec env LANG=C.UTF-8 LC_ALL=C.UTF-8 "$terminal" "${size_option[@]}" \
        -e sh -c "'$E2E_SPARKED'; echo \$? > '$E2E_STATUS_FILE'") &
    E2E_TERMINAL_PID=$!
    E2E_PID=""
    e2e_wait_until 10 e2e_find_sparked_in "$dir" || e2e_fail "$terminal did not start sparked"
    # e2e_send waits for this sparked from now on.
    E2E_PID_SESSION=$E2E_SESSION
    E2E_WINDOW=""
    for _ in $(seq 100); do
        E2E_WINDOW=$(xdotool search --onlyvisible --pid "$E2E_TERMINAL_PID" 2>/dev/null | tail -1)
        # pterm names no process on its windows: it is found by its class.
        [ -n "$E2E_WINDOW" ] || E2E_WINDOW=$(xdotool search --onlyvisible --class "$terminal" 2>/dev/null | tail -1)
        [ -n "$E2E_WINDOW" ] && break
        sleep 0.1
    done
    [ -n "$E2E_WINDOW" ] || e2e_fail "no window of $terminal"
    xdotool windowfocus --sync "$E2E_WINDOW"
}

# e2e_game_writes FILE OFFSET HEX...: the game's in-place update of some bytes.
e2e_game_writes() {
    local file=$1 offset=$2 bytes="" hex
    shift 2
    for hex in "$@"; do bytes+="\\x$hex"; done
    printf "$bytes" | dd of="$file" bs=1 seek="$offset" conv=notrunc status=none
}
