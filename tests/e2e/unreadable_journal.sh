#!/usr/bin/env bash
# A delete's and a shuffle's journal that this user may not read (root's,
# left by root's SparkEd killed mid-work): start-up neither applies nor sets
# them aside but names each with its DOS error in a box and goes on; check
# still tells of them, import refuses to add to the bank, and not a byte of
# any file changes.
source "$E2E_LIB"
e2e_tempdir dir
e2e_tempdir saved

printf 'Which?\r\n\r\nA\r\nB\r\nC\r\nD\r\n1\r\n0\r\n0\r\n\r\n' > "$dir/one.txt"
"$SPARKED" -C "$dir" import --overwrite one.txt 2>/dev/null || e2e_fail "the bank could not be made"
rm -f "$dir/QUESTION.DAT~"
head -c 65 /dev/zero > "$dir/PLAYERS.DAT"
printf 'a delete journal' > "$dir/.QUESTION.DAT.delete"
printf 'a shuffle journal' > "$dir/.QUESTION.DAT.shuffle"
chmod 0600 "$dir/.QUESTION.DAT.delete" "$dir/.QUESTION.DAT.shuffle"
# File modes deny root nothing: as root, sparked runs as the unprivileged
# user that owns the directory and the bank; the journals stay root's.
if [ "$(id -u)" = 0 ]; then
    chown 65534:65534 "$dir" "$dir/QUESTION.DAT" "$dir/PLAYERS.DAT" "$dir/one.txt"
    E2E_RUN_AS="setpriv --reuid=65534 --regid=65534 --clear-groups"
else
    chmod 0000 "$dir/.QUESTION.DAT.delete" "$dir/.QUESTION.DAT.shuffle"
fi
cp -p "$dir/QUESTION.DAT" "$dir/PLAYERS.DAT" "$saved/"

e2e_start "$dir"
e2e_wait_for "Press ENTER to Continue" || e2e_fail "no box for the delete journal"
e2e_expect_row_contains 11 "Error #5 reading the delete journal .QUESTION.DAT.delete."
e2e_expect_row_contains 12 "It was neither applied nor set aside, but kept for a later start."
e2e_expect_row_contains 13 "A record may be in QUESTION.DAT twice until then."
e2e_keys Enter
e2e_wait_for "reading the shuffle journal" || e2e_fail "no box for the shuffle journal"
e2e_expect_row_contains 11 "Error #5 reading the shuffle journal .QUESTION.DAT.shuffle."
e2e_expect_row_contains 12 "It was neither applied nor set aside, but kept for a later start."
e2e_expect_row_contains 13 "QUESTION.DAT may hold a question twice until then."
e2e_keys Enter
e2e_wait_for "Q Question(s)" || e2e_fail "the start did not go on to the main menu"
e2e_keys Escape
code=$(e2e_wait_exit) || exit 1
[ "$code" = 0 ] || e2e_fail "exit code $code"

checked=$(cd "$dir" && ${E2E_RUN_AS:-} "$SPARKED" check 2>&1)
echo "$checked" | grep -qF ".QUESTION.DAT.delete is there" || e2e_fail "check says nothing of the delete journal: $checked"
echo "$checked" | grep -qF ".QUESTION.DAT.shuffle is there" || e2e_fail "check says nothing of the shuffle journal: $checked"

imported=$(cd "$dir" && ${E2E_RUN_AS:-} "$SPARKED" import --append one.txt 2>&1) && e2e_fail "the import went on: $imported"
echo "$imported" | grep -qF "import: .QUESTION.DAT.delete: access denied (DOS error 5); the journal is kept" ||
    e2e_fail "the import's message: $imported"

cmp -s "$dir/QUESTION.DAT" "$saved/QUESTION.DAT" || e2e_fail "QUESTION.DAT changed"
cmp -s "$dir/PLAYERS.DAT" "$saved/PLAYERS.DAT" || e2e_fail "PLAYERS.DAT changed"
[ "$(cat "$dir/.QUESTION.DAT.delete")" = "a delete journal" ] || e2e_fail "the delete journal changed"
[ "$(cat "$dir/.QUESTION.DAT.shuffle")" = "a shuffle journal" ] || e2e_fail "the shuffle journal changed"
left=$(cd "$dir" && ls -A | sort | tr '\n' ' ')
[ "$left" = ".QUESTION.DAT.delete .QUESTION.DAT.shuffle PLAYERS.DAT QUESTION.DAT one.txt " ] ||
    e2e_fail "files afterwards: $left"
exit 0
