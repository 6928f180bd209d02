#!/usr/bin/env bash
# `make run`: packs the demo bundle from Debian's MATE background photos and runs its
# show. On a machine without a display the show runs on a virtual X server (Xvfb) for
# a few transitions, and screenshots of it are saved.
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
program="$build/app/vistrel"
packer="$build/app/vistrel-pack"
photos=/usr/share/backgrounds/mate/nature
demo="$build/demo"
bundle="$demo/vistrel-demo"

for tool in "$program" "$packer"; do
    [ -x "$tool" ] || { echo "run-demo: $tool is not built" >&2; exit 1; }
done
shopt -s nullglob
pictures=("$photos"/*.jpg)
[ ${#pictures[@]} -gt 0 ] || { echo "run-demo: no photos in $photos (package mate-backgrounds)" >&2; exit 1; }

mkdir -p "$demo"
"$packer" -o "$bundle" --program "$program" --title "Vistrel demo" "${pictures[@]}"

if [ -n "${DISPLAY:-}" ]; then
    echo "Showing the demo on $DISPLAY: any key, a click or a mouse movement ends it."
    exec "$bundle" /s
fi

# No display: the show on Xvfb, with a short pause between transitions so that a few
# of them happen while the screenshots are taken.
headless="$demo/headless"
shots="$demo/screenshots"
mkdir -p "$headless" "$shots"
rm -f "$shots"/*.png
cp "$bundle" "$headless/vistrel-demo"
printf '[Setup]\nTxTimer=1200\nTxDelay=20\nTxStep=4\n' > "$headless/vistrel-demo.ini"

exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1920x1080x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
read -r -t 20 number <&"$fd" || { echo "run-demo: Xvfb did not start" >&2; kill "$xvfb" 2>/dev/null; exit 1; }
export DISPLAY=":$number"
show=""
cleanup() {
    [ -n "$show" ] && kill "$show" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT

echo "No display: running the show on Xvfb $DISPLAY (1920x1080) and taking screenshots."
"$headless/vistrel-demo" /s &
show=$!
for i in 1 2 3 4 5 6; do
    sleep 1.5
    kill -0 "$show" 2>/dev/null || { echo "run-demo: the show ended early" >&2; exit 1; }
    xwd -root -silent | convert xwd:- "$shots/shot-$i.png"
done
xdotool key space
wait "$show" && status=0 || status=$?
show=""
echo "Screenshots of the show: $shots/shot-1.png .. shot-6.png (the show ended with code $status)."
