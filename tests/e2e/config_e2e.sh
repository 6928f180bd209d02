#!/usr/bin/env bash
# Configuration mode end to end on a virtual X server: packs a bundle, opens it with /c,
# pages with "下一张", opens "设置选项..." and its colour and file dialogs, and checks the
# windows on screen and their captions as the X server has them.
# Usage: config_e2e.sh VISTREL VISTREL_PACK SCREENSHOT_DIR
set -euo pipefail
vistrel=$1 pack=$2 shots=$3
# The program's windows in Chinese, as they were designed (the script's own tools keep
# the locale they have: this one may not be installed).
in_chinese() { LC_ALL=zh_CN.UTF-8 LANGUAGE= "$@"; }
mkdir -p "$shots"
source "$(dirname "$0")/x_session.sh"

# "r g b" of the pixel at x y of a window (the root by default). A dialog is captured
# on its own: on Xvfb without a window manager the root image shows it black.
pixel() {
    local source=(-root)
    [ -n "${3:-}" ] && source=(-id "$3")
    xwd "${source[@]}" -silent | convert xwd:- -crop "1x1+$1+$2" -depth 8 txt:- \
        | sed -n 's/.*srgb(\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1 \2 \3/p'
}
is_red() { read -r r g b < <(pixel "$1" "$2"); [ "$r" -gt 200 ] && [ "$g" -lt 60 ] && [ "$b" -lt 60 ]; }
is_painted() { read -r r g b < <(pixel "$1" "$2" "$3"); [ $((r + g + b)) -gt 300 ]; }
is_blue() { read -r r g b < <(pixel "$1" "$2"); [ "$b" -gt 200 ] && [ "$r" -lt 60 ] && [ "$g" -lt 60 ]; }
not() { ! "$@"; }
# a child that has ended stays a zombie until it is waited for
ended() { local s; s=$(ps -o stat= -p "$1" 2>/dev/null) || return 0; [[ $s == Z* ]]; }
screenshot() { xwd -id "$2" -silent | convert xwd:- "$shots/$1.png"; }
# the visible window whose caption is exactly $1 (compared whole: xdotool's pattern
# match on names is not to be trusted with these characters)
window_named() {
    local id
    for id in $(xdotool search --onlyvisible --name "$1"); do
        [ "$(xdotool getwindowname "$id")" = "$1" ] && { echo "$id"; return 0; }
    done
    return 1
}
# opens a dialog of the settings dialog by a click, checks its caption and closes it
check_dialog() {
    local caption=$1 x=$2 y=$3 id
    xdotool mousemove "$x" "$y" click 1
    wait_for window_named "$caption" || fail "no window captioned \"$caption\" opened: $(xdotool search --onlyvisible --name . getwindowname %@ | tr '\n' '|')"
    id=$(window_named "$caption")
    screenshot "dialog-$caption" "$id"
    xdotool windowfocus --sync "$id" key Escape
    wait_for not window_named "$caption" || fail "Escape did not close \"$caption\""
}

# The bundle: a red and a blue picture behind a green background record.
convert -size 300x200 xc:'#00ff00' "$work/bg.jpg"
convert -size 300x200 xc:'#ff0000' "$work/red.jpg"
convert -size 200x150 xc:'#0000ff' "$work/blue.jpg"
printf '端到端测试\r\n第二行' > "$work/about.txt"
"$pack" -o "$work/bundle" --program "$vistrel" --title "端到端相册" --about "$work/about.txt" \
    --background "$work/bg.jpg" "$work/red.jpg" "$work/blue.jpg" >/dev/null

start_xvfb 1024x768x24
export HOME="$work/home" XDG_CONFIG_HOME="" XDG_DATA_HOME=""
mkdir -p "$HOME"
unset QT_QPA_PLATFORM

