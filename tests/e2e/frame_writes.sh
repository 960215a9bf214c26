#!/usr/bin/env bash
# Each frame reaches the terminal in one write: a Down that scrolls the
# question list and a PgDn that redraws its page each go out as a single
# write(2) (one packet over SSH), however many cells change.
source "$E2E_LIB"
e2e_tempdir dir
e2e_demo_data "$dir"

e2e_start "$dir"
e2e_wait_for "Q Question(s)" || exit 1
pid=$(e2e_sparked_pid) || e2e_fail "no sparked process"
writes() { sed -n 's/^syscw: //p' "/proc/$pid/io"; }

e2e_keys q
e2e_wait_for "E Edit/Review Question(s)" || exit 1
e2e_keys e
e2e_wait_for "[ Select Question ]" || exit 1
e2e_keys End
e2e_wait_for "   16 /" || exit 1

# writes_of KEY TEXT: the writes from KEY until sparked, showing TEXT, waits
# for the next key. The status line's clock changes once a minute, in a write
# of its own, so a measurement starts early in a minute and must end in it.
writes_of() {
    local key=$1 text=$2 before minute
    until [ "$(date +%S)" -lt 50 ]; do sleep 0.2; done
    minute=$(date +%H%M)
    before=$(writes)
    e2e_keys "$key"
    e2e_wait_for "$text" || exit 1
    e2e_wait_ready || e2e_fail "sparked stayed busy after $key"
    [ "$(date +%H%M)" = "$minute" ] || e2e_fail "$key took so long that the clock changed the screen"
    echo $(($(writes) - before))
}

down=$(writes_of Down "   17 /")
[ "$down" -eq 1 ] || e2e_fail "a Down that scrolls the list took $down writes"
e2e_expect_cells 19 5 "   17"
pgdn=$(writes_of PgDn "   33 /")
[ "$pgdn" -eq 1 ] || e2e_fail "a PgDn took $pgdn writes"
e2e_expect_cells 19 5 "   33"

e2e_keys Escape
e2e_keys Escape
e2e_keys Escape
code=$(e2e_wait_exit) || exit 1
[ "$code" = 0 ] || e2e_fail "exit code $code"
