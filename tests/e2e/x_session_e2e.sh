#!/usr/bin/env bash
# The script tests' X server stays open to every client: tools that come and go at once
# (as a test's program, xdotool and xwd do) all connect, with none turned away.
# Usage: x_session_e2e.sh
set -euo pipefail
. "$(dirname "$0")/x_session.sh"
start_xvfb 640x480x24

# Each of three loops connects and leaves 150 times; a refusal is counted.
connect_loop() {
    local refused=0
    for _ in $(seq 150); do xset q >/dev/null 2>&1 || refused=$((refused + 1)); done
    echo "$refused"
}
refused=$( (connect_loop & connect_loop & connect_loop & wait) | awk '{ s += $1 } END { print s }')
[ "$refused" = 0 ] || fail "$DISPLAY turned away $refused of 450 connections"
echo "x session e2e passed"
