#!/usr/bin/env bash
# xscreensaver_controls.sh SAVER XML PICTURE ARCHIVE: every option that a control of
# XScreenSaver's settings file can put on the saver's command line is accepted by the
# saver (a host whose saver rejects its command line shows nothing).
set -euo pipefail
saver=$1 xml=$2 picture=$3 archive=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work XDG_CONFIG_HOME=$work/config
unset DISPLAY

if ! timeout 5 "$saver" --help >/dev/null 2>&1; then
    echo "the saver has no --help: its options are not there to check"
    exit 77
fi
status=0
timeout 5 "$saver" --print-settings --no-such-option >/dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || { echo "FAIL: an unknown option gives status $status, not 2" >&2; exit 1; }

# Values to try for an option's %: a number control's lowest, default and highest,
# else one by the option.
values_for() {
    local option=$1 i=$2 bound
    case $option in
        --image-dir) echo "$work" ;;
        --bundle) echo "$archive" ;;
        --background) echo "$picture" ;;
        --background-colour) echo 336699 ;;
        --caption) echo date,place ;;
        *)
            for bound in low default high; do
                xmllint --xpath "string((//*[@arg])[$i]/@$bound)" "$xml"
                echo
            done | grep . || return 1 ;;
    esac
}

failures=0
check() {
    local output
    output=$(timeout 5 "$saver" --print-settings "$@" 2>&1 >/dev/null) \
        || { echo "FAIL: the saver rejects $*: $output" >&2; failures=$((failures + 1)); }
}
count=$(xmllint --xpath 'count(//*[@arg])' "$xml")
for ((i = 1; i <= count; i++)); do
    arg=$(xmllint --xpath "string((//*[@arg])[$i]/@arg)" "$xml")
    [ "$arg" = "--root" ] && continue
    option=${arg%% *}
    if [[ $arg == *%* ]]; then
        values=$(values_for "$option" "$i") || { echo "FAIL: no value to try for $arg" >&2; failures=$((failures + 1)); continue; }
        for value in $values; do
            check "$option" "$value"
        done
    else
        # shellcheck disable=SC2086  # "--sequence 1": an option and its value
        check $arg
    fi
done
for attribute in arg-set arg-unset; do
    count=$(xmllint --xpath "count(//*[@$attribute])" "$xml")
    for ((i = 1; i <= count; i++)); do
        # shellcheck disable=SC2046  # an option and its value, as XScreenSaver splits them
        check $(xmllint --xpath "string((//*[@$attribute])[$i]/@$attribute)" "$xml")
    done
done
[ "$failures" -eq 0 ] || exit 1
echo "every option of $xml is accepted"
