# Root's sparked in a board directory that the game's user (65534) owns and
# writes, every trap that user can plant tried on the real program: second
# names of root's files (fs.protected_hardlinks off for the moment they are
# made), a set-uid program named Question.Txt, a directory link to root's
# directory, a sparse Question.Txt of 5 GiB, terminal commands in
# SPARKIT.CFG, a read-only Question.Txt; and what root makes there is the
# game's to update, readable by no more users than the bank.
source "$E2E_LIB"
if [ "$(id -u)" != 0 ]; then
    echo "skipped: needs root to play the game's user"
    exit 0
fi
e2e_tempdir work
game="$work/game"
roots="$work/roots"
mkdir -m 0755 "$roots"
mkdir -m 0700 "$work/private"
chmod 0755 "$work"
e2e_demo_data "$game"
chown -R 65534:65534 "$game"
bank_before="$work/bank-before"
cp "$game/QUESTION.DAT" "$bank_before"

as_game() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
# link_as_game FILE NAME: NAME, made by the game's user, a second name of FILE.
link_as_game() {
    flock /tmp/sparked-tests-protected-hardlinks.lock sh -c '
        before=$(cat /proc/sys/fs/protected_hardlinks)
        echo 0 > /proc/sys/fs/protected_hardlinks
        setpriv --reuid=65534 --regid=65534 --clear-groups ln -- "$1" "$2"
        made=$?
        echo "$before" > /proc/sys/fs/protected_hardlinks
        exit $made' sh "$1" "$2" || e2e_fail "the game's user could not link $1 as $2"
}
run() { "$SPARKED" -C "$game" "$@" > "$work/out" 2> "$work/err"; }
expect_refused() {
    local what=$1 message=$2
    [ "$code" = 1 ] || e2e_fail "$what: exit $code, not 1 ($(cat "$work/err"))"
    grep -qF -- "$message" "$work/err" || e2e_fail "$what said: $(cat "$work/err")"
}

# A set-uid program of root's, named Question.Txt: the export is refused and
# leaves no set-uid file behind.
printf '\177ELF root program\n' > "$roots/program"
chmod 4755 "$roots/program"
link_as_game "$roots/program" "$game/Question.Txt"
run export Question.Txt; code=$?
expect_refused "export over a second name of a set-uid program" "Question.Txt: access denied (DOS error 5): another user's link, not followed"
[ "$(stat -c %a "$roots/program")" = 4755 ] || e2e_fail "the program's mode changed"
[ "$(cat "$roots/program")" = "$(printf '\177ELF root program')" ] || e2e_fail "the program was written"
left=$(find "$game" -perm /6000 ! -samefile "$roots/program")
[ -z "$left" ] || e2e_fail "set-id files left: $left"
[ ! -e "$game/Question.Txt~" ] || e2e_fail "a backup was made"
rm "$game/Question.Txt"

# QUESTION.DAT a second name of root's file: its bytes go nowhere.
mv "$game/QUESTION.DAT" "$work/bank"
cp "$bank_before" "$roots/secret.dat"
chmod 0600 "$roots/secret.dat"
link_as_game "$roots/secret.dat" "$game/QUESTION.DAT"
run export out.txt; code=$?
expect_refused "export of a second name of root's file" "QUESTION.DAT: access denied (DOS error 5): another user's link, not followed"
[ ! -e "$game/out.txt" ] || e2e_fail "root's file was exported"
rm "$game/QUESTION.DAT"
mv "$work/bank" "$game/QUESTION.DAT"

# texts -> root's directory: nothing read, replaced or made in it.
printf 'What is root'"'"'s?\r\n\r\na\r\nb\r\nc\r\nd\r\n1\r\n0\r\n0\r\n\r\n' > "$work/private/x.txt"
as_game ln -s "$work/private" "$game/texts"
run export texts/Question.Txt; code=$?
expect_refused "export through the game's user's directory link" "texts/Question.Txt: access denied (DOS error 5): another user's link, not followed"
run import --append texts/x.txt; code=$?
expect_refused "import through the game's user's directory link" "texts/x.txt: access denied (DOS error 5): another user's link, not followed"
[ "$(ls -A "$work/private")" = x.txt ] || e2e_fail "files made in root's directory: $(ls -A "$work/private")"
cmp -s "$game/QUESTION.DAT" "$bank_before" || e2e_fail "the bank changed"
# The same link as the directory of -C.
"$SPARKED" -C "$game/texts" export Question.Txt 2> "$work/err"; code=$?
expect_refused "-C through the game's user's directory link" "sparked: -C $game/texts: Permission denied"
[ "$(ls -A "$work/private")" = x.txt ] || e2e_fail "files made in root's directory: $(ls -A "$work/private")"
rm "$game/texts"
# Root's own directory link is followed.
ln -s "$roots" "$game/mine"
run export mine/Question.Txt; code=$?
[ "$code" = 0 ] && [ -s "$roots/Question.Txt" ] || e2e_fail "root's own link was not followed: $(cat "$work/err")"
rm "$game/mine"

