# A QUESTION.DAT that may not be written: as an unprivileged user, the error
# box names it, Enter leaves only the banner, the exit code is 0 and
# PLAYERS.DAT is never created.
source "$E2E_LIB"
e2e_tempdir dir

head -c 483 /dev/zero > "$dir/QUESTION.DAT"
# File modes deny root nothing: as root, sparked runs as the unprivileged
# user that owns the directory and the read-only file.
if [ "$(id -u)" = 0 ]; then
    chown 65534:65534 "$dir" "$dir/QUESTION.DAT"
    E2E_RUN_AS="setpriv --reuid=65534 --regid=65534 --clear-groups"
fi
chmod 0755 "$dir"
chmod 0444 "$dir/QUESTION.DAT"

e2e_start "$dir"
e2e_wait_for "Press ENTER to Continue" || exit 1
e2e_expect_cells 11 21 "Unable to open or create QUESTION.DAT"
e2e_expect_cells 12 28 "SparkEd cannot continue."
e2e_expect_cells 13 26 " Press ENTER to Continue "
e2e_keys Enter
code=$(e2e_wait_exit) || exit 1
[ "$code" = 0 ] || e2e_fail "exit code $code"

e2e_expect_cells 1 13 "╔══════════════════╤"
e2e_expect_cells 6 13 "╚══════════════════╧"
e2e_screen | grep -q "Customized" && e2e_fail "advertising lines after a failed start"
[ -e "$dir/PLAYERS.DAT" ] && e2e_fail "PLAYERS.DAT was created"
[ "$(stat -c %s "$dir/QUESTION.DAT")" = 483 ] || e2e_fail "QUESTION.DAT changed"
e2e_expect_terminal_restored
exit 0
