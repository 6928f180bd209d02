# Sourced by the maintainers' checks: a fresh Debian 12 (minbase) chroot, unpacked from a
# debootstrapped base kept as a tarball in $VISTREL_CHROOT_CACHE (default
# /var/tmp/vistrel-check), so only the first run needs debootstrap's download.
# Needs root and the network.

chroot_cache=${VISTREL_CHROOT_CACHE:-/var/tmp/vistrel-check}
debian_mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}

require_root() {
    [ "$(id -u)" -eq 0 ] || { echo "$1: run as root (debootstrap, chroot)" >&2; exit 1; }
    command -v debootstrap >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap
}

# Sets `root` to a new chroot with /proc and /dev/pts mounted; both go when the shell exits.
make_fresh_chroot() {
    local base=$chroot_cache/bookworm-base.tar
    if [ ! -f "$base" ]; then
        echo "== debootstrap bookworm from $debian_mirror (once; kept in $base)"
        mkdir -p "$chroot_cache"
        rm -rf "$chroot_cache/base.tmp"
        debootstrap --variant=minbase bookworm "$chroot_cache/base.tmp" "$debian_mirror" >"$chroot_cache/debootstrap.log"
        tar -C "$chroot_cache/base.tmp" -cf "$base.tmp" . && mv "$base.tmp" "$base"
        rm -rf "$chroot_cache/base.tmp"
    fi
    root=$(mktemp -d "$chroot_cache/chroot.XXXXXX")
    trap remove_fresh_chroot EXIT
    tar -C "$root" -xf "$base"
    mount -t proc proc "$root/proc"
    mount -t devpts devpts "$root/dev/pts"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
}

remove_fresh_chroot() {
    # Whatever the checks mounted below the chroot goes first, the outermost with all
    # below it; a mount may hide another at the same place, so ask again after each.
    local mount
    while mount=$(grep -o " $root/[^ ]*" /proc/self/mounts | sort | head -n 1) && [ -n "$mount" ]; do
        umount -R -l $mount || break
    done
    rm -rf --one-file-system "$root"
}

# Runs a command in the chroot with a bare environment, as CI's runs get.
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }
