#!/usr/bin/env bash
# installed_files.sh BUILD PREFIX SAMPLE_ARCHIVE PICTURE: installs the build stripped into a
# temporary folder and checks what hosts and users rely on there.
set -euo pipefail
build=$1 prefix=$2 sample=$3 picture=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/destdir
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

DESTDIR=$root cmake --install "$build" --strip >/dev/null
usr=$root$prefix
saver=$usr/libexec/xscreensaver/vistrel

# `vistrel` on the PATH is a relative link to the saver, and runs it.
link=$usr/bin/vistrel
[ -L "$link" ] && [[ $(readlink "$link") != /* ]] && [ "$(readlink -f "$link")" = "$(readlink -f "$saver")" ] \
    || fail "$link is no relative link to the saver: $(ls -l "$link" 2>&1)"
"$link" --help | grep -q -- --register-xscreensaver || fail "$link --help does not run the saver"

# The desktop entries validate, and what they run is the installed saver.
for entry in "$usr/share/applications/screensavers/vistrel.desktop" "$usr/share/applications/vistrel-settings.desktop"; do
    desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"
    command=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
    [ "$command" = "$prefix/libexec/xscreensaver/vistrel" ] && [ -x "$root$command" ] \
        || fail "$entry runs $command, not the installed saver"
done
grep -qx 'Exec=.* --root' "$usr/share/applications/screensavers/vistrel.desktop" \
    || fail "the MATE theme does not run the saver hosted (--root)"

for metainfo in "$usr"/share/metainfo/*.metainfo.xml; do
    appstreamcli validate --no-net "$metainfo" >/dev/null || fail "appstreamcli rejects $metainfo"
done

# XScreenSaver matches its settings file to the saver by name and runs it with --root.
xml=$usr/share/xscreensaver/config/vistrel.xml
xmllint --noout "$xml" || fail "$xml is not well-formed"
xmllint --xpath 'string(/screensaver/@name)' "$xml" | grep -qx vistrel || fail "$xml names another saver"
xmllint --xpath 'string(/screensaver/command/@arg)' "$xml" | grep -qx -- --root || fail "$xml lacks --root"

# The man pages render without groff's warnings.
for page in "$usr"/share/man/man6/vistrel.6.gz "$usr"/share/man/man1/vistrel-pack.1.gz \
            "$usr"/share/man/man1/vistrel-render.1.gz; do
    [ -f "$page" ] || { fail "$page is missing"; continue; }
    warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page: $warnings"
done

# The sample archive opens with the installed packer, and a bundle packed from the
# installed (stripped) saver carries its pictures.
"$usr/bin/vistrel-pack" --list "$root$sample" >"$work/sample.txt" || fail "the sample archive does not open"
grep -q '^records: [2-9]' "$work/sample.txt" || fail "the sample archive holds no pictures"
"$usr/bin/vistrel-pack" -o "$work/bundle" --program "$saver" --title "Installed" "$picture" >/dev/null \
    && "$usr/bin/vistrel-pack" --list "$work/bundle" | grep -q '^title: Installed$' \
    || fail "no bundle could be packed from the installed saver"
"$usr/bin/vistrel-render" --help >/dev/null || fail "the installed vistrel-render does not run"

[ "$failures" -eq 0 ] || exit 1
echo "installed files: all checks passed"
