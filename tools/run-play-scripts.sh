#!/bin/sh
# Plays every script in tools/scripts/ (one per sample adventure, named after
# its folder) on the headless game screen; prints one line per script and the
# whole run of any script that fails. Exit status 1 when one fails.
#
#   tools/run-play-scripts.sh [path/to/kavrin-tools]
#
# Without an argument the tool is $KAVRIN_TOOLS, else the first one built in
# build-tools/, build/ or build-lead/ of the repository.
set -u
here=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$here")
tool=${1:-${KAVRIN_TOOLS:-}}
if [ -z "$tool" ]; then
    for dir in build-tools build build-lead; do
        if [ -x "$repo/$dir/tools/kavrin-tools/kavrin-tools" ]; then
            tool="$repo/$dir/tools/kavrin-tools/kavrin-tools"
            break
        fi
    done
fi
if [ -z "$tool" ] || [ ! -x "$tool" ]; then
    echo "run-play-scripts: no kavrin-tools binary (build the target kavrin-tools, or pass its path)" >&2
    exit 2
fi
if ! "$tool" --help | grep -q "kavrin-tools play"; then
    echo "run-play-scripts: $tool was built without the game screen (no play command)" >&2
    exit 2
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
failed=0
count=0
for script in "$here"/scripts/*.play; do
    [ -e "$script" ] || continue
    count=$((count + 1))
    adventure=$(basename "$script" .play)
    if "$tool" play --adventure "$adventure" --script "$script" \
        --content "$repo/assets/content" --resources "$repo/assets/resources" >"$log" 2>&1; then
        echo "ok     $adventure: $(tail -n 1 "$log")"
    else
        echo "FAILED $adventure"
        cat "$log"
        failed=1
    fi
done
if [ "$count" -eq 0 ]; then
    echo "run-play-scripts: no scripts in $here/scripts" >&2
    exit 2
fi
exit $failed
