#!/usr/bin/env bash
# Signals and kills landing in the middle of a command-line import whose
# writes are slowed down (each write of the bank made to take a while under
# strace): SIGTERM, SIGINT and SIGHUP undo the import, say so and exit with
# 128 + the signal; a kill -9 leaves a journal that the next check, import or
# start of the editor undoes, saying so. An export or a check started while
# an import is under way waits for it, and refuses when it lasts too long.
source "$E2E_LIB"
command -v strace >/dev/null || { echo "strace is needed to slow the writes down"; exit 1; }
work=$(mktemp -d)
trap 'e2e_stop; rm -rf "$work"' EXIT
dir="$work/board"
mkdir -p "$dir"

questions() {
    awk -v from="$1" -v to="$2" -v word="$3" 'BEGIN { for (i = from; i <= to; i++)
        printf "%s question %d?\r\n\r\nA\r\nB\r\nC\r\nD\r\n1\r\n0\r\n0\r\n\r\n", word, i }'
}
questions 1 3000 Old > "$work/old.txt"
questions 1 20000 New > "$work/new.txt"
questions 1 1500 Small > "$work/small.txt"
"$SPARKED" -C "$dir" import --overwrite "$work/old.txt" 2>/dev/null || e2e_fail "the bank could not be made"
cp "$dir/QUESTION.DAT" "$work/old.dat"
journal="$dir/.QUESTION.DAT.import"
# Job control, so that the imports started in the background take SIGINT as
# a command typed at a prompt does, instead of ignoring it.
set -m

# slowed_import MODE DELAY_US FILE: starts the import in the background with
# every write of the bank slowed by DELAY_US microseconds; sets import_pid
# (sparked's own) and tracer (strace's, whose exit status is sparked's).
slowed_import() {
    rm -f "$work/pid" "$work/err"
    # LeakSanitizer cannot work under a tracer; the other sanitizers can.
    ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
        strace -f -qq -o /dev/null -e trace=pwrite64 -e inject=pwrite64:delay_exit="$2" \
        bash -c 'echo $$ > "$0"; exec "$@"' "$work/pid" "$SPARKED" -C "$dir" import "--$1" "$3" 2>"$work/err" &
    tracer=$!
    e2e_wait_until 10 test -s "$work/pid" || e2e_fail "the import did not start"
    import_pid=$(cat "$work/pid")
}

bank_changed() { [ -e "$journal" ] && ! cmp -s "$dir/QUESTION.DAT" "$work/old.dat"; }

# Part way: the journal is there and questions have been written.
wait_mid_import() {
    e2e_wait_until 20 bank_changed || e2e_fail "$1: the import never got under way"
}

expect_old_bank() {
    cmp -s "$dir/QUESTION.DAT" "$work/old.dat" || e2e_fail "$1: the bank is not as it was"
    [ ! -e "$journal" ] || e2e_fail "$1: the journal was left"
}

for mode in overwrite append; do
    for signal in TERM INT HUP; do
        when="$signal during --$mode"
        slowed_import "$mode" 100000 "$work/new.txt"
        wait_mid_import "$when"
        kill -"$signal" "$import_pid"
        code=0
        wait "$tracer" || code=$?
        number=$(kill -l "$signal")
        [ "$code" = $((128 + number)) ] || e2e_fail "$when: exit status $code"
        grep -qF "import: stopped by signal $number; nothing imported, the bank is as it was" "$work/err" ||
            e2e_fail "$when: said $(cat "$work/err")"
        expect_old_bank "$when"
    done
done

# kill -9: the journal stays, and the next command puts the bank back.
slowed_import overwrite 100000 "$work/new.txt"
wait_mid_import "kill -9 during --overwrite"
kill -KILL "$import_pid"
wait "$tracer" || true
[ -e "$journal" ] || e2e_fail "kill -9: no journal was left"
said=$("$SPARKED" -C "$dir" check 2>&1 >/dev/null) || true
grep -qF "check: QUESTION.DAT: an import that was cut short is undone (copied back from QUESTION.DAT~); it holds its 3000 questions of before" <<<"$said" ||
    e2e_fail "kill -9, then check: said $said"
