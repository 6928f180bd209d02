# Sourced by the e2e scripts that drive the program on a virtual X server of their own:
# a work folder removed at the end with the server and the program under test
# (`app_pid`), `fail`, `wait_for`, and `start_xvfb`.

# No session bus started for the X display (dbus-x11): it could outlive the test.
export DBUS_SESSION_BUS_ADDRESS=${DBUS_SESSION_BUS_ADDRESS:-unix:path=/dev/null}
work=$(mktemp -d)
xvfb_pid="" app_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    # Waited for: a server still going down could take its socket from the next one.
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# waits up to 10 s for a command to succeed
wait_for() {
    for _ in $(seq 100); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
    return 1
}

# Starts Xvfb with one screen of SIZE (WIDTHxHEIGHTxDEPTH) and points DISPLAY at it once it
# answers. -noreset: a server that resets when its last client leaves turns away a client
# connecting in that moment, so a test's next tool could not open the display.
start_xvfb() {
    Xvfb -displayfd 5 -screen 0 "$1" -nolisten tcp -noreset 5>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    wait_for test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=":$(head -n1 "$work/display")"
    wait_for xset q || fail "Xvfb does not answer on $DISPLAY: $(cat "$work/xvfb.log")"
}
