#!/usr/bin/env bash
# `make docs`: the README's pictures, made by vistrel-render from two pictures drawn
# here, so that they always show what the build does:
#   docs/styles.png   every style half way, one cell each
#   docs/preview.webp a few transitions, animated
# The seed keeps the random styles, and so the files, the same from run to run.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
render="$build/tools/render/vistrel-render"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Dusk over hills, and a boat at sea: shapes and gradients that show where each style cuts.
convert -size 640x400 gradient:'#ff9a3c-#7a1f6b' \
  -fill '#ffd75e' -draw 'circle 420,250 420,170' \
  -fill '#2b1033' -draw 'polygon 0,400 0,300 90,250 200,310 300,240 420,320 520,270 640,330 640,400' \
  -fill '#3d1a4a' -draw 'polygon 0,400 0,350 150,320 280,360 400,330 640,370 640,400' \
  "$work/dusk.png"
convert -size 640x240 gradient:'#9be7ff-#2fa8d8' \( -size 640x160 gradient:'#1c6fa8-#0d2d5e' \) -append \
  \( -size 640x400 xc:none -fill '#ffffff60' -draw 'ellipse 150,80 70,22 0,360' \
     -draw 'ellipse 480,60 90,26 0,360' -draw 'ellipse 560,120 50,14 0,360' \) -composite \
  -fill '#ffffff' -draw 'polygon 300,90 300,250 210,250' -draw 'polygon 312,110 312,250 380,250' \
  -fill '#b8342e' -draw 'polygon 200,258 395,258 370,290 225,290' \
  -fill '#ffffff50' -draw 'rectangle 60,300 180,304' -draw 'rectangle 420,330 600,334' \
  -draw 'rectangle 250,360 330,363' \
  "$work/sea.png"

mkdir -p "$root/docs"
"$render" --old "$work/dusk.png" --new "$work/sea.png" --styles 1-127 --cell 160x100 --progress 50 \
  --seed 1 -o "$root/docs/styles.png"
"$render" --old "$work/dusk.png" --new "$work/sea.png" --styles "${PREVIEW_STYLES:-3,30,60,80,109,127}" \
  --cell 480x300 --seed 1 --animate "$root/docs/preview.webp"
ls -l "$root/docs/styles.png" "$root/docs/preview.webp"
