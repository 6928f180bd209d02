#!/usr/bin/env bash
# `make bench`: runs every benchmark program of the build, one after the other (they
# compare against a copy floor measured in the same run, so run them on a quiet machine).
# BENCH=name runs only the programs whose name contains it.
# bench/platform/x11/vistrel_x11_first_frame_peer is not one of them: it is the minimal
# Xlib program (one 1920 x 1080 image into a window) the hosted show's start is compared with;
# nor is bench/idle/vistrel_idle_first_frame_peer, the minimal Qt Wayland window the idle
# start is compared with.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
shopt -s nullglob globstar
found=0
for program in "$build"/bench/**/vistrel_bench_*; do
    [ -f "$program" ] && [ -x "$program" ] || continue  # not the *_autogen folders
    name=$(basename "$program")
    [[ "$name" == *"${BENCH:-}"* ]] || continue
    found=1
    echo "== $name"
    "$program"
done
[ "$found" -eq 1 ] || { echo "run-bench: no benchmark programs in $build/bench" >&2; exit 1; }
