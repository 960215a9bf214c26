# --version and --help answer without touching a file; without a terminal on
# standard input or output, on a terminal that cannot address the screen, or
# on one this system has no description of, or without TERM, the program refuses with exit
# code 1, and an unknown option with exit code 2 and the usage, each touching
# no file.
source "$E2E_LIB"
e2e_tempdir dir

expect_no_files() {
    [ -z "$(ls -A "$dir")" ] || e2e_fail "$1 left files: $(ls -A "$dir")"
}

version=$(cd "$dir" && "$SPARKED" --version) || e2e_fail "--version failed"
[ "$version" = "SparkEd 1.10" ] || e2e_fail "--version printed '$version'"
expect_no_files "--version"

help=$(cd "$dir" && "$SPARKED" --help) || e2e_fail "--help failed"
grep -q "^Usage: sparked" <<<"$help" || e2e_fail "--help printed '$help'"
expect_no_files "--help"

message=$(cd "$dir" && "$SPARKED" < /dev/null 2>&1 >/dev/null)
code=$?
[ "$code" = 1 ] || e2e_fail "without a terminal on standard input the exit code is $code"
grep -q "terminal" <<<"$message" || e2e_fail "no word of the missing terminal: '$message'"
expect_no_files "a run without a terminal"

# Standard input a terminal, standard output a file.
e2e_start "$dir" "> '$dir/../sparked-out-$$' 2> '$dir/../sparked-err-$$'"
code=$(e2e_wait_exit) || exit 1
[ "$code" = 1 ] || e2e_fail "with standard output redirected the exit code is $code"
grep -q "terminal" "$dir/../sparked-err-$$" || e2e_fail "no word of the missing terminal"
rm -f "$dir/../sparked-out-$$" "$dir/../sparked-err-$$"
expect_no_files "a run with standard output redirected"
e2e_tmux kill-session -t "$E2E_SESSION"

# On a terminal, as a user would start it.
err="$dir/../sparked-err-$$"
refused() {
    local expected_code=$1 expected_message=$2
    shift 2
    e2e_start "$dir" "$@" "2> '$err'"
    code=$(e2e_wait_exit) || exit 1
    [ "$code" = "$expected_code" ] || e2e_fail "$*: exit code $code, not $expected_code"
    [ "$(head -n 1 "$err")" = "$expected_message" ] || e2e_fail "$*: the message is '$(cat "$err")'"
    expect_no_files "$*"
    e2e_tmux kill-session -t "$E2E_SESSION"
}
refused 2 "sparked: unknown option '--bogus'" --bogus
grep -q "^Usage: sparked" "$err" || e2e_fail "no usage after the unknown option"
refused 2 "sparked: unknown option '--bogus'" -C . --bogus
# Nothing may follow --version or --help.
refused 2 "sparked: unexpected argument 'extra' after --version" --version extra
grep -q "^Usage: sparked" "$err" || e2e_fail "no usage after --version extra"
refused 2 "sparked: check: unexpected argument 'x' after --help" check --help x
E2E_TERMINAL="LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=dumb"
refused 1 "sparked: cannot use this terminal (TERM=dumb): it cannot move the cursor or clear the screen"
[ "$(wc -l < "$err")" = 1 ] || e2e_fail "more than one line for TERM=dumb"
# A terminal type this system has no entry for, as SSH brings from a newer terminal.
E2E_TERMINAL="LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM=no-such-terminal"
refused 1 "sparked: this system has no description of the terminal type TERM=no-such-terminal; install one, or start SparkEd with TERM=xterm-256color"
# No TERM at all, as cron, a service or "env -i" start programs.
E2E_TERMINAL="-u TERM LANG=C.UTF-8 LC_ALL=C.UTF-8"
refused 1 "sparked: TERM is not set; start SparkEd in a terminal, or with TERM=xterm-256color"
E2E_TERMINAL="LANG=C.UTF-8 LC_ALL=C.UTF-8 TERM="
refused 1 "sparked: TERM is not set; start SparkEd in a terminal, or with TERM=xterm-256color"
rm -f "$err"
exit 0
