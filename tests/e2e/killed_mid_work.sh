#!/usr/bin/env bash
# SIGKILL at many moments of an export, an import with Overwrite, a
# configuration save and a long shuffle of a bank of 30000 questions, then a
# start again: the text file and SPARKIT.CFG are whole, old or new; after the
# restart the bank holds every question exactly once, and no journal or
# temporary file of the interrupted work is left.
source "$E2E_LIB"
# Not e2e_tempdir: each session's e2e_stop would remove it.
work=$(mktemp -d)
trap 'e2e_stop; rm -rf "$work"' EXIT
dir="$work/board"
mkdir -p "$dir"

awk 'BEGIN { for (i = 1; i <= 30000; i++) printf "Question %d?\r\n\r\nA\r\nB\r\nC\r\nD\r\n1\r\n0\r\n0\r\n\r\n", i }' \
    > "$work/all.txt"
sort "$work/all.txt" > "$work/all.sorted"
"$SPARKED" -C "$dir" import --overwrite "$work/all.txt" 2>/dev/null || e2e_fail "the bank could not be made"
rm -f "$dir/QUESTION.DAT~"
printf 'Old text?\r\n\r\nA\r\nB\r\nC\r\nD\r\n1\r\n0\r\n0\r\n\r\n' > "$work/old.txt"
printf 'Old BBS\r\nOld Sysop\r\nA.ASC\r\nA.ANS\r\nY\r\n5\r\nY\r\n' > "$work/old.cfg"

# kill_after KEYS... -- DELAY: starts sparked, types the keys (the last one
# starts the work) and kills it DELAY seconds later.
kill_after() {
    local keys=() delay pid
    while [ "$1" != "--" ]; do keys+=("$1"); shift; done
    delay=$2
    e2e_start "$dir"
    e2e_wait_for "Q Question(s)" 15 || exit 1
    pid=$(e2e_sparked_pid) || e2e_fail "no sparked process"
    local last=$((${#keys[@]} - 1)) i
    for ((i = 0; i < last; i++)); do e2e_keys "${keys[$i]}"; done
    e2e_tmux send-keys -t "$E2E_SESSION" "${keys[$last]}"
    sleep "$delay"
    kill -KILL "$pid" 2>/dev/null
    e2e_wait_process_end "$pid" || exit 1
    e2e_stop
    trap 'e2e_stop; rm -rf "$work"' EXIT
}

# A start and an end of the editor, as the SYSOP's next visit: it finishes
# or sets aside what a kill left, and says so in a box.
finished_swaps=0
restart() {
    e2e_start "$dir"
    local waited=0
    until e2e_screen | grep -qF "Q Question(s)"; do
        if e2e_screen | grep -qF "Press ENTER to Continue"; then
            e2e_screen | grep -qF "last swap is finished" && finished_swaps=$((finished_swaps + 1))
            e2e_keys Enter
        fi
        sleep 0.1
        waited=$((waited + 1))
        [ "$waited" -lt 150 ] || e2e_fail "the restart never reached the main menu"
    done
    e2e_keys Escape
    e2e_wait_exit >/dev/null || exit 1
    e2e_stop
    trap 'e2e_stop; rm -rf "$work"' EXIT
}

# Every question exactly once, whatever order they are in, and nothing left over.
expect_whole_bank() {
    local when=$1
    [ $(($(stat -c %s "$dir/QUESTION.DAT") % 483)) = 0 ] || e2e_fail "$when: QUESTION.DAT holds part of a record"
    "$SPARKED" -C "$dir" export "$work/check.txt" 2>/dev/null || e2e_fail "$when: the bank could not be exported"
    sort "$work/check.txt" | cmp -s - "$work/all.sorted" || e2e_fail "$when: a question is lost or there twice"
    local left
    left=$(cd "$dir" && ls -A | grep -v -x -e QUESTION.DAT -e PLAYERS.DAT -e SPARKIT.CFG -e Question.Txt \
        -e 'QUESTION.DAT~' -e 'Question.Txt~' -e 'SPARKIT.CFG~' || true)
    [ -z "$left" ] || e2e_fail "$when: left behind: $left"
}

expect_one_of() {
    local file=$1 old=$2 new=$3 when=$4
    [ -e "$file" ] || return 0
    cmp -s "$file" "$old" || cmp -s "$file" "$new" || e2e_fail "$when: $(basename "$file") is torn"
}

delays=(0 0.005 0.02 0.1)

for delay in "${delays[@]}"; do
    cp "$work/old.txt" "$dir/Question.Txt"
    kill_after q w -- "$delay"
    expect_one_of "$dir/Question.Txt" "$work/old.txt" "$work/all.txt" "export killed after $delay s"
    restart
    expect_one_of "$dir/Question.Txt" "$work/old.txt" "$work/all.txt" "export killed after $delay s, restarted"
    expect_whole_bank "export killed after $delay s"
done

# The text file holds the bank's own questions, so an Overwrite killed at any
# moment still leaves each question once.
for delay in "${delays[@]}"; do
    cp "$work/all.txt" "$dir/Question.Txt"
    kill_after q r o Enter -- "$delay"
    restart
    expect_whole_bank "import killed after $delay s"
done

# What a save that is not killed writes.
cp "$work/old.cfg" "$dir/SPARKIT.CFG"
e2e_start "$dir"
e2e_wait_for "Q Question(s)" 15 || exit 1
e2e_keys c
e2e_wait_for "[ Edit Configuration ]" || exit 1
e2e_keys Escape
e2e_wait_for "Q Question(s)" || exit 1
e2e_keys Escape
e2e_wait_exit >/dev/null || exit 1
e2e_stop
trap 'e2e_stop; rm -rf "$work"' EXIT
cp "$dir/SPARKIT.CFG" "$work/new.cfg"
cmp -s "$work/new.cfg" "$work/old.cfg" && e2e_fail "the save wrote the file as it was"

for delay in "${delays[@]}"; do
    cp "$work/old.cfg" "$dir/SPARKIT.CFG"
    kill_after c Escape -- "$delay"
    expect_one_of "$dir/SPARKIT.CFG" "$work/old.cfg" "$work/new.cfg" "save killed after $delay s"
    [ -e "$dir/SPARKIT.CFG" ] || e2e_fail "SPARKIT.CFG is gone after a save killed after $delay s"
    restart
    expect_whole_bank "configuration save killed after $delay s"
done

for delay in 0.02 0.05 0.1 0.2 0.4; do
    kill_after q e r 3 2 7 6 7 Enter -- "$delay"
    restart
    [ -e "$dir/.QUESTION.DAT.shuffle" ] && e2e_fail "the shuffle's journal is left after a restart"
    expect_whole_bank "shuffle killed after $delay s"
done
echo "killed shuffles whose swap the restart finished: $finished_swaps"
exit 0
