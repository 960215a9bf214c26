# F1 in the main menu: the current area's help, which a program laid out as
# an install lays it out (PREFIX/bin/sparked) finds in PREFIX/share/sparked
# when the data directory has none, pages down, and leaving it gives back the
# main menu as it was.
source "$E2E_LIB"
e2e_tempdir dir
area_text="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../help" && pwd)/area.txt"

mkdir -p "$dir/prefix/bin" "$dir/prefix/share/sparked" "$dir/data"
cp "$SPARKED" "$dir/prefix/bin/sparked"
cp "$SPARKED_SHARE/.hlp" "$SPARKED_SHARE/0.hlp" "$dir/prefix/share/sparked/"
SPARKED="$dir/prefix/bin/sparked"
E2E_SPARKED=$SPARKED
dir=$dir/data

e2e_start "$dir"
e2e_wait_for "Q Question(s)" || exit 1
e2e_wait_for "Time:" || exit 1
before=()
for row in $(seq 1 25); do before[row]=$(e2e_cells "$row" 1 80); done

e2e_keys F1
e2e_wait_for "[ Help on: ]" || exit 1
e2e_expect_cells 25 1 " Read the help screen for the menu you are currently at"
e2e_keys Enter
e2e_wait_for "SPARKIT EDITOR - HELP ON THE SCREENS" || exit 1
e2e_expect_cells 3 5 "$(sed -n 1p "$area_text")"
e2e_keys NPage
# Twenty lines on: help line 22 stands on the second text row.
e2e_wait_for "$(sed -n 22p "$area_text" | sed 's/^ *//')" || exit 1
e2e_expect_cells 4 5 "$(sed -n 22p "$area_text")"
e2e_screen | grep -qF "HELP ON THE SCREENS" && e2e_fail "the first page is still shown"

e2e_keys Escape
for _ in $(seq 50); do
    e2e_screen | grep -qF "Help System" || break
    sleep 0.1
done
e2e_screen | grep -qF "Help System" && e2e_fail "the help window did not close"

# The clock (columns 68..80 of row 1) may have moved on, and the help window
# saves the hint row only in columns 4..77: its own hint shows left and right
# of that until the main menu writes its hint again.
[ "$(e2e_cells 1 1 67)" = "${before[1]:0:67}" ] || e2e_fail "the status line differs after help"
for row in $(seq 2 24); do
    [ "$(e2e_cells "$row" 1 80)" = "${before[row]}" ] || e2e_fail "row $row differs after help"
done
[ "$(e2e_cells 25 4 74)" = "${before[25]:3:74}" ] || e2e_fail "the hint row differs in columns 4..77"

e2e_keys Escape
code=$(e2e_wait_exit) || exit 1
[ "$code" = 0 ] || e2e_fail "exit code $code"
