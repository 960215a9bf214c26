#!/usr/bin/env bash
# The CPU time the real sparked uses while it waits at the main menu: started
# in tmux at 80 x 25 in an empty directory, left alone for SECONDS (30), then
# its user and system time read from /proc and printed in seconds. The budget
# is 0.05 s of CPU per 30 s waited (a waiting program should cost the board
# nothing); past it the script exits with 1.
#   bench/idle_cpu.sh [SPARKED] [SECONDS]
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
SPARKED=$(realpath "${1:-$here/../build/sparked}")
export SPARKED
seconds=${2:-30}
source "$here/../tests/e2e/lib.sh"

cpu_ticks() {
    local fields
    read -r fields < "/proc/$1/stat" || return 1
    # After "pid (comm) ": field 3 is the state, so utime (14) and stime (15) are the 12th and 13th here.
    fields=${fields##*) }
    read -r -a values <<<"$fields"
    echo $((values[11] + values[12]))
}

e2e_tempdir dir
e2e_start "$dir"
e2e_wait_for "E Exit" || exit 1
pid=$(e2e_sparked_pid) || e2e_fail "no sparked process"
start=$(cpu_ticks "$pid")
sleep "$seconds"
end=$(cpu_ticks "$pid") || e2e_fail "sparked ended while it waited"
e2e_keys Escape
e2e_wait_exit >/dev/null || exit 1

ticks_per_second=$(getconf CLK_TCK)
awk -v ticks=$((end - start)) -v hz="$ticks_per_second" -v s="$seconds" '
    BEGIN {
        used = ticks / hz
        budget = 0.05 * s / 30
        printf "sparked used %.3f s of CPU in %d s at the main menu (budget %.3f s)\n", used, s, budget
        if (used > budget) {
            print "FAIL: over the budget"
            exit 1
        }
    }'
