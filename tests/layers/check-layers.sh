#!/bin/sh
# Every library of src/ may include only the libraries below it; an include
# that runs back up the layers makes two libraries link each other.
# Usage: check-layers.sh SOURCE_DIR
src="${1:-.}/src"
# Lowest first. The binder and the content-file reads are the part of
# content/ that the string tables build on; the records sit above them.
layers="engine effects toolkit content_binder localization content media platform packs frontend game tableview machines scenes app"

rank() {
    i=0
    for l in $layers; do
        [ "$l" = "$1" ] && { echo $i; return; }
        i=$((i + 1))
    done
    echo -1
}

layer_of_include() {  # "content/Binder.h" -> content_binder
    case "$1" in
    content/Binder.h|content/ContentFiles.h|content/AdventureFolders.h|content/ContentTypes.h|content/Record.h|content/LoadLocalization.h|content/MessageSource.h) echo content_binder ;;
    *) echo "${1%%/*}" ;;
    esac
}

status=0
for dir in "$src"/*/; do
    lib=$(basename "$dir")
    [ "$(rank "$lib")" -lt 0 ] && { echo "unknown library folder src/$lib: give it a place in $0"; status=1; continue; }
    for file in $(find "$dir" -name '*.h' -o -name '*.cpp'); do
        rel=${file#"$src"/}
        own=$lib
        [ "$lib" = content ] && [ "$(layer_of_include "$rel")" = content_binder ] && own=content_binder
        ownRank=$(rank "$own")
        for inc in $(sed -n 's/^#include "\([a-z_]*\/[^"]*\)".*/\1/p' "$file"); do
            target=$(layer_of_include "$inc")
            r=$(rank "$target")
            [ "$r" -lt 0 ] && continue
            if [ "$r" -gt "$ownRank" ]; then
                echo "src/$rel includes $inc: $target sits above $own"
                status=1
            fi
        done
    done
done
exit $status
