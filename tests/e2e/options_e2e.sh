#!/usr/bin/env bash
# The saver's -- options through the real program, without a display: what hosts run to
# check a saver, bad options, the effective settings and XScreenSaver's list.
# Usage: options_e2e.sh VISTREL
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A copy of its own, so its settings file beside it is the test's.
saver=$work/saver
cp "$1" "$saver"
# Runs the saver with no display (or the one in $display, where no server answers) and
# a home of the test's; sets rc, out and err.
display=""
run() {
    rc=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ${display:+DISPLAY=$display} HOME="$work" \
        timeout 10 "$saver" "$@" >"$work/out" 2>"$work/err" || rc=$?
    out=$(cat "$work/out") err=$(cat "$work/err")
}

run --help
[ "$rc" = 0 ] || fail "--help exits with $rc: $err"
for option in --bundle --image-dir --no-shuffle --timer --style --keep-old --background-colour \
              --no-background --root -root --window-id -window-id --configure --unregister-xscreensaver; do
    grep -q -- " $option[ ,]" <<<"$out" || fail "--help does not list $option"
done
[ -z "$err" ] || fail "--help writes to stderr: $err"

for bad in "--bogus" "--timer abc" "--step 0" "--window-id 0" "--root --version" "--fit extra"; do
    read -ra args <<<"$bad"
    run "${args[@]}"
    [ "$rc" = 2 ] || fail "$bad exits with $rc, not 2"
    [ "$(wc -l <"$work/err")" = 1 ] || fail "$bad: not one line: $err"
    grep -q -- "${args[0]}\|${args[-1]}" <<<"$err" || fail "$bad: the error does not name it: $err"
    [ -z "$out" ] || fail "$bad writes to stdout: $out"
done

# After a screen-saver switch "--" arguments are options too, read before any display
# is asked for; a preview handle that names no window is told, not shown in a box.
for bad in "/s --bogus-option:--bogus-option" "/s --timer abc:--timer" "/S x --step 0:--step" \
           "/c --fit:--fit" "/p abc:abc" "/p:/p" "/p 0:0" "/p -1:-1" "/p 12 --fit:--fit"; do
    read -ra args <<<"${bad%:*}"
    run "${args[@]}"
    [ "$rc" = 2 ] || fail "${bad%:*} exits with $rc, not 2: $err"
    [ "$(wc -l <"$work/err")" = 1 ] && grep -q -- "${bad##*:}" <<<"$err" || fail "${bad%:*}: $err"
done

# No display to open a window on: one line and 1, not Qt's abort.
for display in "" ":9876"; do
    for args in "" "/s" "/c" "/S --fit x"; do
        read -ra args <<<"$args"
        run "${args[@]}"
        [ "$rc" = 1 ] || fail "${args[*]} with DISPLAY '$display' exits with $rc, not 1: $err"
        [ "$err" = "saver: cannot connect to the X server ${display:-(DISPLAY is not set)}" ] \
            || fail "${args[*]} with DISPLAY '$display' says: $err"
    done
done
display=""

run --version
[ "$rc" = 0 ] && grep -q '^saver [0-9]' <<<"$out" || fail "--version: $rc $out"

printf '[Setup]\nTxTimer=3000\nTxStep=9\n' >"$saver.ini"
run --print-settings --step 7 --fit
[ "$rc" = 0 ] || fail "--print-settings exits with $rc: $err"
grep -qx 'TxTimer=3000' <<<"$out" && grep -qx 'TxStep=7' <<<"$out" && grep -qx 'AutoSize=1' <<<"$out" \
    || fail "--print-settings shows not the file changed by the options: $out"
[ "$(cat "$saver.ini")" = "$(printf '[Setup]\nTxTimer=3000\nTxStep=9')" ] || fail "options were written back"
# Values out of the options' ranges: the ones the show uses, each with a note.
printf '[Setup]\nTxTimer=-5\nTxStep=0\nTxDelay=999999\nTxStyle=500\n' >"$saver.ini"
run --print-settings
for used in TxTimer=0 TxStep=1 TxDelay=65535 TxStyle=127; do
    grep -qx "$used" <<<"$out" && grep -q "^; ${used%=*}=.* in the file is outside .*: read as ${used#*=}$" <<<"$out" \
        || fail "--print-settings does not show $used with a note: $out"
done

run --register-xscreensaver
[ "$rc" = 0 ] || fail "--register-xscreensaver exits with $rc: $err"
grep -q "^  $saver --root \\\\n" "$work/.xscreensaver" || fail "no line of ours: $(cat "$work/.xscreensaver")"
run --unregister-xscreensaver
[ "$rc" = 0 ] || fail "--unregister-xscreensaver exits with $rc: $err"
[ ! -e "$work/.xscreensaver" ] || fail "unregister leaves a file there was none of: $(cat "$work/.xscreensaver")"
# Installed under /opt (a tmpfs there in a mount namespace of its own, so the machine
# stays as it was): the settings come from the user's config folder, not from beside it.
mkdir -p "$work/conf/vistrel"
printf '[Setup]\nTxTimer=1234\n' >"$work/conf/vistrel/saver.ini"
# Where / is not a mount point (a chroot) its propagation cannot be changed; nothing
# shares it with the machine there.
out=$(unshare -m --propagation unchanged sh -c '{ mount --make-rprivate / 2>/dev/null || ! mountpoint -q /; } &&
      mount -t tmpfs none /opt && cp "$1" /opt/saver && printf "[Setup]\nTxTimer=99\n" >/opt/saver.ini &&
      env -u DISPLAY HOME="$2" XDG_CONFIG_HOME="$2/conf" /opt/saver --print-settings &&
      echo "-- no settings file" &&
      env -u DISPLAY HOME="$2" XDG_CONFIG_HOME="$2/none" /opt/saver --print-settings' sh "$saver" "$work")
grep -qx 'TxTimer=1234' <<<"${out%%-- no settings file*}" \
    || fail "an installed program does not read its settings from the config folder: $out"
# With no settings file an installed program fits the user's photos to the screen; a
# bundle (beside its own settings) keeps pictures at their natural size.
grep -qx 'AutoSize=1' <<<"${out#*-- no settings file}" || fail "an installed program does not fit pictures: $out"
rm "$saver.ini"
run --print-settings
grep -qx 'AutoSize=0' <<<"$out" || fail "a bundle fits pictures by default: $out"
echo "options e2e passed"