# A sparse Question.Txt of 5 GiB: refused at once, no backup of it made.
as_game truncate -s 5G "$game/Question.Txt"
run export Question.Txt; code=$?
expect_refused "export over a sparse 5 GiB file" "Question.Txt: file too large (DOS error 8)"
[ ! -e "$game/Question.Txt~" ] || e2e_fail "a backup of the 5 GiB file was made"
run import --append Question.Txt; code=$?
expect_refused "import of a sparse 5 GiB file" "Question.Txt: file too large (DOS error 8)"
cmp -s "$game/QUESTION.DAT" "$bank_before" || e2e_fail "the bank changed"
rm "$game/Question.Txt"

# A read-only Question.Txt stays as it is, root or not.
printf 'kept\r\n' > "$game/Question.Txt"
chmod 0444 "$game/Question.Txt"
run export Question.Txt; code=$?
expect_refused "export over a read-only file" "Question.Txt: access denied (DOS error 5)"
[ "$(cat "$game/Question.Txt")" = "$(printf 'kept\r')" ] || e2e_fail "the read-only file was replaced"
rm -f "$game/Question.Txt"

# Terminal commands in SPARKIT.CFG reach check's output as visible escapes.
cp "$game/SPARKIT.CFG" "$work/config"
printf 'a\r\nb\r\nc\r\nd\r\n\033]52;c;b3duZWQ=\007\r\n30\r\nN\r\n' > "$game/SPARKIT.CFG"
run check; code=$?
[ "$code" = 1 ] || e2e_fail "check of the planted configuration: exit $code"
! grep -q "$(printf '\033')" "$work/out" || e2e_fail "an ESC reached check's output"
grep -qF 'line 5: "\x1b]52;c;b3duZWQ=\x07" is neither Y nor N' "$work/out" || e2e_fail "check said: $(cat "$work/out")"
cp "$work/config" "$game/SPARKIT.CFG"

# A new export is readable by no more users than the bank; a data file
# root makes is the game's user's, for the game to update.
chown 0:0 "$game/QUESTION.DAT"
chmod 0600 "$game/QUESTION.DAT"
run export new.txt; code=$?
[ "$code" = 0 ] || e2e_fail "export new.txt: exit $code ($(cat "$work/err"))"
[ "$(stat -c '%a %u %g' "$game/new.txt")" = "600 0 0" ] || e2e_fail "new.txt is $(stat -c '%a %u %g' "$game/new.txt")"
board="$work/board"
mkdir "$board"
chown 65534:65534 "$board"
"$SPARKED" -C "$board" import --append "$game/new.txt" 2> "$work/err" || e2e_fail "import into a new board: $(cat "$work/err")"
[ "$(stat -c '%u %g' "$board/QUESTION.DAT")" = "65534 65534" ] || e2e_fail "the new bank is $(stat -c '%U:%G' "$board/QUESTION.DAT")"
# check tells of a data file the game cannot write.
cp "$bank_before" "$board/QUESTION.DAT"
chown 0:0 "$board/QUESTION.DAT"
chmod 0644 "$board/QUESTION.DAT"
"$SPARKED" -C "$board" check > "$work/out"
grep -qF "QUESTION.DAT: the owner of its directory" "$work/out" || e2e_fail "check said: $(cat "$work/out")"

# export - to a terminal is refused, and nothing reaches it.
e2e_start "$game" export -
code=$(e2e_wait_exit) || exit 1
[ "$code" = 1 ] || e2e_fail "export - to a terminal: exit $code"
e2e_wait_for "sparked: export: standard output is a terminal; nothing written" || exit 1
first=$(head -n 1 "$roots/Question.Txt" | tr -d '\r')
! e2e_screen | grep -qF -- "$first" || e2e_fail "the bank reached the terminal"
exit 0
