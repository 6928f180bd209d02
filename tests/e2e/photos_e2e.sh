#!/usr/bin/env bash
# The photo settings on a virtual X server, in the show's own window and hosted (--root):
# a 4:3 photo with a JPEG comment, fitted with --fill blur on a 16:9 screen and captioned
# with its description and name. The screenshot must show the blurred copy where the
# background colour would be, and the caption's white letters and dark shadow in the
# bottom-left corner. Then a bundle of a red portrait, a green landscape and a blue
# portrait with --pair-portraits: the two portraits side by side, a dark gap between.
# Usage: photos_e2e.sh VISTREL VISTREL_PACK
set -euo pipefail
vistrel=$1 pack=$2
source "$(dirname "$0")/x_session.sh"

mkdir -p "$work/pics"
convert -seed 7 -size 640x480 plasma:green-yellow -quality 90 "$work/plain.jpg"
# The description as a JPEG comment (COM, 18 bytes long) right after the start marker.
{ head -c 2 "$work/plain.jpg"; printf "\xff\xfe\x00\x12Grandma's garden"; tail -c +3 "$work/plain.jpg"; } \
    >"$work/pics/garden.jpg"
"$pack" -o "$work/saver" --program "$vistrel" "$work/pics/garden.jpg" >/dev/null
convert -size 300x400 xc:'#DC1E1E' "$work/red.jpg"
convert -size 400x300 xc:'#1EC81E' "$work/green.jpg"
convert -size 300x400 xc:'#1E1EDC' "$work/blue.jpg"
"$pack" -o "$work/pairs" --program "$vistrel" "$work/red.jpg" "$work/green.jpg" "$work/blue.jpg" >/dev/null

start_xvfb 800x450x24

# The mean brightness (0..1) of a part of the screenshot, and the share of its pixels
# above or below a level.
mean() { convert "$work/shot.png" -crop "$1" -colorspace gray -format "%[fx:mean]" info:; }
share() { convert "$work/shot.png" -crop "$1" -colorspace gray -threshold "$2" $3 -format "%[fx:mean]" info:; }
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

# Waits until the picture is on the screen (its middle no longer black), then checks.
check() {
    local what=$1 log=$2
    for _ in $(seq 100); do
        xwd -root -silent | convert xwd:- "$work/shot.png"
        above "$(mean 100x100+350+175)" 0.1 && break
        sleep 0.2
    done
    above "$(mean 100x100+350+175)" 0.1 || fail "$what: no picture on the screen; the program said: $(cat "$log")"
    # The sides, where letterbox leaves the black background: a blurred copy of the photo.
    above "$(mean 90x400+5+25)" 0.08 || fail "$what: the left side is black, not the blurred copy"
    above "$(mean 90x400+705+25)" 0.08 || fail "$what: the right side is black, not the blurred copy"
    # The caption in the bottom-left corner: white letters and dark shadow around them.
    above "$(share 360x40+0+410 85% '')" 0.005 || fail "$what: no white caption at the bottom left"
    above "$(share 360x40+0+410 25% -negate)" 0.005 || fail "$what: no shadow under the caption"
    above 0.002 "$(share 360x40+440+410 25% -negate)" || fail "$what: a caption's shadow at the bottom right too"
}

# The mean of each colour channel (0..1) of a part of the screenshot, as "R G B".
channels() { convert "$work/shot.png" -crop "$1" -format "%[fx:mean.r] %[fx:mean.g] %[fx:mean.b]" info:; }
# Whether a part is mostly the colour named: red, blue or dark.
is() {
    read -r r g b <<<"$(channels "$2")"
    case $1 in
    red) above "$r" 0.7 && above 0.2 "$b" ;;
    blue) above "$b" 0.7 && above 0.2 "$r" ;;
    dark) above 0.1 "$r" && above 0.1 "$g" && above 0.1 "$b" ;;
    esac
}

# On 800 x 450 the halves are 396 wide with 8 between; each 3:4 portrait is fitted to
# 338 x 450, the pair 684 wide in the middle: red from 58, the gap at 396, blue to 742.
check_pair() {
    local what=$1 log=$2
    for _ in $(seq 100); do
        xwd -root -silent | convert xwd:- "$work/shot.png"
        is red 300x400+70+25 && break
        sleep 0.2
    done
    is red 300x400+70+25 ||
        fail "$what: no red portrait on the left: $(channels 300x400+70+25); the program said: $(cat "$log")"
    is blue 300x400+430+25 || fail "$what: no blue portrait on the right: $(channels 300x400+430+25)"
    is dark 6x450+397+0 || fail "$what: no gap between the two: $(channels 6x450+397+0)"
    is dark 50x450+0+0 && is dark 50x450+750+0 || fail "$what: the pair is not in the middle"
}

# Runs a show (the arguments after the first three) until CHECK has looked at it, WHAT
# naming the case and its output going to LOG.
show_and_check() {
    local check=$1 what=$2 log=$3
    shift 3
    HOME=$work "$@" >"$log" 2>&1 &
    app_pid=$!
    "$check" "$what" "$log"
    kill -KILL "$app_pid"; wait "$app_pid" 2>/dev/null || true; app_pid=""
}

options=(--image-dir "$work/pics" --fit --fill blur --caption description,name --style 1 --step 100
         --timer 60000 --no-background)
show_and_check check "own window" "$work/window.log" "$work/saver" "${options[@]}"
show_and_check check "hosted" "$work/hosted.log" "$work/saver" --root "${options[@]}"

pair_options=(--fit --pair-portraits --style 1 --step 100 --timer 60000 --no-background)
show_and_check check_pair "pair, own window" "$work/pair-window.log" "$work/pairs" "${pair_options[@]}"
show_and_check check_pair "pair, hosted" "$work/pair-hosted.log" "$work/pairs" --root "${pair_options[@]}"
echo "ok"
