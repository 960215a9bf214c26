#!/usr/bin/env bash
# QUESTION.DAT put back from a backup with mv while the question list is
# open: the next save says the file was replaced and writes nothing, so the
# file now under that name keeps every byte; the program goes on.
source "$E2E_LIB"
e2e_tempdir dir

e2e_start "$dir"
e2e_wait_for "Q Question(s)" || exit 1
e2e_keys q
e2e_wait_for "E Edit/Review Question(s)" || exit 1
e2e_keys e
e2e_wait_for "[ Select Question ]" || exit 1
e2e_keys Enter
e2e_wait_for "[ Edit Question ]" || exit 1
e2e_keys q
e2e_paste "Before the backup"
e2e_keys Enter
e2e_keys End
e2e_keys Up
e2e_keys Enter
e2e_wait_for "    1  Before the backup" || exit 1

cp "$dir/QUESTION.DAT" "$dir/backup.dat"
printf 'backup' | dd of="$dir/backup.dat" bs=1 seek=$((483 + 3)) conv=notrunc status=none
mv "$dir/backup.dat" "$dir/QUESTION.DAT"
cp "$dir/QUESTION.DAT" "$dir/expected.dat"

e2e_keys Enter
e2e_wait_for "[ Edit Question ]" || exit 1
e2e_keys q
e2e_paste "Lost edit"
e2e_keys Enter
e2e_keys End
e2e_keys Up
e2e_keys Enter
e2e_wait_for "QUESTION.DAT was replaced or removed; restart SparkEd to see it." || exit 1
e2e_expect_row_contains 12 "Changes NOT saved."
# The box's lines show during its beep, when a key is still dropped.
e2e_wait_for "Press ENTER to Continue" || exit 1
e2e_keys Enter
e2e_wait_for "[ Select Question ]" || exit 1
cmp -s "$dir/QUESTION.DAT" "$dir/expected.dat" || e2e_fail "the file put back was written to"
e2e_keys Escape
e2e_keys Escape
e2e_keys Escape
code=$(e2e_wait_exit) || exit 1
[ "$code" = 0 ] || e2e_fail "exit code $code"
cmp -s "$dir/QUESTION.DAT" "$dir/expected.dat" || e2e_fail "the file put back changed at the end"
exit 0