in_chinese "$work/bundle" /c &
app_pid=$!
wait_for xdotool search --onlyvisible --name "端到端相册" || fail "the viewer window did not appear"
viewer=$(xdotool search --onlyvisible --name "端到端相册" | head -n1)
[ "$(xdotool getwindowname "$viewer")" = "端到端相册" ] || fail "viewer captioned \"$(xdotool getwindowname "$viewer")\""
eval "$(xdotool getwindowgeometry --shell "$viewer")"
vx=$X vy=$Y
[ "$WIDTH" = 483 ] && [ "$HEIGHT" = 366 ] || fail "viewer is ${WIDTH}x${HEIGHT}, not 483x366"
# The buttons' column starts 118 pixels from the right edge.
panel=$((vx + 483 - 118))

wait_for is_red $((vx + 100)) $((vy + 100)) || fail "picture 1 (red) is not shown"
screenshot viewer-picture1 "$viewer"

xdotool mousemove $((panel + 9 + 52)) $((vy + 136 + 12)) click 1   # 下一张
wait_for is_blue $((vx + 100)) $((vy + 100)) || fail "next did not show picture 2 (blue)"
screenshot viewer-picture2 "$viewer"

xdotool mousemove $((panel + 9 + 52)) $((vy + 168 + 12)) click 1   # 关于...
wait_for not is_blue $((vx + 100)) $((vy + 100)) || fail "about did not replace the picture"
screenshot viewer-about "$viewer"

xdotool mousemove $((panel + 9 + 52)) $((vy + 104 + 12)) click 1   # 上一张
wait_for is_red $((vx + 100)) $((vy + 100)) || fail "previous did not show picture 1 (red)"

xdotool mousemove $((panel + 6 + 52)) $((vy + 8 + 12)) click 1     # 设置选项...
wait_for window_named "设置" || fail "no window captioned exactly \"设置\" opened: $(xdotool search --onlyvisible --name . getwindowname %@ | tr '\n' '|')"
dialog=$(window_named "设置")
eval "$(xdotool getwindowgeometry --shell "$dialog")"
[ "$WIDTH" = 338 ] && [ "$HEIGHT" = 359 ] || fail "dialog is ${WIDTH}x${HEIGHT}, not 338x359"
wait_for is_painted 4 330 "$dialog" || fail "the settings dialog was not painted"
screenshot settings-dialog "$dialog"

# Qt's own colour and file dialogs, in Chinese and captioned without the archive's title.
check_dialog "选择颜色" $((X + 8 + 96 + 50)) $((Y + 208 + 82 + 7))      # Panel1
check_dialog "打开" $((X + 8 + 288 + 12)) $((Y + 208 + 56 + 8))          # "..."

xdotool mousemove $((X + 173 + 28)) $((Y + 326 + 12)) click 1      # 取消
wait_for not window_named "设置" || fail "cancel did not close the dialog"
[ ! -e "$work/bundle.ini" ] || fail "cancel wrote the settings file"

xdotool mousemove $((panel + 9 + 52)) $((vy + 200 + 12)) click 1   # 退出
wait_for ended "$app_pid" || fail "exit did not end the program"
wait "$app_pid" && code=0 || code=$?
app_pid=""
[ "$code" = 0 ] || fail "exit code $code"
# --configure: the settings dialog alone; its OK writes the settings file and ends it.
in_chinese "$work/bundle" --configure &
app_pid=$!
wait_for window_named "设置" || fail "--configure opened no settings dialog"
dialog=$(window_named "设置")
eval "$(xdotool getwindowgeometry --shell "$dialog")"
wait_for is_painted 4 330 "$dialog" || fail "the dialog of --configure was not painted"
xdotool mousemove $((X + 109 + 28)) $((Y + 326 + 12)) click 1      # 确定
wait_for ended "$app_pid" || fail "OK did not end --configure"
wait "$app_pid" && code=0 || code=$?
app_pid=""
[ "$code" = 0 ] || fail "--configure exit code $code"
grep -qx 'TxTimer=4000' "$work/bundle.ini" || fail "OK of --configure wrote no settings"
echo "configuration end to end: ok (screenshots in $shots)"
