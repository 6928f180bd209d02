#!/usr/bin/env bash
# For maintainers: builds the .deb (`make package`), runs lintian on it, installs it with
# apt in a clean Debian 12 chroot and runs the installed programs there. Needs root and
# the network (debootstrap and apt from the Debian mirror), so it is not part of
# `make test`. The debootstrapped base is kept as a tarball in $VISTREL_CHROOT_CACHE
# (default /var/tmp/vistrel-check); every run unpacks a fresh chroot from it.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(mkdir -p "${1:-$source_dir/build-package}" && cd "${1:-$source_dir/build-package}" && pwd)
source "$source_dir/scripts/lib/debian-chroot.sh"
require_root check-package

echo "== building the package"
bash "$source_dir/scripts/build-package.sh" "$build"
debs=("$build"/vistrel_*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "check-package: expected one .deb in $build" >&2; exit 1; }
deb=${debs[0]}

echo "== lintian $(basename "$deb")"
lintian --pedantic --display-info --fail-on error "$deb" 2>&1 | grep -v '^running with root privileges' || true
lintian --fail-on error "$deb" >/dev/null 2>&1 || { echo "check-package: lintian reports errors" >&2; exit 1; }

make_fresh_chroot
cp "$deb" "$root/tmp/"
cp "$build/dist/sample/dusk.jpg" "$root/tmp/picture.jpg"

echo "== apt install ./$(basename "$deb") in a clean Debian 12"
in_root sh -c "cd /tmp && apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -q ./$(basename "$deb")" \
    >"$chroot_cache/apt.log" 2>&1 || { tail -20 "$chroot_cache/apt.log"; echo "check-package: apt could not install the package" >&2; exit 1; }
grep -E '^(Setting up|Unpacking) vistrel' "$chroot_cache/apt.log" || true

failures=0
check() {
    local name=$1
    shift
    if output=$(in_root "$@" 2>&1); then
        echo "PASS $name"
    else
        echo "FAIL $name (status $?)"; failures=$((failures + 1))
    fi
    [ -z "$output" ] || printf '%s\n' "$output" | head -n 12 | sed 's/^/    /'
}
check "the saver answers --help" timeout 10 /usr/libexec/xscreensaver/vistrel --help
check "vistrel-pack --help" vistrel-pack --help
check "vistrel-render --help" vistrel-render --help
check "every library of the programs is there" sh -c \
    '! ldd /usr/libexec/xscreensaver/vistrel /usr/bin/vistrel-pack /usr/bin/vistrel-render | grep "not found"'
check "the sample archive lists" vistrel-pack --list /usr/share/vistrel/sample.vistrel
check "a bundle packed from the installed saver" sh -c \
    'vistrel-pack -o /tmp/bundle --program /usr/libexec/xscreensaver/vistrel --title "Packed in the chroot" /tmp/picture.jpg \
     && vistrel-pack --list /tmp/bundle'
check "the bundle runs (prints its settings)" sh -c 'cd /tmp && ./bundle --print-settings | head -n 3'
check "apt purge leaves no file behind" sh -c \
    'DEBIAN_FRONTEND=noninteractive apt-get purge -y -q vistrel >/dev/null && ! ls /usr/libexec/xscreensaver/vistrel /usr/share/vistrel 2>/dev/null'

[ "$failures" -eq 0 ] && echo "== all checks passed" || echo "== $failures check(s) failed"
exit "$failures"