expect_old_bank "kill -9, then check"

slowed_import append 100000 "$work/new.txt"
wait_mid_import "kill -9 during --append"
kill -KILL "$import_pid"
wait "$tracer" || true
said=$("$SPARKED" -C "$dir" import --append "$work/small.txt" 2>&1) || e2e_fail "kill -9, then import: $said"
grep -qF "import: QUESTION.DAT: an import that was cut short is undone; it holds its 3000 questions of before" <<<"$said" ||
    e2e_fail "kill -9, then import: said $said"
"$SPARKED" -C "$dir" export "$work/check.txt" 2>/dev/null || e2e_fail "the bank could not be exported"
cat "$work/old.txt" "$work/small.txt" | cmp -s - "$work/check.txt" || e2e_fail "kill -9, then import: the bank is wrong"

# The editor's start undoes it too, with a box.
"$SPARKED" -C "$dir" import --overwrite "$work/old.txt" 2>/dev/null || e2e_fail "the bank could not be made again"
cp "$dir/QUESTION.DAT" "$work/old.dat"
slowed_import overwrite 100000 "$work/new.txt"
wait_mid_import "kill -9 before the editor starts"
kill -KILL "$import_pid"
wait "$tracer" || true
e2e_start "$dir"
e2e_wait_for "An import was cut short; QUESTION.DAT is copied back from QUESTION.DAT~." 15 || exit 1
e2e_wait_for "QUESTION.DAT holds its 3000 questions of before." || exit 1
e2e_keys Enter
e2e_wait_for "Q Question(s)" || exit 1
e2e_keys Escape
e2e_wait_exit >/dev/null || exit 1
e2e_stop
trap 'e2e_stop; rm -rf "$work"' EXIT
expect_old_bank "kill -9, then the editor"

# An export during an import waits for it and exports the whole new bank.
slowed_import overwrite 100000 "$work/small.txt"
e2e_wait_until 20 test -e "$journal" || e2e_fail "the short import never got under way"
"$SPARKED" -C "$dir" export "$work/during.txt" 2>"$work/export-err" || e2e_fail "the export during a short import: $(cat "$work/export-err")"
wait "$tracer" || e2e_fail "the short import failed: $(cat "$work/err")"
cmp -s "$work/during.txt" "$work/small.txt" || e2e_fail "the export during the import did not wait for it"
cp "$dir/QUESTION.DAT" "$work/small.dat"

# One that lasts longer than the wait is not exported from, nor checked.
slowed_import overwrite 500000 "$work/new.txt"
wait_mid_import "a long import"
code=0
said=$("$SPARKED" -C "$dir" export "$work/during.txt" 2>&1) || code=$?
[ "$code" = 1 ] || e2e_fail "the export during a long import: exit status $code"
grep -qF "export: QUESTION.DAT: an import or a shuffle is under way and did not end within 5 seconds; try again once it is done; nothing written" <<<"$said" ||
    e2e_fail "the export during a long import said $said"
cmp -s "$work/during.txt" "$work/small.txt" || e2e_fail "the export during a long import wrote its file"
code=0
said=$("$SPARKED" -C "$dir" check 2>&1) || code=$?
[ "$code" = 1 ] || e2e_fail "the check during a long import: exit status $code"
grep -qF "check: QUESTION.DAT: an import or a shuffle is under way" <<<"$said" || e2e_fail "the check during a long import said $said"
kill -TERM "$import_pid"
wait "$tracer" || true
cmp -s "$dir/QUESTION.DAT" "$work/small.dat" || e2e_fail "the bank is not the small import's"
[ ! -e "$journal" ] || e2e_fail "the long import left its journal"
exit 0
