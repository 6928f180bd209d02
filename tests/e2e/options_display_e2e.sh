#!/usr/bin/env bash
# The command line on a virtual X server: what Qt must not read of it, and the
# configuration of a program that carries no pictures of its own.
# Usage: options_display_e2e.sh VISTREL
set -euo pipefail
vistrel=$1
source "$(dirname "$0")/x_session.sh"
# xdotool, bounded: a busy X server must not hold the test past its time
xdo() { timeout 5 xdotool "$@"; }
# the visible window whose caption is exactly $1
window_named() {
    local id
    for id in $(xdo search --onlyvisible --name "$1"); do
        [ "$(xdo getwindowname "$id")" = "$1" ] && { echo "$id"; return 0; }
    done
    return 1
}
# Starts the program with the arguments given, its stderr in $work/err.
start() {
    # The windows in Chinese, as they were designed.
    LC_ALL=zh_CN.UTF-8 LANGUAGE= "$work/vistrel" "$@" 2>"$work/err" &
    app_pid=$!
}
# Ends the program: SIGTERM, then SIGKILL if it is still there after 5 s.
stop() {
    kill "$app_pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
}

start_xvfb 800x600x24
export HOME="$work/home" XDG_CONFIG_HOME="" XDG_DATA_HOME=""
mkdir -p "$HOME"
unset QT_QPA_PLATFORM
# A copy of its own, so its settings file beside it is the test's. The build's program
# carries no archive, as an installed one does.
cp "$vistrel" "$work/vistrel"

# Options after /s are ours: Qt reads none of them (it takes --style for its own).
start /s --style 1 --timer 100
wait_for xdo search --onlyvisible --pid "$app_pid" || fail "/s --style 1 opened no window: $(cat "$work/err")"
stop
! grep -q "QApplication\|style override" "$work/err" || fail "Qt read the options: $(cat "$work/err")"

# No archive to page through: the configuration is the settings dialog alone.
for args in "" "/c"; do
    read -ra args <<<"$args"
    start "${args[@]}"
    wait_for window_named "设置" \
        || fail "'${args[*]}' opened no settings dialog: $(xdo search --onlyvisible --name . getwindowname %@ | tr '\n' '|') $(cat "$work/err")"
    ! xdo search --onlyvisible --name "无法读取" >/dev/null || fail "'${args[*]}' reported the missing archive"
    stop
done
echo "options on a display: ok"
