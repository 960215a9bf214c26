#!/usr/bin/env bash
# A script that closes standard output and error (">&- 2>&-") before it runs
# a command: the files the command opens must not take their numbers, or
# its messages go into them. An import once wrote "sparked: import: stored
# 2 questions" over the placeholder record of QUESTION.DAT this way.
source "$E2E_LIB"
e2e_tempdir dir

printf 'First?\r\n\r\nA\r\nB\r\nC\r\nD\r\n1\r\n0\r\n0\r\n\r\nSecond?\r\n\r\nA\r\nB\r\nC\r\nD\r\n2\r\n0\r\n0\r\n\r\n' \
    > "$dir/two.txt"
"$SPARKED" -C "$dir" import --overwrite two.txt 2>/dev/null || e2e_fail "the bank could not be made"
rm -f "$dir/QUESTION.DAT~"
cp "$dir/QUESTION.DAT" "$dir/one-import.dat"
"$SPARKED" -C "$dir" import --append two.txt 2>/dev/null || e2e_fail "the append could not be made"
cp "$dir/QUESTION.DAT" "$dir/two-imports.dat"
cp "$dir/one-import.dat" "$dir/QUESTION.DAT"

# Closed as a script closes them; each time the bank is what the same import
# with open streams makes of it, and nothing else in the directory changed.
for closing in ">&- 2>&-" "2>&- <&-" ">&- 2>&- <&-"; do
    cp "$dir/one-import.dat" "$dir/QUESTION.DAT"
    bash -c "\"\$0\" -C \"\$1\" import --append two.txt $closing" "$SPARKED" "$dir"
    code=$?
    [ "$code" = 0 ] || e2e_fail "import with '$closing': exit code $code"
    cmp -s "$dir/QUESTION.DAT" "$dir/two-imports.dat" ||
        e2e_fail "import with '$closing' left QUESTION.DAT as: $(od -c "$dir/QUESTION.DAT" | head -3)"
done

# A closed standard output is still a failure of an export to it, and a
# closed standard input one of an import from it: nothing is written anywhere.
cp "$dir/one-import.dat" "$dir/QUESTION.DAT"
listing=$(ls -A "$dir")
bash -c '"$0" -C "$1" export - >&-' "$SPARKED" "$dir" 2> "$dir/../stderr.$$"
code=$?
[ "$code" = 1 ] || e2e_fail "export - with standard output closed: exit code $code"
grep -q "standard output: file not open (DOS error 6)" "$dir/../stderr.$$" ||
    e2e_fail "export - with standard output closed said: '$(cat "$dir/../stderr.$$")'"
bash -c '"$0" -C "$1" import --append - <&-' "$SPARKED" "$dir" 2> "$dir/../stderr.$$"
code=$?
[ "$code" = 1 ] || e2e_fail "import - with standard input closed: exit code $code"
rm -f "$dir/../stderr.$$"
cmp -s "$dir/QUESTION.DAT" "$dir/one-import.dat" || e2e_fail "import - with standard input closed changed the bank"
[ "$(ls -A "$dir")" = "$listing" ] || e2e_fail "files were left: $(ls -A "$dir")"
echo "PASS"
