#!/usr/bin/env bash
# For maintainers: runs `make test` as a fresh machine would, in a new Debian 12 chroot
# (debootstrap minbase) that has only what scripts/install-deps.sh installs. It tests
# the committed tree (HEAD), not uncommitted changes. Needs root and the network, so it
# is not part of `make test`. Reruns may keep a compiler cache outside the chroot:
# VISTREL_CCACHE_DIR=DIR (it changes nothing in what is built, only how fast).
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
source "$source_dir/scripts/lib/debian-chroot.sh"
require_root check-fresh

make_fresh_chroot
# The real /dev and /sys: the X servers and the tests' mount namespaces need them.
mount --rbind /dev "$root/dev" && mount --make-rslave "$root/dev"
mount -t sysfs sysfs "$root/sys"
# The tree at the same path as here, so a compiler cache made here serves the chroot too.
mkdir -p "$root$source_dir"
git -C "$source_dir" archive HEAD | tar -x -C "$root$source_dir"

cmake_flags="-DCMAKE_BUILD_TYPE=RelWithDebInfo"
cache_env=()
if [ -n "${VISTREL_CCACHE_DIR:-}" ]; then
    mkdir -p "$root/var/cache/ccache" && mount --bind "$VISTREL_CCACHE_DIR" "$root/var/cache/ccache"
    cache_env=(CCACHE_DIR=/var/cache/ccache CCACHE_COMPILERCHECK=content CCACHE_NOHASHDIR=1)
    cmake_flags+=" -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"
fi

log=$chroot_cache/fresh-test.log
echo "== install-deps.sh and make test in a fresh Debian 12 (log: $log)"
status=0
in_root env "${cache_env[@]}" CI=true sh -c "
    cd '$source_dir' && apt-get update -qq && bash scripts/install-deps.sh &&
    { [ -z '${VISTREL_CCACHE_DIR:-}' ] || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq ccache; } &&
    make test CMAKE_FLAGS='$cmake_flags'" >"$log" 2>&1 || status=$?
grep -E '^[0-9]+% tests passed|tests failed out of|^\s+[0-9]+ - .*\(Failed|Timeout|Not Run\)' "$log" || tail -20 "$log"
[ "$status" -eq 0 ] && echo "== make test passed in the fresh chroot" || echo "== make test failed in the fresh chroot (status $status)"
exit "$status"
