#!/usr/bin/env bash
# On a file system mounted read-only the commands that would write say so,
# beside the DOS error number that is all DOS would have said, and leave
# every file as it was. Needs a mount of its own (root in a system that
# allows it); elsewhere there is nothing to try and it passes.
source "$E2E_LIB"
e2e_tempdir work
mnt="$work/mount"
mkdir "$mnt"
if ! mount -t tmpfs -o size=4m tmpfs "$mnt" 2>/dev/null; then
    echo "no file system can be mounted here: nothing to try"
    exit 0
fi
unmount() { umount "$mnt" 2>/dev/null || true; e2e_stop; }
trap unmount EXIT

e2e_demo_data "$mnt"
cp "$mnt/QUESTION.DAT" "$work/bank-before"
mount -o remount,ro "$mnt" || e2e_fail "the remount read-only failed"
demo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../demo" && pwd)/questions.txt"

message=$("$SPARKED" -C "$mnt" import --append "$demo" 2>&1)
code=$?
[ "$code" = 1 ] || e2e_fail "import on a read-only file system: exit code $code"
[ "$message" = "sparked: import: QUESTION.DAT: access denied (DOS error 5): the file system is read-only; nothing imported" ] ||
    e2e_fail "import on a read-only file system: '$message'"

message=$("$SPARKED" -C "$mnt" export q.txt 2>&1)
code=$?
[ "$code" = 1 ] || e2e_fail "export on a read-only file system: exit code $code"
[ "$message" = "sparked: export: q.txt: access denied (DOS error 5): the file system is read-only; nothing written" ] ||
    e2e_fail "export on a read-only file system: '$message'"

cmp -s "$mnt/QUESTION.DAT" "$work/bank-before" || e2e_fail "the bank changed"
[ -e "$mnt/q.txt" ] && e2e_fail "the export left q.txt"
exit 0
